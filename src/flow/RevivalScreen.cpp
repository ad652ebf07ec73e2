#include "flow/RevivalScreen.h"

#include <charconv>
#include <cmath>
#include <string>

#include "characters/Player.h"
#include "flow/General.h"
#include "flow/UI.h"
#include "platform/engine/Log.h"
#include "platform/services/Services.h"

namespace game {

void RevivalScreen::Start() { BindButton(); }

void RevivalScreen::BindButton() {
    if (_bound) return;
    if (engine::Button* button = _reviveButton.get()) {
        _bound = true;
        engine::Ref<RevivalScreen> self(this);
        button->onClick.AddListener([self] {
            if (RevivalScreen* screen = self.get()) screen->WatchReviveAd();
        });
    }
}

void RevivalScreen::OnDisable() {
    // Hiding the screen ends its routines.
    _counting = false;
    _countdown = {};
}

void RevivalScreen::ActivateTimer() {
    // One countdown at a time: a second opening starts the count again instead of running two.
    StopTimer();
    _countdown = StartRoutine(StartCounting());
}

void RevivalScreen::StopTimer() {
    StopAllRoutines();
    _counting = false;
    _countdown = {};
}

engine::Routine RevivalScreen::StartCounting() {
    _counting = true;
    // 1. The full count.
    _timeLeft = static_cast<float>(_timeToActivate);
    ShowTime(_timeLeft);
    if (engine::Image* indicator = _counterIndicator.get()) indicator->SetFillAmount(1);
    // 2-4. One hundredth of a unit per step, whatever time passed: a pause behind a full-screen
    // advertisement holds the count.
    while (_timeLeft > 0) {
        co_await engine::WaitRealtime(0.01f);
        _timeLeft -= 0.01f;
        ShowTime(std::trunc(_timeLeft));
        if (engine::Image* indicator = _counterIndicator.get())
            indicator->SetFillAmount(_timeToActivate > 0 ? _timeLeft / static_cast<float>(_timeToActivate) : 0);
    }
    _counting = false;
    _countdown = {};
    if (UI* ui = UI::Instance.get()) ui->CloseRevivalScreen(false);
}

void RevivalScreen::ShowTime(float shown) {
    engine::Text* timer = _timer.get();
    if (!timer) return;
    if (shown == 0) shown = 0;  // no "-0" for a count that ends just below zero
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, shown);
    timer->SetText(ec == std::errc() ? std::string(buffer, end) : std::to_string(static_cast<int>(shown)));
}

void RevivalScreen::WatchReviveAd() {
    engine::Ref<RevivalScreen> self(this);
    // Locked before asking: a service may answer before the call returns, and the answer unlocks it.
    engine::Button* button = _reviveButton.get();
    if (button) button->interactable = false;
    const bool accepted = engine::Services::Advertising().ShowRewarded(kPlacement, [self](bool success) {
        // The answer may come after the scene has gone.
        if (RevivalScreen* screen = self.get()) screen->Revive(success);
    });
    if (!accepted) {
        if ((button = _reviveButton.get())) button->interactable = true;
        engine::Log::Debug("Revive advertisement not available");
    }
}

void RevivalScreen::Revive(bool isSuccess) {
    if (engine::Button* button = _reviveButton.get()) button->interactable = true;
    if (isSuccess)
        if (General* hub = General::Instance.get())
            if (Player* player = hub->Player.get()) player->Revive();
    if (UI* ui = UI::Instance.get()) ui->CloseRevivalScreen(isSuccess);
}

void RevivalScreen::Fields(engine::FieldVisitor& f) {
    f("_timer", _timer);
    f("_counterIndicator", _counterIndicator);
    f("_reviveButton", _reviveButton);
    f("_timeToActivate", _timeToActivate);
    f("_timeLeft", _timeLeft);
}

}  // namespace game
