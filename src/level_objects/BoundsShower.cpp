/*
 * Copies the renderer's bounds each frame; without one the last copy stays.
 */
#include "level_objects/BoundsShower.h"

#include "platform/render/MeshRenderer.h"

namespace game {

void BoundsShower::Update() {
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) _bounds = renderer->bounds();
}

}  // namespace game
