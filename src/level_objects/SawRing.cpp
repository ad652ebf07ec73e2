/*
 * Adds the same yaw step to each blade every frame: at 720 degrees per second, a frame of 0.02
 * seconds turns it by 14.4 degrees.
 */
#include "level_objects/SawRing.h"

#include "platform/engine/Time.h"

namespace game {

void SawRing::Update() {
    const float step = _rotationSpeed * engine::Time::deltaTime();
    for (auto& saw : _saws)
        if (engine::Transform* t = saw.get()) t->SetEulerAngles({0, t->eulerAngles().y + step, 0});
}

}  // namespace game
