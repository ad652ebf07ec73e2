/*
 * Scales the turn by the frame time: speed 120 adds 2 degrees in a frame of 1/60 second.
 */
#include "rewards/EulerRotater.h"

#include "platform/engine/Time.h"

namespace game {

void EulerRotater::Start() { _transfrom = &transform(); }

void EulerRotater::Update() {
    if (!_transfrom) return;
    const float dt = engine::Time::deltaTime();
    _transfrom->SetLocalEulerAngles(_transfrom->localEulerAngles() + _speed * dt);
}

}  // namespace game
