#pragma once
// The local advertising service: house advertisements of the game itself. It is ready after a short
// warm-up and shows an interstitial or a rewarded advertisement as an overlay with its own countdown,
// which the UI layer draws (showing()) and closes (Skip, Close). Everything runs on real time from the
// frame (it ticks while installed in Services), so headless runs progress without anyone pressing anything.
#include <optional>
#include <string>

#include "platform/services/AdvertisingService.h"

namespace engine {

enum class AdKind { Interstitial, Rewarded };

struct HouseAdTimes {
    float warmUp = 0.5f;              // real seconds until IsReady
    float interstitial = 3.0f;        // countdown before the interstitial can be skipped
    float interstitialLinger = 2.0f;  // it closes by itself this long after that (nobody skips headless)
    float rewarded = 5.0f;            // watched this long, a rewarded advertisement earns its reward
};

// What the overlay shows.
struct AdOverlay {
    AdKind kind = AdKind::Interstitial;
    std::string placement;
    float secondsLeft = 0;  // of the countdown
    bool canSkip = false;   // interstitial: the countdown is over, the skip control shows
};

class HouseAdvertising : public AdvertisingService {
public:
    explicit HouseAdvertising(HouseAdTimes times = {});

    bool IsReady() const override;
    void ShowBanner(BannerPosition position = BannerPosition::BottomCenter) override;
    void HideBanner() override;
    bool ShowInterstitial(const std::string& placement, Done done) override;
    bool ShowRewarded(const std::string& placement, Done done) override;
    bool IsRewardedReady(const std::string& placement) const override;
    void Tick(float realDelta) override;

    // For the UI layer.
    const AdOverlay* showing() const { return overlay_ ? &*overlay_ : nullptr; }
    // The banner shows once asked for and ready, and not under a full-screen advertisement.
    bool bannerVisible() const { return bannerWanted_ && IsReady() && !overlay_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    void Skip();   // the interstitial's skip control; ignored during its countdown
    void Close();  // the close control: ends a rewarded advertisement early (no reward), else as Skip

private:
    bool Show(AdKind kind, const std::string& placement, Done done);
    void End(bool shown);

    HouseAdTimes times_;
    float clock_ = 0;
    bool bannerWanted_ = false;
    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
    std::optional<AdOverlay> overlay_;
    float lingerLeft_ = 0;
    Done done_;
};

}  // namespace engine
