#pragma once
// Where the game reaches the outside services:
//   Services::Advertising().ShowBanner();  Services::Analytics().ReportEvent("level_start", params);
// The app (or a test) installs implementations; until then each is the local one, made on first use.
// Services outlive scenes and engines. Call Shutdown when the app quits: it flushes analytics.
#include <memory>

#include "platform/services/AdvertisingService.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/BrowserService.h"
#include "platform/services/HapticsService.h"
#include "platform/services/SocialService.h"
#include "platform/services/StoreReviewService.h"

namespace engine {

class Services {
public:
    static AdvertisingService& Advertising();
    static AnalyticsService& Analytics();
    static HapticsService& Haptics();
    static StoreReviewService& StoreReview();
    static SocialService& Social();
    static BrowserService& Browser();

    // nullptr puts the local implementation back (made again on first use).
    static void SetAdvertising(std::shared_ptr<AdvertisingService> service);
    static void SetAnalytics(std::shared_ptr<AnalyticsService> service);
    static void SetHaptics(std::shared_ptr<HapticsService> service);
    static void SetStoreReview(std::shared_ptr<StoreReviewService> service);
    static void SetSocial(std::shared_ptr<SocialService> service);
    static void SetBrowser(std::shared_ptr<BrowserService> service);

    // Makes the local implementation of every service not installed yet, so that no first use in
    // play makes one (ServicesSystem does it as it is made).
    static void MakeLocal();
    // Flushes analytics and drops every service (the next use makes local ones again).
    static void Shutdown();
    // Real time for the services that run on it; ServicesSystem calls it every frame.
    static void Tick(float realDelta);
};

}  // namespace engine
