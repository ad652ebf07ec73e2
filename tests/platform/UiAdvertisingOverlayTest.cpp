// The house-advertisement overlay: banner, full-screen advertisement with countdown, skip and close
// pressed like a player would, presses under it kept from the game.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/services/HouseAdvertising.h"
#include "platform/services/Services.h"
#include "platform/ui/AdvertisingOverlay.h"
#include "platform/ui/Font.h"

using namespace engine;

namespace {

// Tests here request advertisements straight from the service and then read what the overlay
// shows, so nothing in the game has to trigger them. The service runs on engine time, which is why
// each expectation follows a frame or a stretch of simulated seconds.
class UiAdvertisingOverlayTest : public ::testing::Test {
protected:
    UiAdvertisingOverlayTest() {
        // Short times keep the tests quick but distinct. The warm-up of 0.1 s is over after
        // Seconds(0.2f), and the interstitial's 1 s countdown is over after Seconds(1.1f).
        HouseAdTimes t;
        t.warmUp = 0.1f;
        t.interstitial = 1;
        t.interstitialLinger = 5;
        t.rewarded = 2;
        ads = std::make_shared<HouseAdvertising>(t);
        Services::SetAdvertising(ads);
        overlay = &AdvertisingOverlay::Create();
        ads->IsReady();  // starts the service clock, as the start scene does by waiting for it
    }
    // The registration is global and would outlive the test, so it is cleared before the members,
    // engine included, are destroyed.
    ~UiAdvertisingOverlayTest() override { Services::SetAdvertising(nullptr); }
    void Tap(Button& b) {
        Input::InjectTap(b.GetComponent<RectTransform>()->screenCenter());
        e.RunFrames(3);
    }
    // The condition never holds, so the run ends only when the time limit is reached.
    void Seconds(float s) { e.RunUntil([] { return false; }, s); }

    // Declared first so that the engine already exists when the constructor body creates the
    // overlay.
    Engine e;
    std::shared_ptr<HouseAdvertising> ads;
    AdvertisingOverlay* overlay = nullptr;
};

TEST_F(UiAdvertisingOverlayTest, TheBannerShowsOnceReadyAndWhileWanted) {
    ads->ShowBanner();
    e.Frame(1 / 60.f);
    EXPECT_FALSE(overlay->bannerShown());  // still warming up
    Seconds(0.2f);
    EXPECT_TRUE(overlay->bannerShown());
    ads->HideBanner();
    e.Frame(1 / 60.f);
    EXPECT_FALSE(overlay->bannerShown());
}

TEST_F(UiAdvertisingOverlayTest, AnInterstitialCoversTheGameUntilSkipped) {
    Seconds(0.2f);
    int calls = 0;
    bool shown = false;
    // The callback counts as well as stores, so a second report for the same advertisement would
    // fail the test.
    ASSERT_TRUE(ads->ShowInterstitial("interstitial", [&](bool s) { ++calls, shown = s; }));
    e.Frame(1 / 60.f);
    EXPECT_TRUE(overlay->fullScreenShown());
    EXPECT_FALSE(overlay->skipButton()->gameObject().activeInHierarchy());  // during the countdown
    Input::InjectPointerDown({100, 500});
    e.Frame(1 / 60.f);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));  // the advertisement takes it
    Input::InjectPointerUp({100, 500});
    Seconds(1.1f);
    ASSERT_TRUE(overlay->skipButton()->gameObject().activeInHierarchy());
    Tap(*overlay->skipButton());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(overlay->fullScreenShown());
}

TEST_F(UiAdvertisingOverlayTest, ClosingARewardedAdvertisementEarlyEarnsNothing) {
    Seconds(0.2f);
    int calls = 0;
    // Starts as true, so the false expected below can only come from the callback.
    bool shown = true;
    ASSERT_TRUE(ads->ShowRewarded("ReviveAd", [&](bool s) { ++calls, shown = s; }));
    e.Frame(1 / 60.f);
    ASSERT_TRUE(overlay->closeButton()->gameObject().activeInHierarchy());
    // Only a few frames of the 2 s rewarded time have passed, so this close comes too early to
    // earn the reward.
    Tap(*overlay->closeButton());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(overlay->fullScreenShown());
}

TEST_F(UiAdvertisingOverlayTest, ItsSymbolsAreInTheFont) {
    auto font = Font::Default(true);
    ASSERT_NE(font, nullptr);
    for (char32_t c : {U'\u2022', U'\u25B6', U'\u2715'}) EXPECT_TRUE(font->HasGlyph(c)) << static_cast<int>(c);
}

}  // namespace
