#pragma once
// Advertising for tests: the test sets readiness and outcomes, and reads back every call made.
// Callbacks come at once, or, deferred, when the test calls CompletePending.
#include <string>
#include <utility>
#include <vector>

#include "platform/services/AdvertisingService.h"

namespace engine {

class ScriptedAdvertising : public AdvertisingService {
public:
    enum class Outcome {
        Unavailable,  // the call returns false, no callback
        Shown,        // callback(true); an interstitial also raises ad-shown-success
        Failed,       // accepted, then callback(false)
    };
    struct Call {
        std::string what;  // "ShowBanner", "HideBanner", "ShowInterstitial", "ShowRewarded"
        std::string placement;
        bool operator==(const Call&) const = default;
    };

    void SetReady(bool ready) { ready_ = ready; }
    void SetRewardedReady(bool ready) { rewardedReady_ = ready; }
    void SetInterstitialOutcome(Outcome o) { interstitial_ = o; }
    void SetRewardedOutcome(Outcome o) { rewarded_ = o; }
    void SetDeferred(bool deferred) { deferred_ = deferred; }
    // Delivers the callbacks held back while deferred, in order; returns how many.
    int CompletePending();
    // Raises ad-shown-success as the service would after an interstitial.
    void RaiseAdShownSuccess() { NotifyAdShownSuccess(); }

    bool IsReady() const override { return ready_; }
    void ShowBanner(BannerPosition position = BannerPosition::BottomCenter) override;
    void HideBanner() override;
    bool ShowInterstitial(const std::string& placement, Done done) override;
    bool ShowRewarded(const std::string& placement, Done done) override;
    bool IsRewardedReady(const std::string&) const override { return ready_ && rewardedReady_; }

    const std::vector<Call>& calls() const { return calls_; }
    int Count(const std::string& what) const;
    bool bannerVisible() const { return banner_; }
    std::size_t pending() const { return pending_.size(); }

private:
    struct Pending {
        Done done;
        bool shown;
        bool interstitial;
    };
    bool Show(const std::string& what, const std::string& placement, Outcome outcome, bool interstitial, Done done);
    void Deliver(Pending p);

    bool ready_ = true, rewardedReady_ = true, deferred_ = false, banner_ = false;
    Outcome interstitial_ = Outcome::Shown, rewarded_ = Outcome::Shown;
    std::vector<Call> calls_;
    std::vector<Pending> pending_;
};

}  // namespace engine
