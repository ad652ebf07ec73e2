#include "audio_fx/SettingsButton.h"

#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Image.h"

namespace game {

using engine::PreferenceStore;

bool SettingsButton::isOff() const { return PreferenceStore::GetInt(SaveName(), 0) == 1; }

void SettingsButton::Show(const engine::SpritePtr& sprite) {
    engine::Button* b = _button.get();
    if (!b || !sprite) return;
    engine::Image* image = dynamic_cast<engine::Image*>(b->targetGraphic.get());
    if (!image) image = b->GetComponent<engine::Image>();
    if (image) image->sprite = sprite;
}

void SettingsButton::Start() {
    // 1. The button on this object when none is set; a press changes the setting.
    if (!_button) _button = GetComponent<engine::Button>();
    if (engine::Button* b = _button.get(); b && !_listener) _listener = b->onClick.AddListener([this] { ChangeSetting(); });
    // 2. Apply what is stored; anything but 1 counts as on and is written back as 0.
    if (PreferenceStore::GetInt(SaveName(), 0) == 1) {
        Show(_offImage);
        PreferenceStore::SetInt(SaveName(), 1);
        ChangeToInactiveState();
    } else {
        PreferenceStore::SetInt(SaveName(), 0);
        ChangeToActiveState();  // the button keeps the picture it was laid out with
    }
}

void SettingsButton::ChangeSetting() {
    if (PreferenceStore::GetInt(SaveName(), 0) == 1) {
        Show(_onImage);
        PreferenceStore::SetInt(SaveName(), 0);
        ChangeToActiveState();
    } else {
        Show(_offImage);
        PreferenceStore::SetInt(SaveName(), 1);
        ChangeToInactiveState();
    }
}

}  // namespace game
