/*
 * Replaces the base class's ray with a capsule query around the beam's axis, then hands the first
 * body part among the results to ProcessHit, or calls NotHit when there is none.
 */
#include "level_objects/ThickLaser.h"

#include "characters/PartOfBody.h"
#include "platform/physics/Physics.h"

namespace game {

void ThickLaser::LaserUpdate() {
    engine::Transform* t = _transform.get();
    if (!t) return;
    const engine::Vector3 start = t->position(), end = start + t->forward() * _distance;
    const int n = engine::Physics::OverlapCapsuleNonAlloc(start, end, _radius, _found.data(),
                                                          static_cast<int>(_found.size()), engine::Physics::AllLayers,
                                                          engine::QueryTriggerInteraction::Ignore);
    for (int i = 0; i < n; ++i) {
        PartOfBody* part = _found[static_cast<std::size_t>(i)]->GetComponent<PartOfBody>();
        // Walls and other colliders are in the results too and are passed over. The order is the
        // query's own; no sorting by distance is done here.
        if (!part) continue;
        ShowBeam(end, _distance);  // a thick beam is never stopped
        ProcessHit(part, part->transform().position());
        return;
    }
    NotHit();
}

}  // namespace game
