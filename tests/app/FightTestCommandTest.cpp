// The fight-test scene with a chosen weapon from the command line: a bad kind is refused with the
// valid names, a kind's whole fight is printed event by event and passes, and in the window the
// fight's key moments are pictured.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameRun.h"

#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using FightRun = support::GameRun;

// A fight-test run with a data directory of its own, removed afterwards.
FightRun Fight(const std::string& args, const std::string& environment = "") {
    char pattern[] = "/tmp/ragfall-fight-XXXXXX";
    const char* dir = mkdtemp(pattern);
    FightRun r = support::RunGame(args, dir ? dir : "", environment);
    if (dir) fs::remove_all(dir);
    return r;
}

std::vector<std::string> Events(const FightRun& r) {
    std::vector<std::string> out;
    for (const json& line : r.lines)
        if (line.is_object() && line.contains("event")) out.push_back(line["event"]);
    return out;
}

std::size_t FirstOf(const std::vector<std::string>& events, const std::string& name) {
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i] == name) return i;
    return events.size();
}

}  // namespace

TEST(FightTestCommand, ABadWeaponKindIsRefusedWithTheValidOnes) {
    struct Case {
        const char* args;
        std::vector<const char*> said;
    };
    const Case cases[] = {
        {"--headless --scene fight-test --weapon katana",
         {"unknown weapon 'katana'", "Saw", "Shotgun", "GrenadeLauncher", "Canister", "Katana", "ChainBall", "Nunchucks",
          "EnemyLimb"}},
        {"--headless --scene fight-test --weapon None", {"unknown weapon 'None'"}},
        {"--headless --scene looks-gallery --weapon Katana", {"--weapon needs --scene fight-test"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const FightRun r = Fight(c.args);
        EXPECT_EQ(r.status, 2);
        for (const char* text : c.said) EXPECT_NE(r.log.find(text), std::string::npos) << text << " in: " << r.log;
        EXPECT_TRUE(r.lines.empty());
    }
}

TEST(FightTestCommand, TheShotgunsWholeFightIsPrintedAndPasses) {
    const FightRun r = Fight("--headless --scene fight-test --weapon Shotgun");
    ASSERT_EQ(r.status, 0) << r.log;
    const std::vector<std::string> events = Events(r);
    // Each of these shows, in this order of first appearance.
    const std::vector<std::string> order = {"pickup", "approach", "hit", "shot", "cut", "explosion", "enemy_destroyed"};
    for (std::size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(FirstOf(events, order[i - 1]), FirstOf(events, order[i])) << order[i - 1] << " before " << order[i];
    EXPECT_LT(FirstOf(events, "weapon_removed"), events.size());
    std::size_t shots = 0;
    for (const std::string& e : events) shots += e == "shot";
    EXPECT_EQ(shots, 3u);
    EXPECT_EQ(r.lines.front()["weapon"], "Shotgun");
    // The last word on the time scale is 1.
    double scale = -1;
    for (const json& line : r.lines)
        if (line["event"] == "time_scale") scale = line["value"];
    EXPECT_DOUBLE_EQ(scale, 1);
}

TEST(FightTestCommand, InTheWindowTheFightsKeyMomentsArePictured) {
    const fs::path shots = fs::temp_directory_path() / ("ragfall-fight-shots-" + std::to_string(getpid()));
    fs::remove_all(shots);
    // The GL driver's own state is never freed: the leak check is left to the headless runs.
    const FightRun r = Fight("--scene fight-test --weapon Katana --screenshots '" + shots.string() + "'",
                        "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0");
    if (r.log.find("No display could be opened") != std::string::npos) GTEST_SKIP() << "no offscreen video driver";
    ASSERT_EQ(r.status, 0) << r.log;
    for (const char* name : {"pickup", "approach", "attack", "cut", "enemy_destroyed", "weapon_removed"}) {
        SCOPED_TRACE(name);
        const std::string file = (shots / (std::string(name) + ".png")).string();
        int w = 0, h = 0, channels = 0;
        unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 3);
        ASSERT_NE(data, nullptr) << "no picture " << file;
        EXPECT_EQ(w, 540);
        EXPECT_EQ(h, 960);
        // Not a blank frame: a grid of samples finds many colours.
        std::set<int> colours;
        for (int y = 0; y < h; y += 16)
            for (int x = 0; x < w; x += 16) {
                const unsigned char* c = data + (static_cast<std::size_t>(y) * w + x) * 3;
                colours.insert((c[0] >> 3) << 10 | (c[1] >> 3) << 5 | (c[2] >> 3));
            }
        EXPECT_GT(colours.size(), 30u);
        stbi_image_free(data);
    }
    fs::remove_all(shots);
}
