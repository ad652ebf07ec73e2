#pragma once
// The level's one slow-motion service: a caller asks for a time scale, a hold and a return ramp,
// and the manager runs that as one timed routine; a new request replaces the running one.
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneSingleton.h"

namespace game {

class SlowMoManager : public engine::Behaviour<SlowMoManager, engine::SceneSingleton<SlowMoManager>> {
public:
    static constexpr const char* kTypeName = "SlowMoManager";

    // Time scale `newTimeScale` for `duration` real seconds, then a ramp of `transition` real
    // seconds (climbing to halfway, then a jump to 1). An infinite hold keeps the scale.
    void ActivateSlowMo(float newTimeScale, float transition, float duration);
    // Back to normal speed now; a running request still goes on to its own later steps.
    void DeactivateSlowMo();
    bool IsRunning() const;


private:
    engine::Routine SlowMoRoutine(float newTimeScale, float transition, float duration);

    engine::RoutineHandle slowMoRoutine;
    bool _running = false;
};

// A two-state time-scale switch for a UI control: 0.25 on, 1 off.
class SlowmoToggler : public engine::Behaviour<SlowmoToggler> {
public:
    static constexpr const char* kTypeName = "SlowmoToggler";
    void Slowmo(bool slowmo);
};

}  // namespace game
