/*
 * Passes the toggle's two states on to the current General, or logs a warning and changes nothing
 * when there is none. SaveName supplies the preference key that belongs to this switch.
 */
#include "audio_fx/VibrationButton.h"

#include "flow/General.h"
#include "platform/engine/Log.h"
#include "save/PreferenceKeys.h"

namespace game {

const char* VibrationButton::SaveName() const { return PreferenceKeys::kVibrationOff; }

void VibrationButton::ChangeToActiveState() {
    if (General* g = General::Instance.get())
        g->TurnVibrationOn();
    else
        engine::Log::Warn("VibrationButton: no level hub to turn vibration on");
}

void VibrationButton::ChangeToInactiveState() {
    if (General* g = General::Instance.get())
        g->TurnVibrationOff();
    else
        engine::Log::Warn("VibrationButton: no level hub to turn vibration off");
}

}  // namespace game
