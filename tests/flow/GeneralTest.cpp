// The level hub: the level loader across the 40 scenes, the break slow motion and the haptic throttle.
#include <gtest/gtest.h>

#include <filesystem>

#include "flow/General.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/services/ScriptedHaptics.h"
#include "platform/services/Services.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PreferenceStore.h"
#include "save/LoaderData.h"
#include "support/LogCapture.h"
#include "support/TempDataDir.h"

using namespace game;
using engine::Time;

namespace {

class GeneralTest : public ::testing::Test {
protected:
    void SetUp() override {
        haptics = std::make_shared<engine::ScriptedHaptics>();
        engine::Services::SetHaptics(haptics);
    }
    void TearDown() override {
        engine::Services::Shutdown();
    }
    General& MakeHub() {
        engine::GameObject::Create("LoaderData").AddComponent<LoaderData>();
        return engine::GameObject::Create("General").AddComponent<General>();
    }

    support::TempDataDir data;
    support::LogCapture capture;
    engine::Engine engine;
    std::shared_ptr<engine::ScriptedHaptics> haptics;
};

}  // namespace

TEST(LevelLoaderTest, LevelsPlayInOrderThenTheDrawnScene) {
    struct Case { int level, selected, scene; };
    for (Case c : {Case{1, 1, 1}, Case{2, 1, 2}, Case{40, 1, 40}, Case{41, 17, 17}, Case{77, 39, 39},
                   // A damaged save never sends the player back to the start scene.
                   Case{0, 1, 40}, Case{-3, 1, 37}, Case{41, 0, 1}, Case{45, 41, 5}}) {
        auto quiet = engine::Log::SetSink([](const std::string&) {});
        EXPECT_EQ(General::SceneForLevel(c.level, c.selected), c.scene) << c.level << " / " << c.selected;
        engine::Log::SetSink(quiet);
    }
}

TEST_F(GeneralTest, LoadLevelLoadsTheSceneOfTheStoredLevel) {
    std::vector<engine::SceneEntry> list;
    for (int i = 0; i <= 41; ++i) list.push_back({i == 41 ? "Bonus 1" : "Scene " + std::to_string(i), [this] { MakeHub(); }});
    engine.SetBuildList(list);
    engine.LoadSceneNow(0);
    LoaderData::Instance->SetLevel(41);
    LoaderData::Instance->SetSelectedLevel(23);
    General::LoadLevel();
    engine.Frame(1 / 60.f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 23);
}

TEST_F(GeneralTest, SlowMotionRampsDownHoldsForOneRealSecondAndRampsBack) {
    General& hub = MakeHub();
    engine.Frame(1 / 60.f);
    hub.PlaySlowMotion();
    hub.PlaySlowMotion();  // a second break during the slow motion starts nothing new
    EXPECT_TRUE(hub.IsSlowMotionRunning());

    // Ramp down: 0.4 s of game time from 1 to 0.4.
    float gameStart = Time::time(), realStart = Time::realtimeSinceStartup();
    engine.RunUntil([] { return Time::timeScale() <= 0.4f + 1e-4f; }, 5);
    EXPECT_NEAR(Time::time() - gameStart, 0.4f, 0.05f);
    // Hold: one real second at 0.4.
    realStart = Time::realtimeSinceStartup();
    engine.RunUntil([] { return Time::timeScale() > 0.4f + 1e-4f; }, 5);
    EXPECT_NEAR(Time::realtimeSinceStartup() - realStart, 1.0f, 0.05f);
    // Ramp up over 0.4 s of game time, then exactly 1 and free for the next break.
    gameStart = Time::time();
    engine.RunUntil([&] { return !hub.IsSlowMotionRunning(); }, 5);
    EXPECT_NEAR(Time::time() - gameStart, 0.4f, 0.05f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    hub.PlaySlowMotion();
    EXPECT_TRUE(hub.IsSlowMotionRunning());
}

TEST_F(GeneralTest, TheLevelStartsAtNormalSpeed) {
    engine.SetTimeScale(0.3f);
    MakeHub();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(General::Instance.get(), engine.FindObjectOfType<General>());
}

TEST_F(GeneralTest, HapticPulsesAreThrottledInGameTime) {
    General& hub = MakeHub();
    engine.Frame(1 / 60.f);
    hub.PlayVibration();  // the first pulse of a level is never throttled
    EXPECT_EQ(haptics->successes(), 1);
    engine.RunFrames(18);  // 0.3 s
    hub.PlayVibration();
    EXPECT_EQ(haptics->successes(), 1);
    engine.RunFrames(13);
    hub.PlayVibration();
    EXPECT_EQ(haptics->successes(), 2);

    // At time scale 0.4 the 0.5 s interval lasts 1.25 real seconds.
    engine.SetTimeScale(0.4f);
    engine.RunFrames(72);  // 1.2 real seconds
    hub.PlayVibration();
    EXPECT_EQ(haptics->successes(), 2);
    engine.RunFrames(4);
    hub.PlayVibration();
    EXPECT_EQ(haptics->successes(), 3);

    float last = hub.LastVibrationTime();
    hub.TurnVibrationOff();
    engine.RunFrames(120);
    hub.PlayVibration();
    EXPECT_EQ(haptics->successes(), 3);
    EXPECT_EQ(hub.LastVibrationTime(), last);
}
