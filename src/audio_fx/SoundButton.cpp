/*
 * Turns the stored toggle into the listener's volume, 0 for off and 1 for on; the base class picks
 * which at start and on each press.
 */
#include "audio_fx/SoundButton.h"

#include "platform/audio/AudioListener.h"
#include "save/PreferenceKeys.h"

namespace game {

const char* SoundButton::SaveName() const { return PreferenceKeys::kVolumeOff; }

void SoundButton::Start() {
    SettingsButton::Start();
    if (isOff()) engine::AudioListener::SetVolume(0);
}

void SoundButton::ChangeToActiveState() { engine::AudioListener::SetVolume(1); }
void SoundButton::ChangeToInactiveState() { engine::AudioListener::SetVolume(0); }

}  // namespace game
