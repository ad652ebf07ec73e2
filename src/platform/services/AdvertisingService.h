#pragma once
// The advertising service the game calls: readiness, the banner, interstitial and rewarded
// advertisements by placement, and the ad-shown-success notification.
//
// ShowInterstitial and ShowRewarded return false when no advertisement can be shown now; then their
// callback is never called. Otherwise the callback comes exactly once, later (seconds later, possibly
// in another scene: guard what it touches with a Ref): shown = true when the interstitial was seen,
// or the rewarded advertisement watched to the end; false when it was closed early or failed.
// The ad-shown-success notification is raised by the service itself, once per interstitial seen
// (after its callback); rewarded advertisements report only through their callback.
#include <functional>
#include <string>

#include "platform/services/Notification.h"

namespace engine {

enum class BannerPosition { BottomCenter, TopCenter };

class AdvertisingService {
public:
    using Done = std::function<void(bool shown)>;

    virtual ~AdvertisingService() = default;

    virtual bool IsReady() const = 0;
    virtual void ShowBanner(BannerPosition position = BannerPosition::BottomCenter) = 0;
    virtual void HideBanner() = 0;
    virtual bool ShowInterstitial(const std::string& placement, Done done) = 0;
    virtual bool ShowRewarded(const std::string& placement, Done done) = 0;
    virtual bool IsRewardedReady(const std::string& placement) const = 0;
    // Real (unscaled) time passing, from the frame; services that show advertisements count on it.
    virtual void Tick(float realDelta) { (void)realDelta; }

    Notification::Id SubscribeAdShownSuccess(std::function<void()> handler) {
        return adShownSuccess_.Subscribe(std::move(handler));
    }
    void UnsubscribeAdShownSuccess(Notification::Id id) { adShownSuccess_.Unsubscribe(id); }
    std::size_t adShownSuccessListeners() const { return adShownSuccess_.listenerCount(); }

protected:
    void NotifyAdShownSuccess() { adShownSuccess_.Raise(); }

private:
    Notification adShownSuccess_;
};

}  // namespace engine
