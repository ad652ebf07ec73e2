/*
 * Holds one shared slot per service and fills an empty one with the local implementation when it
 * is first asked for. The setters replace a slot, Shutdown empties them all, and an emptied slot
 * is filled again on the next use. Tick passes time on to advertising alone.
 */
#include "platform/services/Services.h"

#include "platform/services/HouseAdvertising.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/LocalBrowser.h"
#include "platform/services/LocalHaptics.h"
#include "platform/services/LocalSocial.h"
#include "platform/services/LocalStoreReview.h"

namespace engine {

namespace {

struct Registry {
    std::shared_ptr<AdvertisingService> advertising;
    std::shared_ptr<AnalyticsService> analytics;
    std::shared_ptr<HapticsService> haptics;
    std::shared_ptr<StoreReviewService> storeReview;
    std::shared_ptr<SocialService> social;
    std::shared_ptr<BrowserService> browser;
};

// Never destroyed: a service torn down among the other statics at exit could reach statics that are
// already gone (paths, the log). Shutdown is the orderly end.
Registry& R() {
    static Registry* r = new Registry;
    return *r;
}

// T comes from the slot and Local is named by the caller. The reference does not keep the service
// alive: after a setter or Shutdown it may dangle, so fetch it anew and do not store it.
template <class Local, class T>
T& Get(std::shared_ptr<T>& slot) {
    if (!slot) slot = std::make_shared<Local>();
    return *slot;
}

}  // namespace

AdvertisingService& Services::Advertising() { return Get<HouseAdvertising>(R().advertising); }
AnalyticsService& Services::Analytics() { return Get<LocalAnalytics>(R().analytics); }
HapticsService& Services::Haptics() { return Get<LocalHaptics>(R().haptics); }
StoreReviewService& Services::StoreReview() { return Get<LocalStoreReview>(R().storeReview); }
SocialService& Services::Social() { return Get<LocalSocial>(R().social); }
BrowserService& Services::Browser() { return Get<LocalBrowser>(R().browser); }

void Services::SetAdvertising(std::shared_ptr<AdvertisingService> s) { R().advertising = std::move(s); }
void Services::SetAnalytics(std::shared_ptr<AnalyticsService> s) { R().analytics = std::move(s); }
void Services::SetHaptics(std::shared_ptr<HapticsService> s) { R().haptics = std::move(s); }
void Services::SetStoreReview(std::shared_ptr<StoreReviewService> s) { R().storeReview = std::move(s); }
void Services::SetSocial(std::shared_ptr<SocialService> s) { R().social = std::move(s); }
void Services::SetBrowser(std::shared_ptr<BrowserService> s) { R().browser = std::move(s); }

void Services::MakeLocal() {
    // Called for their side effect of filling the slot; an installed service stays as it is.
    Advertising();
    Analytics();
    Haptics();
    StoreReview();
    Social();
    Browser();
}

void Services::Shutdown() {
    Registry& r = R();
    // Reads the slot directly, as Analytics() would make a service just to flush it. The flush is
    // explicit because another owner may keep the service alive past the reset below.
    if (r.analytics) r.analytics->Flush();
    r = Registry{};
}

void Services::Tick(float realDelta) {
    // An empty slot is skipped, so ticking makes no service.
    if (auto ads = R().advertising) ads->Tick(realDelta);  // a copy: a callback may replace the service
}

}  // namespace engine
