// The first-level tutorial: the hand, the freeze two seconds into the flight, the touch that ends
// it for good, and the steps it reports.
#include "LevelUIFixture.h"

#include "flow/EventsSender.h"

namespace leveltest {
namespace {

class TutorialTest : public LevelUIFixture {
protected:
    void SetUp() override {
        LevelUIFixture::SetUp();
        options.tutorial = true;
    }
    std::vector<std::string> Steps() const {
        std::vector<std::string> out;
        for (const auto& ev : analytics->events())
            if (ev.name == "tutorial") out.push_back(Param(ev, "ad_type"));
        return out;
    }
    void Launch() {
        const engine::Vector2 at = ScreenPoint(Torso());
        engine::Input::InjectTap(at);
        Frames(2);
        panels.pushPanel->Push();
        ASSERT_TRUE(RunUntil([&] { return panels.ui->Pushed(); }, 10));
    }
};

TEST_F(TutorialTest, ATouchOnTheBodyHidesTheHandAndTheLaunchFreezesTheFlightUntilTheScreenIsTouched) {
    Open(1);
    Frames(20);
    ASSERT_NE(panels.ui->Tutorial(), nullptr);
    EXPECT_TRUE(panels.tutorialHand->activeSelf());
    Launch();
    EXPECT_FALSE(panels.tutorialHand->activeSelf());
    EXPECT_EQ(Steps(), (std::vector<std::string>{"01_tap", "02_push"}));
    // 2 s into the flight the game almost stops and the arrows show.
    const float pushed = engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return engine::Time::timeScale() < 0.01f; }, 5));
    EXPECT_NEAR(engine::Time::time() - pushed, 2, 0.05f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), game::Tutorial::kFrozenTimeScale);
    EXPECT_TRUE(panels.tutorialArrows->activeSelf());
    // It holds, even against a break slow motion that ramps at the same time.
    hub->PlaySlowMotion();
    const float frozenAt = engine::Time::time();
    Frames(120);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), game::Tutorial::kFrozenTimeScale);
    EXPECT_LT(engine::Time::time() - frozenAt, 0.01f);
    EXPECT_EQ(engine::PreferenceStore::GetInt("tutorial"), 0);
    // A touch anywhere, on the joystick's area too, ends it for good.
    engine::Input::InjectTap({270, 300});
    Frames(2);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(engine::PreferenceStore::GetInt("tutorial"), 1);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"01_tap", "02_push", "03_swipe"}));
    EXPECT_EQ(panels.ui->Tutorial(), nullptr);
    EXPECT_EQ(engine::Find("TutorialPanel"), nullptr);
    // Each step is written to the log too.
    EXPECT_TRUE(Logged("tutorial\nad_type: 03_swipe\n"));
}

TEST_F(TutorialTest, ACompletedTutorialIsGoneAndTheLevelFindsNone) {
    engine::PreferenceStore::SetInt("tutorial", 1);
    Open(1);
    Frames(2);
    EXPECT_EQ(panels.ui->Tutorial(), nullptr);
    EXPECT_EQ(engine::Find("TutorialPanel"), nullptr);
    Launch();
    Frames(180);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(Steps().empty());
}

TEST_F(TutorialTest, WithTheStartButtonTheHandNeverShowsAndOnlyThePushAndSwipeAreReported) {
    options.autoPush = true;
    Open(1);
    Frames(2);
    EXPECT_FALSE(panels.tutorialHand->activeSelf());
    Press(panels.startButton);
    panels.ui->OpenShop();
    panels.ui->CloseShop();
    EXPECT_FALSE(panels.tutorialHand->activeSelf());
    panels.pushPanel->Push();
    ASSERT_TRUE(RunUntil([&] { return engine::Time::timeScale() < 0.01f; }, 10));
    engine::Input::InjectTap({100, 100});
    Frames(2);
    EXPECT_EQ(Steps(), (std::vector<std::string>{"02_push", "03_swipe"}));
}

TEST_F(TutorialTest, LeavingTheLevelBeforeTheTouchDoesNotCompleteIt) {
    Open(1);
    Frames(20);
    Launch();
    ASSERT_TRUE(RunUntil([&] { return engine::Time::timeScale() < 0.01f; }, 5));
    panels.ui->RestartLevel();
    e->Frame(1.0f / 60);
    e->Frame(1.0f / 60);
    EXPECT_EQ(engine::Time::timeScale(), 1);  // the new level starts at normal speed
    EXPECT_EQ(engine::PreferenceStore::GetInt("tutorial"), 0);
    ASSERT_NE(panels.ui->Tutorial(), nullptr);
    EXPECT_TRUE(panels.tutorialHand->activeSelf());
}

TEST_F(TutorialTest, TheShopAndWeaponsPanelsHideAndBringBackTheHand) {
    Open(1);
    Frames(2);
    panels.ui->OpenWeapons();
    EXPECT_FALSE(panels.tutorialHand->activeSelf());
    panels.ui->CloseWeapons();
    EXPECT_TRUE(panels.tutorialHand->activeSelf());
    EXPECT_EQ(Steps(), (std::vector<std::string>{"01_tap"}));  // reported once, at the first change
}

}  // namespace
}  // namespace leveltest
