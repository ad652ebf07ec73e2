// The objects-test developer scene, run as a player would run it: every object acts, each effect
// is one JSON line with its name and game time, and the run says so with exit status 0.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <sstream>

#include "support/Files.h"
#include "support/TempDataDir.h"

namespace {

TEST(ObjectsTestSceneTest, EveryObjectActsAndTheRunEndsWithSuccess) {
    support::TempDataDir data;
    const support::ShellRun run = support::Shell("'" RAGFALL_BINARY "' --headless --scene objects-test --seed 3 --data-dir '" +
                                                 data.path + "' 2>/dev/null");
    EXPECT_EQ(run.status, 0) << run.out;
    std::set<std::string> events, kinds;
    std::istringstream lines(run.out);
    float last = 0;
    for (std::string line; std::getline(lines, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(j.is_object()) << line;
        events.insert(j.at("event").get<std::string>());
        const float t = j.at("t").get<float>();
        EXPECT_GE(t, last) << line;
        last = t;
        if (j["event"] == "laser") kinds.insert(j.at("kind").get<std::string>());
        if (j["event"] == "clones") {
            EXPECT_EQ(j.at("count"), 2) << line;
        }
    }
    EXPECT_EQ(events, (std::set<std::string>{"laser", "fan_lift", "coin", "parachute", "joystick_off", "clones", "hidden"}));
    EXPECT_EQ(kinds, (std::set<std::string>{"break", "cut", "burn", "electrocute"}));
}

}  // namespace
