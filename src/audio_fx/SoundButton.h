#pragma once
// The sound toggle: mutes or unmutes the whole game through the master volume ("volume_off").
#include "audio_fx/SettingsButton.h"

namespace game {

class SoundButton : public engine::Behaviour<SoundButton, SettingsButton> {
public:
    static constexpr const char* kTypeName = "SoundButton";

    const char* SaveName() const override;
    void Start() override;
    void ChangeToActiveState() override;
    void ChangeToInactiveState() override;
};

}  // namespace game
