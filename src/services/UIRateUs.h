#pragma once
// The rate-us prompt: yes, no and close buttons with the answers currently attached to them.
#include <functional>

#include "platform/engine/Component.h"

namespace game {

class UIRateUs : public engine::Behaviour<UIRateUs> {
public:
    static constexpr const char* kTypeName = "UIRateUs";
    using Callback = std::function<void()>;

    engine::Ref<engine::GameObject> YesButton, NoButton, CloseButton;

    // Attaches (bShow) or detaches the answers and shows or hides the panel.
    void Toggle(bool bShow, Callback yes, Callback no, Callback close);

    // The presses of the three buttons (their UI buttons call these; so can a test or the bot).
    void PressYes() { Fire(_yes); }
    void PressNo() { Fire(_no); }
    void PressClose() { Fire(_close); }
    bool Listening() const { return _listening; }

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override {
        f("YesButton", YesButton);
        f("NoButton", NoButton);
        f("CloseButton", CloseButton);
    }

private:
    void Show();
    void Close();
    void ToggleListeners(bool on, Callback yes, Callback no, Callback close);
    void AddClickListener(engine::GameObject* button, Callback& slot, Callback call);
    void RemoveClickListener(engine::GameObject* button, Callback& slot);
    static void Fire(const Callback& call) {
        if (call) call();
    }

    Callback _yes, _no, _close;
    bool _listening = false;
};

}  // namespace game
