/*
 * Spins the fan points every frame and lifts body parts every physics step. FixedUpdate queries
 * one capsule per point, keeps the colliders that have a PartOfBody with a non-kinematic body, and
 * raises their vertical speed towards CeilingSpeed, leaving the sideways speed alone.
 */
#include "level_objects/FanTube.h"

#include <algorithm>

#include "characters/PartOfBody.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"

namespace game {

using engine::Vector3;

void FanTube::Fields(engine::FieldVisitor& f) {
    f("_points", _points);
    f("_distance", _distance);
    f("_radius", _radius);
    f("_power", _power);
    f("_rotationSpeed", _rotationSpeed);
}

// The floor on the height avoids division by zero: with power 1, heights of 0.1 and -3 both give
// 2, while 4 gives 0.25.
float FanTube::CeilingSpeed(float height) const { return _power / std::max(height, kMinLiftHeight); }

void FanTube::Update() {
    const float turn = _rotationSpeed * engine::Time::deltaTime();
    for (auto& p : _points)
        if (engine::Transform* point = p.get()) point->SetEulerAngles({0, point->eulerAngles().y + turn, 0});
}

void FanTube::FixedUpdate() {
    const float step = engine::Time::fixedDeltaTime();
    bool lifted = false;
    for (auto& p : _points) {
        engine::Transform* point = p.get();
        if (!point) continue;
        const Vector3 base = point->position();
        const int n = engine::Physics::OverlapCapsuleNonAlloc(base, base + Vector3(0, _distance, 0), _radius, _found.data(),
                                                              static_cast<int>(_found.size()), engine::Physics::AllLayers,
                                                              engine::QueryTriggerInteraction::Ignore);
        for (int i = 0; i < n; ++i) {
            PartOfBody* part = _found[static_cast<std::size_t>(i)]->GetComponent<PartOfBody>();
            engine::Rigidbody* body = part ? part->Rigidbody() : nullptr;
            if (!body || body->isKinematic()) continue;
            const float ceiling = CeilingSpeed(part->transform().position().y - base.y);
            Vector3 v = body->velocity();
            // With a 0.02 s step and a ceiling of 2 the gain is 2.4: a part falling at -5 slows to
            // -2.6, one at rest is capped at 2. A part already rising faster is cut to the
            // ceiling.
            v.y = std::min(v.y + step * ceiling * 60, ceiling);
            body->SetVelocity(v);
            lifted = true;
        }
    }
    if (lifted && _liftCount == 0) engine::Log::Debug("Fan tube ", name(), " lifts a body");
    // Adds one per step, however many parts were lifted.
    _liftCount += lifted;
}

}  // namespace game
