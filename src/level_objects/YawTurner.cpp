/*
 * Advances the yaw by speed times frame time: 360 degrees per second over 0.02 seconds adds 7.2
 * degrees.
 */
#include "level_objects/YawTurner.h"

#include "platform/engine/Time.h"

namespace game {

void YawTurner::Update() {
    engine::Transform* t = _turning.get();
    if (!t) return;
    engine::Vector3 e = t->eulerAngles();
    e.y += _speed * engine::Time::deltaTime();
    t->SetEulerAngles(e);
}

}  // namespace game
