#pragma once
// The bone-white skeleton pieces a broken body part shows, one per body part, modelled in the
// bone frames of content::kHumanoid like the skin pieces.
#include <string>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace content {

// Built once and shared; null (with a log line) for a body part outside 0..14.
engine::MeshPtr SkeletonPieceMesh(int bodyPart);
engine::MaterialPtr SkeletonMaterial();
// "<Bone>Skeleton", e.g. "LeftThighSkeleton"; "" for a body part outside 0..14.
std::string SkeletonPieceName(int bodyPart);

}  // namespace content
