#include "combat/SlowMoManager.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"

namespace game {

using engine::Time;

void SlowMoManager::ActivateSlowMo(float newTimeScale, float transition, float duration) {
    if (slowMoRoutine) StopRoutine(slowMoRoutine);
    _running = false;
    slowMoRoutine = StartRoutine(SlowMoRoutine(newTimeScale, transition, duration));
}

void SlowMoManager::DeactivateSlowMo() { Time::SetTimeScale(1); }

bool SlowMoManager::IsRunning() const { return _running; }

engine::Routine SlowMoManager::SlowMoRoutine(float newTimeScale, float transition, float duration) {
    _running = true;
    // 1-2. The hold is measured in scaled time, so it lasts `duration` real seconds at the new scale.
    const float hold = duration * newTimeScale;
    Time::SetTimeScale(newTimeScale);
    // 3. An endless hold keeps the scale until someone else sets it.
    if (std::isinf(hold) && hold > 0) {
        _running = false;
        co_return;
    }
    // 4. Hold.
    co_await engine::Wait(hold);
    // 5. Climb to halfway, one real fixed step of t per rendered frame; the second half is skipped.
    float t = 0;
    while (t < transition) {
        const float a = std::clamp(t / transition, 0.0f, 1.0f);
        if (a <= 0.5f) {
            Time::SetTimeScale(newTimeScale + (1 - newTimeScale) * a);
            co_await engine::NextFrame();
        }
        t += Time::fixedDeltaTime();
    }
    // 6. Normal speed.
    Time::SetTimeScale(1);
    _running = false;
}

void SlowmoToggler::Slowmo(bool slowmo) { Time::SetTimeScale(slowmo ? 0.25f : 1); }

}  // namespace game
