// The analytics events: names, parameters in table order, flushes, and the tutorial's log text.
#include <gtest/gtest.h>

#include "../rewards/RewardsTestSupport.h"
#include "flow/EventsSender.h"

using namespace game;
using engine::AnalyticsParams;

namespace {

// A store at `level` with `starts` level starts, in the scene of build index `buildIndex`.
struct Events {
    rewardstest::DataDir data;
    rewardstest::LogCapture log;
    std::shared_ptr<engine::ScriptedAnalytics> analytics = std::make_shared<engine::ScriptedAnalytics>();
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    // Analytics goes in before the scene is loaded, so that code run by the load already finds it.
    // The list needs buildIndex + 1 entries for the index to exist, and only the last gets a build
    // function: for 39 that is 40 entries with entry 39 filled.
    Events(int buildIndex, int level, int starts) {
        engine::Services::SetAnalytics(analytics);
        std::vector<engine::SceneEntry> list(static_cast<std::size_t>(buildIndex + 1));
        list[static_cast<std::size_t>(buildIndex)].build = [level, starts] {
            auto& store = engine::GameObject::Create("LoaderData").AddComponent<LoaderData>();
            store.SetLevel(level);
            store.SetStartCount(starts);
        };
        engine->SetBuildList(list);
        engine->LoadSceneNow(buildIndex);
    }
    // The engine goes first, while the analytics is still registered, so its teardown does not run
    // without one. Clearing the service keeps this analytics out of the next test.
    ~Events() {
        engine.reset();
        engine::Services::SetAnalytics(nullptr);
    }
};

}  // namespace

TEST(EventsSenderTest, TheTutorialStepIsReportedAndLoggedWithoutAFlush) {
    Events e(1, 1, 1);
    EventsSender::Tutorial("02_push");
    ASSERT_EQ(e.analytics->events().size(), 1u);
    EXPECT_EQ(e.analytics->events()[0].name, "tutorial");
    EXPECT_EQ(e.analytics->events()[0].params, (AnalyticsParams{{"ad_type", "02_push"}}));
    EXPECT_EQ(e.analytics->flushes(), 0);
    ASSERT_FALSE(e.log.lines.empty());
    // The log text has the event name on its first line, then the parameter as key, colon and
    // value, and ends with a newline.
    EXPECT_EQ(e.log.lines.back(), "tutorial\nad_type: 02_push\n");
}

TEST(EventsSenderTest, LevelEventsCarryTheTableParametersInOrderAndAreFlushed) {
    struct Case {
        int buildIndex, level, starts;
        bool win;
        int loop;
    };
    // The loop follows the level, not the scene: level 39 is still in loop 1, 40 is in loop 2 and
    // 87 in loop 3. Rows whose build index is unlike the level, such as 41 and 12, would catch the
    // two being mixed up.
    for (const Case& c : std::vector<Case>{{1, 1, 1, true, 1}, {39, 39, 50, false, 1}, {40, 40, 51, true, 2},
                                           {41, 12, 15, true, 1}, {7, 87, 120, false, 3}}) {
        Events e(c.buildIndex, c.level, c.starts);
        EventsSender::LevelStart();
        EventsSender::LevelFinish(c.win);
        const AnalyticsParams level{{"level_number", c.buildIndex}, {"level_loop", c.loop}, {"level_count", c.starts}};
        AnalyticsParams finish = level;
        // Added after the level parameters and expected last, since order counts in the
        // comparison.
        finish.Set("result", c.win ? "win" : "lose");
        ASSERT_EQ(e.analytics->events().size(), 2u);
        EXPECT_EQ(e.analytics->events()[0].name, "level_start");
        EXPECT_EQ(e.analytics->events()[0].params, level) << c.level;
        EXPECT_EQ(e.analytics->events()[1].name, "level_finish");
        EXPECT_EQ(e.analytics->events()[1].params, finish) << c.level;
        EXPECT_EQ(e.analytics->calls(), (std::vector<std::string>{"ReportEvent level_start", "Flush",
                                                                  "ReportEvent level_finish", "Flush"}));
        // The level events are reported without the log text of the tutorial.
        EXPECT_FALSE(e.log.Has("level_number: "));
    }
}
