#pragma once
// The finish zone: its trigger ends the flight, its rings and squares set the reward multipliers.
// Placeholder: counts the calls; the multipliers and the rain come with the finish-zone feature.
#include "platform/engine/Component.h"

namespace game {

class FinishPoint : public engine::Behaviour<FinishPoint> {
public:
    static constexpr const char* kTypeName = "FinishPoint";

    // Placeholder: the ring multiplier comes with the finish-zone feature.
    void SelectMultiply() { ++_selects; }
    // Placeholder: the rain effect comes with the finish-zone feature.
    void ActivateRain() { ++_rains; }

    int MultiplySelections() const { return _selects; }
    int RainActivations() const { return _rains; }

private:
    int _selects = 0, _rains = 0;
};

}  // namespace game
