/*
 * Shows or hides the prompt and swaps the answers behind its buttons. Awake adds one lasting
 * listener per button, and Toggle only fills or empties the three stored callbacks those listeners
 * look up, so showing the prompt again does not pile up listeners.
 */
#include "services/UIRateUs.h"

#include "rewards/Widgets.h"

namespace game {

void UIRateUs::Awake() {
    // Each button forwards to whatever answer is attached at the time of the press.
    engine::Ref<UIRateUs> self(this);
    widgets::AddClick(YesButton.get(), [self] {
        if (self) self->PressYes();
    });
    widgets::AddClick(NoButton.get(), [self] {
        if (self) self->PressNo();
    });
    widgets::AddClick(CloseButton.get(), [self] {
        if (self) self->PressClose();
    });
}

void UIRateUs::Toggle(bool bShow, Callback yes, Callback no, Callback close) {
    // The answers are in place before the panel becomes visible, so a press on it finds the
    // current ones.
    ToggleListeners(bShow, std::move(yes), std::move(no), std::move(close));
    if (bShow) Show();
    else Close();
}

void UIRateUs::Show() { gameObject().SetActive(true); }

void UIRateUs::Close() { gameObject().SetActive(false); }

void UIRateUs::ToggleListeners(bool on, Callback yes, Callback no, Callback close) {
    if (on) {
        AddClickListener(YesButton.get(), _yes, std::move(yes));
        AddClickListener(NoButton.get(), _no, std::move(no));
        AddClickListener(CloseButton.get(), _close, std::move(close));
    } else {
        RemoveClickListener(YesButton.get(), _yes);
        RemoveClickListener(NoButton.get(), _no);
        RemoveClickListener(CloseButton.get(), _close);
    }
    _listening = on;
}

void UIRateUs::AddClickListener(engine::GameObject* button, Callback& slot, Callback call) {
    // A missing button or an empty callback leaves the slot as it was, which differs from
    // removing, where the slot is emptied either way.
    if (!button || !call) return;
    slot = std::move(call);
}

void UIRateUs::RemoveClickListener(engine::GameObject* button, Callback& slot) {
    (void)button;
    slot = nullptr;
}

}  // namespace game
