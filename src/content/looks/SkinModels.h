#pragma once
// The ten skins as one mesh per body part, each modelled in its bone's frame (content::kHumanoid)
// so that it sits on the bone's collider. Detail is in vertex colours; the skin's material is white.
//
// Piece naming follows the skeleton model: a skin piece's name contains its skeleton piece's name
// without "Skeleton" ("dinoLeftThigh" matches "LeftThighSkeleton"), so the parts manager can pair them.
#include <string>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "save/SkinName.h"

namespace content {

// The piece of `skin` for body part `bodyPart` (0..14), built once and shared. A skin outside the
// ten falls back to dummy; a body part outside 0..14 gives null (with a log line).
engine::MeshPtr SkinPieceMesh(game::SkinName skin, int bodyPart);
// The skin's shared material (white, lit: the pieces carry their colours).
engine::MaterialPtr SkinMaterial(game::SkinName skin);
// The look every enemy wears over its skin: a darker, red-tinted shade, so it never reads as the player.
engine::MaterialPtr EnemyMaterial();
// "<skin><Bone>", e.g. "dinoLeftThigh"; "" for a body part outside 0..14.
std::string SkinPieceName(game::SkinName skin, int bodyPart);

}  // namespace content
