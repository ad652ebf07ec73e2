// Advertising: the house-ad service under headless frames, the ad-shown-success notification and the
// scripted service tests use.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/services/HouseAdvertising.h"
#include "platform/services/Notification.h"
#include "platform/services/ScriptedAdvertising.h"
#include "platform/services/Services.h"
#include "platform/services/ServicesSystem.h"

using namespace engine;

namespace {

// A fixed step turns seconds into frame counts: 30 frames are 0.5 s, 180 are 3 s and 300 are 5 s.
constexpr float kDt = 1.0f / 60.0f;

class HouseAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink = Log::SetSink([this](const std::string& line) { log.push_back(line); });
        Services::SetAdvertising(shared);
        notifications = 0;
        ads.SubscribeAdShownSuccess([this] { ++notifications; });
    }
    void TearDown() override {
        // Shutdown comes first so that anything it logs still lands in the captured log. The sink
        // holds this fixture's pointer and must be replaced before the fixture is destroyed.
        Services::Shutdown();
        Log::SetSink(previousSink);
    }

    // A running engine whose frames tick the service, as the app's loop does.
    void Warm() {
        // This is more than a check: asking puts the service clock on the engine, which the frames
        // below need. A failed ASSERT here leaves Warm but not the test that called it.
        ASSERT_FALSE(ads.IsReady());
        e.RunFrames(30, kDt);
        ASSERT_TRUE(ads.IsReady());
    }

    Engine e;
    // Declared before ads, which is bound to the object it holds; members are initialised in this
    // order.
    std::shared_ptr<HouseAdvertising> shared = std::make_shared<HouseAdvertising>();
    HouseAdvertising& ads = *shared;  // installed, so the frames tick it
    int notifications = 0;
    std::vector<std::string> log;
    Log::Sink previousSink;
};

TEST_F(HouseAdsTest, BecomesReadyAfterHalfASecondOfFrames) {
    EXPECT_FALSE(ads.IsReady());  // also puts the service clock on the engine
    EXPECT_NE(e.GetSystem<ServicesSystem>(), nullptr);
    // 29 frames are about 0.483 s, just short of the half second; the single frame below completes
    // it.
    e.RunFrames(29, kDt);
    EXPECT_FALSE(ads.IsReady());
    EXPECT_FALSE(ads.IsRewardedReady("ReviveAd"));
    e.Frame(kDt);
    EXPECT_TRUE(ads.IsReady());
    EXPECT_TRUE(ads.IsRewardedReady("ReviveAd"));
}

TEST_F(HouseAdsTest, NothingShowsBeforeTheWarmUpAndNoCallbackComes) {
    int callbacks = 0;
    EXPECT_FALSE(ads.ShowInterstitial("interstitial", [&](bool) { ++callbacks; }));
    EXPECT_FALSE(ads.ShowRewarded("ReviveAd", [&](bool) { ++callbacks; }));
    // Ten seconds outlast the warm-up and either countdown, so a refused request that had been
    // queued instead of dropped would show up here.
    e.RunFrames(600, kDt);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(ads.showing(), nullptr);
}

TEST_F(HouseAdsTest, AnInterstitialCountsDownThenClosesByItselfWhenNobodySkips) {
    Warm();
    std::vector<bool> results;
    ASSERT_TRUE(ads.ShowInterstitial("interstitial", [&](bool shown) { results.push_back(shown); }));
    ASSERT_NE(ads.showing(), nullptr);
    EXPECT_EQ(ads.showing()->kind, AdKind::Interstitial);
    EXPECT_EQ(ads.showing()->placement, "interstitial");
    EXPECT_FLOAT_EQ(ads.showing()->secondsLeft, 3.0f);
    EXPECT_FALSE(ads.showing()->canSkip);

    // Half of the 180 frames that make up the three-second countdown.
    e.RunFrames(90, kDt);  // 1.5 s
    EXPECT_NEAR(ads.showing()->secondsLeft, 1.5f, 1e-3f);
    e.RunFrames(90, kDt);  // the countdown is over: the skip control shows
    ASSERT_NE(ads.showing(), nullptr);
    EXPECT_TRUE(ads.showing()->canSkip);
    EXPECT_TRUE(results.empty());

    // After the countdown the ad waits two more seconds, 120 frames, for a skip. The extra frame
    // absorbs rounding in the summed steps.
    e.RunFrames(121, kDt);  // nobody skips (a headless run): it closes on its own
    EXPECT_EQ(ads.showing(), nullptr);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(notifications, 1);
    // Ten more seconds show that the result and the notification each came once and are not
    // repeated.
    e.RunFrames(600, kDt);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(notifications, 1);
}

TEST_F(HouseAdsTest, SkipWorksOnlyAfterTheCountdown) {
    Warm();
    std::vector<bool> results;
    ads.ShowInterstitial("interstitial", [&](bool shown) { results.push_back(shown); });
    // One second into the three-second countdown, where both Skip and Close leave an interstitial
    // up.
    e.RunFrames(60, kDt);
    ads.Skip();
    ads.Close();
    EXPECT_NE(ads.showing(), nullptr) << "the skip control is not there yet";
    // With the 60 frames above this makes 180, the full countdown, so Skip now ends the ad at once
    // and still reports it as shown.
    e.RunFrames(120, kDt);
    ads.Skip();
    EXPECT_EQ(ads.showing(), nullptr);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(notifications, 1);
}

TEST_F(HouseAdsTest, ARewardedAdRewardsAfterItsCountdownAndNotBeforeClosing) {
    Warm();
    std::vector<bool> results;
    ASSERT_TRUE(ads.ShowRewarded("ReviveAd", [&](bool shown) { results.push_back(shown); }));
    EXPECT_EQ(ads.showing()->kind, AdKind::Rewarded);
    EXPECT_FALSE(ads.IsRewardedReady("ReviveAd")) << "one advertisement at a time";
    // The rewarded countdown is five seconds, 300 frames. One frame short there is no result yet;
    // the next frame gives the reward and closes the ad without a skip or a wait.
    e.RunFrames(299, kDt);
    EXPECT_TRUE(results.empty());
    e.Frame(kDt);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(ads.showing(), nullptr);

    ASSERT_TRUE(ads.ShowRewarded("double", [&](bool shown) { results.push_back(shown); }));
    e.RunFrames(60, kDt);
    // Unlike an interstitial, a rewarded ad can be closed during its countdown. It ended after 60
    // of 300 frames, so the callback gets false immediately.
    ads.Close();  // gave up: no reward
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_EQ(notifications, 0) << "only interstitials raise ad-shown-success";
}

TEST_F(HouseAdsTest, CountdownsRunOnRealTimeWhileTheGameIsStopped) {
    Warm();
    // Scaled time stands still from here, so the 300 frames can bring the reward only if the
    // service counts unscaled time.
    Time::SetTimeScale(0);
    bool rewarded = false;
    ads.ShowRewarded("ReviveAd", [&](bool shown) { rewarded = shown; });
    e.RunFrames(300, kDt);
    EXPECT_TRUE(rewarded);
}

TEST_F(HouseAdsTest, OneAdvertisementAtATimeAndTheCallbackMayAskForTheNext) {
    Warm();
    std::vector<std::string> order;
    // The service must clear the finished ad before it runs this callback, or the request made
    // inside would be refused as a second ad at a time.
    ASSERT_TRUE(ads.ShowInterstitial("interstitial", [&](bool) {
        order.push_back("interstitial done");
        EXPECT_TRUE(ads.ShowRewarded("ReviveAd", [&](bool) { order.push_back("rewarded done"); }));
    }));
    // Both requests come while the interstitial is up. They return false and their callbacks are
    // dropped, so "never" must not appear in the order.
    EXPECT_FALSE(ads.ShowRewarded("ReviveAd", [&](bool) { order.push_back("never"); }));
    EXPECT_FALSE(ads.ShowInterstitial("interstitial", [&](bool) { order.push_back("never"); }));
    // The interstitial takes 3 s and 2 s of waiting, the rewarded ad 5 s more: ten seconds in all,
    // with one to spare.
    e.RunFrames(60 * 11, kDt);
    EXPECT_EQ(order, (std::vector<std::string>{"interstitial done", "rewarded done"}));
}

TEST_F(HouseAdsTest, TheBannerShowsWhenAskedAndReadyButNotUnderAnAdvertisement) {
    // The request is remembered although nothing is ready, so the banner appears after the warm-up
    // without being asked for again.
    ads.ShowBanner();
    EXPECT_FALSE(ads.bannerVisible()) << "not ready yet";
    e.RunFrames(30, kDt);
    EXPECT_TRUE(ads.bannerVisible());
    EXPECT_EQ(ads.bannerPosition(), BannerPosition::BottomCenter);
    // A null callback is allowed, and the Close below must cope with it. The ad hides the banner
    // but keeps the request, so the banner returns by itself.
    ads.ShowRewarded("ReviveAd", nullptr);
    EXPECT_FALSE(ads.bannerVisible());
    ads.Close();
    EXPECT_TRUE(ads.bannerVisible());
    ads.HideBanner();
    EXPECT_FALSE(ads.bannerVisible());
}

TEST(NotificationTest, HandlersMayUnsubscribeThemselvesAndOthersWhileItIsRaised) {
    Notification n;
    std::vector<std::string> calls;
    // Both ids exist before the handlers are made and are captured by reference, because the first
    // handler uses b, which is assigned after it.
    Notification::Id a = 0, b = 0;
    a = n.Subscribe([&] {
        calls.push_back("a");
        n.Unsubscribe(a);
        n.Unsubscribe(b);
        n.Subscribe([&] { calls.push_back("late"); });
    });
    b = n.Subscribe([&] { calls.push_back("b"); });
    // The first handler removes b before its turn, so b is skipped within this same pass. The
    // handler added meanwhile waits for the next Raise.
    n.Raise();
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
    n.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "late"}));
    // A null handler is refused with id 0 and adds no listener, which leaves "late" as the one
    // counted below.
    EXPECT_EQ(n.Subscribe(nullptr), 0u);
    EXPECT_EQ(n.listenerCount(), 1u);
}

TEST(ScriptedAdvertisingTest, RecordsCallsAndPlaysTheScriptedOutcomes) {
    ScriptedAdvertising ads;
    int notified = 0;
    auto id = ads.SubscribeAdShownSuccess([&] { ++notified; });
    std::vector<std::string> results;
    // The returned callback outlives this call, so it copies label, a parameter, while results
    // lives in the test and is captured by reference.
    auto record = [&](const char* label) { return [&, label](bool shown) { results.push_back(label + std::string(shown ? " true" : " false")); }; };

    ads.ShowBanner();
    EXPECT_TRUE(ads.ShowInterstitial("interstitial", record("inter")));
    // Failed means the ad starts, so the call returns true, but its callback gets false.
    // Unavailable below means the call returns false and the callback is not run.
    ads.SetRewardedOutcome(ScriptedAdvertising::Outcome::Failed);
    EXPECT_TRUE(ads.ShowRewarded("ReviveAd", record("revive")));
    ads.SetInterstitialOutcome(ScriptedAdvertising::Outcome::Unavailable);
    EXPECT_FALSE(ads.ShowInterstitial("interstitial", record("never")));
    ads.HideBanner();

    using C = ScriptedAdvertising::Call;
    // Refused requests are recorded too, so the interstitial is listed twice though it was shown
    // once.
    EXPECT_EQ(ads.calls(), (std::vector<C>{{"ShowBanner", ""}, {"ShowInterstitial", "interstitial"},
                                          {"ShowRewarded", "ReviveAd"}, {"ShowInterstitial", "interstitial"},
                                          {"HideBanner", ""}}));
    EXPECT_EQ(results, (std::vector<std::string>{"inter true", "revive false"}));
    // The one notification is the completed interstitial's; neither the rewarded ad nor the
    // refused interstitial raises it.
    EXPECT_EQ(notified, 1);
    EXPECT_FALSE(ads.bannerVisible());
    ads.UnsubscribeAdShownSuccess(id);
    ads.RaiseAdShownSuccess();
    EXPECT_EQ(notified, 1);
}

TEST(ScriptedAdvertisingTest, DeferredCallbacksWaitForTheTest) {
    ScriptedAdvertising ads;
    // Deferred, a request is still accepted at once, but its callback is held until
    // CompletePending runs it and returns how many it ran.
    ads.SetDeferred(true);
    bool revived = false;
    EXPECT_TRUE(ads.ShowRewarded("ReviveAd", [&](bool shown) { revived = shown; }));
    EXPECT_FALSE(revived);
    EXPECT_EQ(ads.pending(), 1u);
    EXPECT_EQ(ads.CompletePending(), 1);
    EXPECT_TRUE(revived);
    ads.SetReady(false);
    EXPECT_FALSE(ads.ShowRewarded("ReviveAd", nullptr));
    EXPECT_FALSE(ads.IsRewardedReady("ReviveAd"));
}

}  // namespace
