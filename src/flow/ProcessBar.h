#pragma once
// The level progress bar of the flight.
// Placeholder: keeps the value; the bar's look comes with the launch-panel feature.
#include "platform/engine/Component.h"

namespace game {

class ProcessBar : public engine::Behaviour<ProcessBar> {
public:
    static constexpr const char* kTypeName = "ProcessBar";

    void SetValue(float value) { _value = value; }
    float Value() const { return _value; }

private:
    float _value = 0;
};

}  // namespace game
