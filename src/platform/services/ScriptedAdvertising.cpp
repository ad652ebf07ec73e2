/*
 * Records each banner and ad call and answers with the outcome the test has set. Both kinds of ad
 * go through Show, which refuses, delivers at once, or queues the result for CompletePending.
 */
#include "platform/services/ScriptedAdvertising.h"

#include <algorithm>

namespace engine {

void ScriptedAdvertising::ShowBanner(BannerPosition) {
    calls_.push_back({"ShowBanner", ""});
    banner_ = true;
}

void ScriptedAdvertising::HideBanner() {
    calls_.push_back({"HideBanner", ""});
    banner_ = false;
}

bool ScriptedAdvertising::ShowInterstitial(const std::string& placement, Done done) {
    return Show("ShowInterstitial", placement, interstitial_, true, std::move(done));
}

bool ScriptedAdvertising::ShowRewarded(const std::string& placement, Done done) {
    return Show("ShowRewarded", placement, rewarded_, false, std::move(done));
}

bool ScriptedAdvertising::Show(const std::string& what, const std::string& placement, Outcome outcome,
                               bool interstitial, Done done) {
    // Recorded before the check, so refused calls count too.
    calls_.push_back({what, placement});
    // On false the callback is dropped and never called.
    if (outcome == Outcome::Unavailable || !ready_) return false;
    Pending p{std::move(done), outcome == Outcome::Shown, interstitial};
    if (deferred_)
        pending_.push_back(std::move(p));
    else
        Deliver(std::move(p));
    return true;
}

void ScriptedAdvertising::Deliver(Pending p) {
    if (p.done) p.done(p.shown);
    // Raised after the callback, and just for an interstitial that was shown.
    if (p.shown && p.interstitial) NotifyAdShownSuccess();
}

int ScriptedAdvertising::CompletePending() {
    // The list is taken out first: an ad requested by a callback while deferred joins the emptied
    // pending_ and waits for the next CompletePending.
    auto list = std::move(pending_);
    pending_.clear();
    for (auto& p : list) Deliver(std::move(p));
    return static_cast<int>(list.size());
}

int ScriptedAdvertising::Count(const std::string& what) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.what == what; }));
}

}  // namespace engine
