#pragma once
// The skin catalogue: one SkinParts record per skin index (price, model template, icon and offer
// priority of every piece) and the rule that locks a skin until the level reaches it. The shop panel
// carries it; the reward screens and the bonus level read it.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "save/SkinParts.h"

namespace game {

class SkinCatalogue : public engine::Behaviour<SkinCatalogue> {
public:
    static constexpr const char* kTypeName = "SkinCatalogue";

    std::vector<game::SkinParts> _prices;  // entry i is the record of skin index i

    const std::vector<game::SkinParts>& SkinParts() const { return _prices; }
    int Count() const { return static_cast<int>(_prices.size()); }
    // The record of a skin, or null for an index outside the catalogue.
    const game::SkinParts* Skin(int index) const;

    // A skin is locked while it is incomplete and Level / 5 < index - 1: skins 0 and 1 never lock,
    // skin i unlocks at level 5 * (i - 1), a skin whose pieces are all owned never locks.
    static bool IsSkinLock(int index);

    // The catalogue of the loaded scene (on the shop panel, which may be inactive), or null.
    static SkinCatalogue* Find();

    void Fields(engine::FieldVisitor& f) override;
};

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
