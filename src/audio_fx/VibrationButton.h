#pragma once
// The vibration toggle: turns the level hub's haptic feedback on or off ("vibration_off").
#include "audio_fx/SettingsButton.h"

namespace game {

class VibrationButton : public engine::Behaviour<VibrationButton, SettingsButton> {
public:
    static constexpr const char* kTypeName = "VibrationButton";

    const char* SaveName() const override;
    void ChangeToActiveState() override;
    void ChangeToInactiveState() override;
};

}  // namespace game
