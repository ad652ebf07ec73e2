/*
 * Drives one piece's shrink from Fly to LeavePlay. Fly records the scales and resets the clock,
 * Update advances it each frame, and reaching the end hands the piece back to the pool.
 */
#include "characters/ArmourPiece.h"

#include <algorithm>

#include "characters/ArmourPool.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"

namespace game {

void ArmourPiece::Fly(const engine::Vector3& endScale, float seconds) {
    _from = transform().localScale();
    _to = endScale;
    _seconds = seconds;
    _elapsed = 0;
    _bornFrame = engine::Time::frameCount();
    _flying = true;
}

void ArmourPiece::Update() {
    // The launch frame is skipped, so its delta time, which passed before the flight, does not
    // shorten the shrink.
    if (!_flying || engine::Time::frameCount() <= _bornFrame) return;
    _elapsed += engine::Time::deltaTime();
    const float t = _seconds > 0 ? std::min(_elapsed / _seconds, 1.0f) : 1.0f;
    // Ends exactly on the end scale, on time.
    transform().SetLocalScale(t >= 1 ? _to : _from + (_to - _from) * engine::EaseValue(engine::Ease::OutQuad, t));
    if (t >= 1) LeavePlay();
}

void ArmourPiece::LeavePlay() {
    _flying = false;
    ArmourPool* pool = ArmourPool::Instance.get();
    // Return answers false for a piece the pool does not own, which is then destroyed instead.
    if (!pool || !pool->Return(gameObject())) engine::Destroy(gameObject());
}

void ArmourPiece::Fields(engine::FieldVisitor& f) {
    f("_from", _from);
    f("_to", _to);
    f("_seconds", _seconds);
    f("_elapsed", _elapsed);
    f("_flying", _flying);
}

}  // namespace game
