#pragma once
// The game's skin catalogue data: one SkinParts record per skin index (price, model template, icon
// and offer priority of every piece). The shop panel carries the records (Shop::SkinParts); the
// reward screens and the bonus level read them there.
#include <functional>
#include <vector>

#include "platform/engine/GameObject.h"
#include "save/SkinParts.h"

namespace game {

// The model template of one piece, made by the caller (content builds the meshes).
using PartTemplateMaker = std::function<engine::GameObject*(int skinIndex, int partIndex)>;

// The game's catalogue of the ten skins: prices and priorities per piece, icons named
// "<skin>_<field>" ("box_torso"), model templates from `makeTemplate`. Torsos and heads are the
// cheapest pieces and the first offered; feet and hands are never sold or offered alone (price and
// priority 0: they follow the calf or forearm of their side). Skin 0 is the free starting skin.
std::vector<SkinParts> MakeSkinCatalogue(const PartTemplateMaker& makeTemplate);

// Price and priority of a piece in MakeSkinCatalogue.
int CataloguePrice(int skinIndex, int partIndex);
int CataloguePriority(int skinIndex, int partIndex);

}  // namespace game
