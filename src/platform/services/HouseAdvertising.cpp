/*
 * Runs house advertisements as a small state machine driven by Tick. Show fills overlay_, Tick
 * counts it down, and End clears it and reports the result, whether reached from Tick, Skip or
 * Close. overlay_ doubles as the busy flag, so one advertisement shows at a time. Without ticks
 * the clock stands still and neither the warm-up nor a countdown ends.
 */
#include "platform/services/HouseAdvertising.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/services/ServicesSystem.h"

namespace engine {

namespace {
// Summed frame deltas miss a whole number of seconds by a few ulps; a countdown must not run a frame long.
constexpr float kEpsilon = 1e-4f;

const char* Name(AdKind kind) { return kind == AdKind::Interstitial ? "interstitial" : "rewarded"; }
}  // namespace

HouseAdvertising::HouseAdvertising(HouseAdTimes times) : times_(times) {}

bool HouseAdvertising::IsReady() const {
    ServicesSystem::EnsureRunning();  // the clock runs on frames
    // With a warm-up of 0.5, a clock of 0.49995 already counts as ready.
    return clock_ + kEpsilon >= times_.warmUp;
}

void HouseAdvertising::ShowBanner(BannerPosition position) {
    ServicesSystem::EnsureRunning();
    bannerWanted_ = true;
    bannerPosition_ = position;
}

void HouseAdvertising::HideBanner() { bannerWanted_ = false; }

bool HouseAdvertising::ShowInterstitial(const std::string& placement, Done done) {
    return Show(AdKind::Interstitial, placement, std::move(done));
}

bool HouseAdvertising::ShowRewarded(const std::string& placement, Done done) {
    return Show(AdKind::Rewarded, placement, std::move(done));
}

bool HouseAdvertising::IsRewardedReady(const std::string&) const { return IsReady() && !overlay_; }

bool HouseAdvertising::Show(AdKind kind, const std::string& placement, Done done) {
    if (!IsReady()) {
        Log::Debug("House ad: no ", Name(kind), " for '", placement, "', the service is not ready");
        return false;
    }
    if (overlay_) {
        Log::Debug("House ad: no ", Name(kind), " for '", placement, "', another advertisement is showing");
        return false;
    }
    overlay_ = AdOverlay{kind, placement, kind == AdKind::Interstitial ? times_.interstitial : times_.rewarded, false};
    // Set for rewarded advertisements too, but Tick reads it only for interstitials.
    lingerLeft_ = times_.interstitialLinger;
    done_ = std::move(done);
    Log::Debug("House ad: showing ", Name(kind), " '", placement, "'");
    return true;
}

void HouseAdvertising::Tick(float realDelta) {
    realDelta = std::max(0.0f, realDelta);
    clock_ += realDelta;
    if (!overlay_) return;
    // End resets overlay_, which leaves this reference dangling, so nothing may touch `o` after a
    // call to End.
    AdOverlay& o = *overlay_;
    // Second phase of an interstitial: with the default times it can be skipped after 3 seconds
    // and closes itself about 2 seconds later.
    if (o.canSkip) {
        lingerLeft_ -= realDelta;
        if (lingerLeft_ <= kEpsilon) End(true);
        return;
    }
    o.secondsLeft = o.secondsLeft - realDelta;
    if (o.secondsLeft > kEpsilon) return;
    o.secondsLeft = 0;
    if (o.kind == AdKind::Rewarded) return End(true);
    o.canSkip = true;
    // A linger time of zero closes the interstitial in the same tick that ends its countdown.
    if (lingerLeft_ <= kEpsilon) End(true);
}

void HouseAdvertising::Skip() {
    if (overlay_ && overlay_->kind == AdKind::Interstitial && overlay_->canSkip) End(true);
}

void HouseAdvertising::Close() {
    if (!overlay_) return;
    if (overlay_->kind == AdKind::Rewarded) return End(false);
    Skip();
}

void HouseAdvertising::End(bool shown) {
    // Cleared first: the callback may ask for the next advertisement.
    AdKind kind = overlay_->kind;
    // Moved out before the reset destroys the overlay, since the log line below still needs it.
    std::string placement = std::move(overlay_->placement);
    overlay_.reset();
    Done done = std::move(done_);
    done_ = nullptr;
    Log::Debug("House ad: ", Name(kind), " '", placement, "' ", shown ? "seen" : "closed early");
    if (done) done(shown);
    // Uses the saved kind, because the callback may already have put another advertisement in
    // overlay_.
    if (shown && kind == AdKind::Interstitial) NotifyAdShownSuccess();
}

}  // namespace engine
