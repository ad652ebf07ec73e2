/*
 * Measures the height of a piece's mesh and shrinks the whole piece evenly when it is too tall.
 */
#include "characters/PartOfBodyScaler.h"

#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"

namespace game {

void PartOfBodyScaler::Refresh() {
    auto* renderer = GetComponentInChildren<engine::MeshRenderer>(true);
    if (!renderer) return;
    const float e = renderer->bounds().extents.y;
    // Half-height 0.16648754 gives scale 0.5 on each axis, replacing the current local scale, not
    // multiplying it.
    if (e > _optimalExtendY) transform().SetLocalScale(engine::Vector3(_optimalExtendY / e));
}

}  // namespace game
