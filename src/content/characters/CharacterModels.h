#pragma once
// The models a character is dressed in: the skeleton model (fifteen bone-white pieces bound to the
// ragdoll's bones, hidden until a part breaks) and, per skin, a model template holding its own copy
// of the bone hierarchy and fifteen pieces in the skeleton model's order, named "<Skin><Bone>" so
// that each holds its skeleton piece's name ("Skeleton<Bone>") without "Skeleton".
#include <array>
#include <string>

#include "platform/engine/GameObject.h"
#include "save/SkinName.h"

namespace content {

std::string SkeletonPieceObjectName(int bodyPart);                // "SkeletonPelvis"
std::string SkinPieceObjectName(game::SkinName skin, int bodyPart);  // "BoxPelvis", "HaggyWaggieHead"

// The skeleton model below `parent`, its pieces drawn at `bones` (body-part index order).
engine::GameObject& BuildSkeletonModel(engine::Transform& parent, const std::array<engine::GameObject*, 15>& bones);

// The model template of `skin`, built once per scene and shared by every character.
engine::GameObject& SkinModelTemplate(game::SkinName skin);

}  // namespace content
