#pragma once
// An on/off toggle of the settings panel that keeps its state in the preference store under its own
// key (1 = off, 0 = on), shows an on or off picture on its button and lets its subclass act on the
// state: on its first frame for the stored state, and on every press for the new one.
#include "platform/engine/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"

namespace game {

class SettingsButton : public engine::Component {
public:
    engine::Ref<engine::Button> _button;  // empty: the button on the same object
    engine::SpritePtr _onImage, _offImage;

    // The preference key.
    virtual const char* SaveName() const = 0;
    // The first frame: wires the button and applies the stored state.
    void Start() override;
    // A press: flips the state, stores it at once and applies it.
    void ChangeSetting();
    virtual void ChangeToActiveState() = 0;
    virtual void ChangeToInactiveState() = 0;

    bool isOff() const;
    void Fields(engine::FieldVisitor& f) override { f("_button", _button); }

protected:
    void Show(const engine::SpritePtr& sprite);

private:
    int _listener = 0;
};

}  // namespace game
