/*
 * Replaces the base reaction: the touch goes to the BreakObstacle component, if present.
 */
#include "level_objects/WoodRing.h"

#include "level_objects/BreakObstacle.h"

namespace game {

void WoodRing::Collision(engine::GameObject& collisiton) {
    if (auto* shell = GetComponent<BreakObstacle>()) shell->Break(collisiton);
}

}  // namespace game
