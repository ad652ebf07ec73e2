// The designers' level tools: `levels report`, `levels picture` and `--level-file`, run as a user
// would run them, from the source tree.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <regex>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameRun.h"

#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;

using Outcome = support::GameRun;

// Runs `ragfall ARGS` in the source tree; the game's own runs get a fresh data directory, the level
// tools take none.
Outcome Ragfall(const std::string& args, const std::string& environment = "") {
    if (args.rfind("levels", 0) == 0) return support::RunGame(args, "", environment);
    char pattern[] = "/tmp/ragfall-levels-XXXXXX";
    const char* dir = mkdtemp(pattern);
    Outcome o = support::RunGame(args, dir ? dir : "", environment);
    if (dir) fs::remove_all(dir);
    return o;
}

// A file name in the temporary directory of this run alone: several checkouts may run the suites at once.
std::string TempFile(const std::string& name) {
    return fs::temp_directory_path() / ("ragfall-" + std::to_string(getpid()) + "-" + name);
}

TEST(LevelsCommand, RefusesBadInputWithTheFlagAndWhatIsExpected) {
    struct Case {
        std::string args, message;
    } cases[] = {
        {"levels", "usage: ragfall levels report"},
        {"levels report --seeds 0", "--seeds expects a whole number from 1 to 10000, got '0'"},
        {"levels report --seeds 1.5", "got '1.5'"},
        {"levels report --levels 41", "--levels expects a level or a range FIRST-LAST from 1 to 40, got '41'"},
        {"levels report --levels 5-3", "got '5-3'"},
        {"levels report --nope", "unknown option '--nope'"},
        {"levels picture 41 --out x.png", "expected a level from 1 to 40"},
        {"levels picture 3", "usage: ragfall levels picture N --out FILE.png"},
        {"--headless --level-file /nonexistent/level.json", "/nonexistent/level.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome o = Ragfall(c.args);
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.log.find(c.message), std::string::npos) << o.log;
    }
}

TEST(LevelsCommand, ReportPlaysEachSeedAndPrintsOneRowPerLevel) {
    const std::string csv = TempFile("levels-report.csv");
    Outcome o = Ragfall("levels report --seeds 2 --levels 1 --jobs 2 --csv '" + csv + "'");
    ASSERT_EQ(o.status, 0) << o.log;
    EXPECT_TRUE(std::regex_search(o.out, std::regex("\\n +1 +2/2 +100%"))) << o.out;
    std::ifstream rows(csv);
    std::string header, row;
    std::getline(rows, header);
    std::getline(rows, row);
    EXPECT_EQ(row.rfind("1,2,2,1,", 0), 0u) << row;
    fs::remove(csv);
    EXPECT_NE(o.log.find("levels report: 2 of 2 runs"), std::string::npos) << o.log;
}

TEST(LevelsCommand, AReportWhoseTableCannotBeWrittenSaysSoInItsStatus) {
    Outcome o = Ragfall("levels report --seeds 1 --levels 1 --csv /nonexistent/dir/report.csv");
    EXPECT_EQ(o.status, 3);
    EXPECT_NE(o.log.find("could not write /nonexistent/dir/report.csv"), std::string::npos) << o.log;
}

// Every level of the game, once, by the bot (about a second of CPU each). The sanitizer build's game
// is ten times slower and plays the levels of the autoplay tests already, so it leaves this one out.
TEST(LevelsCommand, EveryLevelIsWonByTheBot) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "played in the normal build";
#endif
    Outcome o = Ragfall("levels report --seeds 1 --levels 1-40");
    EXPECT_EQ(o.status, 0) << o.out;
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 41) << o.out;
}

TEST(LevelsCommand, LevelFileIsPlayedByTheLevelScene) {
    // Level 1 cut short: the finish 60 m below the launch instead of 567, so the fall takes seconds.
    std::ifstream in(RAGFALL_SOURCE_DIR "/assets/levels/level1.json");
    nlohmann::json level = nlohmann::json::parse(in);
    level["finish"]["height"] = 440;
    nlohmann::json course = nlohmann::json::array();
    for (const auto& piece : level["course"])
        if (piece["position"][1].get<float>() > 450) course.push_back(piece);
    level["course"] = course;
    const std::string file = TempFile("short-level.json");
    std::ofstream(file) << level.dump();

    auto firstLine = [](const Outcome& o) { return nlohmann::json::parse(o.out.substr(0, o.out.find('\n'))); };
    Outcome own = Ragfall("--headless --autoplay --levels 1 --seed 2");
    Outcome o = Ragfall("--headless --autoplay --levels 1 --seed 2 --level-file '" + file + "'");
    ASSERT_EQ(o.status, 0) << o.log;
    nlohmann::json line = firstLine(o);
    EXPECT_EQ(line["scene"], "Level 1");
    EXPECT_EQ(line["outcome"], "win");
    // Launch, cannon and dance take the same time in both; only the fall is shorter.
    EXPECT_LT(line["seconds"].get<double>(), firstLine(own)["seconds"].get<double>() - 10) << line.dump();
    fs::remove(file);
}

TEST(LevelsCommand, PictureShowsTheCourseFromTheSideAndFromAbove) {
    const std::string png = TempFile("level-picture.png");
    // Level 31 is a tall one whose far storeys hide while the camera is away: the picture shows them all.
    // The GL driver keeps a little state it never frees: the sanitizer's leak check leaves it alone.
    Outcome o = Ragfall("levels picture 31 --out '" + png + "'",
                        "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0");
    ASSERT_EQ(o.status, 0) << o.log;
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 1800);
    EXPECT_EQ(h, 1500);
    auto at = [&](int x, int y) { return pixels + (static_cast<std::size_t>(y) * w + x) * 4; };
    // Not a blank sky: every column of the side view holds pieces drawn darker than the sky behind
    // them, the lowest storeys too.
    for (int column = 0; column < 5; ++column) {
        int dark = 0;
        for (int y = 0; y < h; ++y)
            for (int x = column * 300 + 4; x < column * 300 + 296; ++x)
                if (at(x, y)[0] + at(x, y)[1] + at(x, y)[2] < 300) ++dark;
        EXPECT_GT(dark, 200) << "column " << column;
    }
    // The top view shows the finish floor and the course over it, not one colour.
    const unsigned char* corner = at(1504, 2);
    int drawn = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 1504; x < 1796; ++x)
            if (std::abs(at(x, y)[0] - corner[0]) + std::abs(at(x, y)[1] - corner[1]) + std::abs(at(x, y)[2] - corner[2]) > 30)
                ++drawn;
    EXPECT_GT(drawn, 20000);
    stbi_image_free(pixels);
    fs::remove(png);
}

}  // namespace
