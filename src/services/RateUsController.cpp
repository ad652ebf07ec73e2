/*
 * Runs the rating prompt in front of the finish panel. ShowRateUs reads the stored answer and
 * either returns false, so the caller goes on by itself, or shows the prompt and returns true.
 * From then on each of the three answers stores its result, hides the prompt and opens the finish
 * panel. The store's review flow runs beside this as a routine, and its outcome changes nothing
 * that is stored.
 */
#include "services/RateUsController.h"

#include <memory>

#include "platform/engine/Log.h"
#include "platform/services/Services.h"
#include "rewards/FinishPanel.h"
#include "save/Persistence.h"
#include "save/PreferenceKeys.h"
#include "services/UIRateUs.h"

namespace game {

bool RateUsController::ShowRateUs(FinishPanel* a_fPanel, int IntParam, bool BoolParam, float FloatParam) {
    fPanel = a_fPanel;
    if (!ShowRateUsCondition(IntParam, BoolParam, FloatParam)) return false;
    // Without a prompt to answer, the finish panel would wait for ever.
    if (!UIRateUs) {
        engine::Log::Warn("RateUsController: no rate-us panel");
        return false;
    }
    const int result = Persistence::GetEncrypted<int>(PreferenceKeys::kRateUsResult, 0);
    // 0 means no answer yet, so the prompt shows at once; -1 is a refusal and has to wait for the
    // delay; 1, stored by a yes, matches neither case and ends the asking.
    if (result == 0 || (result == -1 && DelayElapsed())) {
        ShowRateUsPanel();
        return true;
    }
    return false;
}

bool RateUsController::DelayElapsed() const {
    const std::string text = Persistence::GetEncrypted<std::string>(PreferenceKeys::kRateUsLastShow, "");
    if (text.empty()) return true;
    const auto last = DateTime::ParseExact(text, true);
    if (!last) return true;
    // With the default of 259200, a refusal 200000 seconds ago still blocks the prompt and one
    // exactly 259200 seconds ago no longer does.
    return static_cast<double>(SecondsBetween(*last, UtcNow())) >= static_cast<double>(RateUsDelaySec);
}

bool RateUsController::ShowRateUsCondition(int IntParam, bool BoolParam, float FloatParam) {
    (void)IntParam, (void)BoolParam, (void)FloatParam;
    return true;
}

void RateUsController::ShowRateUsPanel() {
    if (!UIRateUs) return;
    // The prompt keeps the callbacks and may hold them longer than this component lives, so each
    // checks the reference at the press.
    engine::Ref<RateUsController> self(this);
    UIRateUs->Toggle(
        true,
        [self] {
            if (self) self->OnYesClick();
        },
        [self] {
            if (self) self->OnNoClick();
        },
        [self] {
            if (self) self->OnCloseClick();
        });
}

void RateUsController::OnYesClick() {
    // The yes is stored before the review flow starts, so a flow that fails does not bring the
    // prompt back.
    Persistence::SaveEncrypted(PreferenceKeys::kRateUsResult, 1);
    StartRoutine(StoreReview());
    HidePanel();
    OpenFinishPanel();
}

void RateUsController::OnNoClick() { Refused(); }

void RateUsController::OnCloseClick() { Refused(); }

void RateUsController::Refused() {
    // Both values are needed: -1 makes ShowRateUs look at the delay, and the time of this refusal
    // starts that delay afresh.
    Persistence::SaveEncrypted(PreferenceKeys::kRateUsResult, -1);
    Persistence::SaveEncrypted(PreferenceKeys::kRateUsLastShow, UtcNow().ToString());
    HidePanel();
    OpenFinishPanel();
}

void RateUsController::HidePanel() {
    if (UIRateUs) UIRateUs->Toggle(false, nullptr, nullptr, nullptr);
}

void RateUsController::OpenFinishPanel() {
    if (fPanel) fPanel->StartOpening();
    else engine::Log::Warn("RateUsController: no finish panel to open");
}

engine::Routine RateUsController::StoreReview() {
    // The service may answer later; the answer lands here, which outlives this routine if need be.
    struct Answer {
        bool done = false;
        engine::ReviewError error = engine::ReviewError::None;
        engine::ReviewInfo info;
    };
    auto requested = std::make_shared<Answer>();
    engine::Services::StoreReview().RequestReview([requested](engine::ReviewError error, engine::ReviewInfo info) {
        requested->done = true;
        requested->error = error;
        requested->info = info;
    });
    // The wait is a named local: g++ 12 destroys a temporary awaiter of a co_await twice.
    auto requestWait = engine::Until([requested] { return requested->done; });
    co_await requestWait;
    if (requested->error != engine::ReviewError::None) {
        engine::Log::Debug("Store review request failed: ", static_cast<int>(requested->error));
        // A failed request ends the flow before the launch; the finish panel does not depend on
        // it.
        co_return;
    }
    // A fresh Answer is needed because the first one is already done, and a wait on it would end
    // at once.
    auto launched = std::make_shared<Answer>();
    engine::Services::StoreReview().LaunchReview(requested->info, [launched](engine::ReviewError error) {
        launched->done = true;
        launched->error = error;
    });
    auto launchWait = engine::Until([launched] { return launched->done; });
    co_await launchWait;
    if (launched->error != engine::ReviewError::None)
        engine::Log::Debug("Store review launch failed: ", static_cast<int>(launched->error));
}

}  // namespace game
