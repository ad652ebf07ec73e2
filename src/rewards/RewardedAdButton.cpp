#include "rewards/RewardedAdButton.h"

#include "platform/engine/Log.h"
#include "platform/services/Services.h"
#include "rewards/Widgets.h"

namespace game {

void RewardedAdButton::Awake() {
    engine::Ref<RewardedAdButton> self(this);
    widgets::AddClick(&gameObject(), [self] {
        if (self) self->Press();
    });
}

void RewardedAdButton::Press() {
    if (_waiting) return;
    for (auto& call : _pressListeners)
        if (call) call();
    if (!_adEnabled) {
        for (auto& call : _clickListeners)
            if (call) call();
        return;
    }
    _waiting = true;
    engine::Ref<RewardedAdButton> self(this);
    const bool accepted = engine::Services::Advertising().ShowRewarded(_placement, [self](bool shown) {
        if (self) self->Deliver(shown);
    });
    // No advertisement to show is a failed one: the caller must learn of it (the lottery arrow,
    // stopped by the press, starts again).
    if (!accepted) {
        engine::Log::Debug("Rewarded advertisement ", _placement, " is not available");
        Deliver(false);
    }
}

void RewardedAdButton::Deliver(bool success) {
    _waiting = false;
    if (_result) _result(success);
}

}  // namespace game
