// The game program played by its autoplay bot: a fresh player's run through levels 1 to 4 and the
// bonus level, what it leaves in the save file, its repeatability, its command line, and the window
// run's pictures.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/panels/ShopPanels.h"
#include "platform/storage/Paths.h"
#include "save/SaveLoad.h"
#include "support/GameRun.h"
#include "shop/SkinCatalogue.h"

#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A run of the game with a data directory of its own, kept for the checks of the save file.
struct Result : support::GameRun {
    std::string dataDir;
};

std::string TempDir(const char* what) {
    std::string pattern = std::string("/tmp/ragfall-") + what + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* dir = mkdtemp(buffer.data());
    return dir ? dir : "";
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Runs the game from the source tree (where it finds its level files) with `args`.
Result RunGame(const std::string& args, const std::string& environment = "") {
    Result r;
    r.dataDir = TempDir("autoplay");
    static_cast<support::GameRun&>(r) = support::RunGame(args, r.dataDir, environment);
    return r;
}

const json* Closing(const Result& r) {
    return !r.lines.empty() && r.lines.back().is_object() && r.lines.back().contains("closing") ? &r.lines.back() : nullptr;
}

std::vector<json> SceneLines(const Result& r) {
    std::vector<json> out;
    for (const json& line : r.lines)
        if (line.is_object() && !line.contains("closing")) out.push_back(line);
    return out;
}

// ---------------------------------------------------------------- a fresh player's run

TEST(Autoplay, FreshPlayerWinsLevelsOneToFourWithTheBonusLevelAndTheSaveShowsIt) {
    const Result run = RunGame("--headless --autoplay --levels 1-4 --seed 5");
    SCOPED_TRACE(run.log.substr(run.log.size() > 3000 ? run.log.size() - 3000 : 0));
    ASSERT_EQ(run.status, 0);
    const json* closing = Closing(run);
    ASSERT_NE(closing, nullptr) << "no closing line";
    EXPECT_EQ((*closing)["result"], "won");
    EXPECT_EQ((*closing)["levels"], "1-4");

    // Every scene line is well formed; a lost attempt may come before a win, nothing else.
    const std::vector<json> scenes = SceneLines(run);
    std::vector<json> wins;
    long sumCoins = 0;
    for (const json& line : scenes) {
        ASSERT_TRUE(line.is_object());
        for (const char* key : {"scene", "level_before", "level_after", "breaks", "MultiplyCircle", "Multiply", "coins",
                                "coins_picked", "enemies", "weapon", "seconds", "frames", "outcome"})
            EXPECT_TRUE(line.contains(key)) << key << " missing in " << line.dump();
        const std::string outcome = line["outcome"];
        EXPECT_TRUE(outcome == "win" || outcome == "lose") << line.dump();
        EXPECT_GE(line["breaks"].get<int>(), 0);
        EXPECT_LE(line["breaks"].get<int>(), 15);
        EXPECT_GT(line["seconds"].get<double>(), 0);
        if (outcome == "win") wins.push_back(line);
        sumCoins += line["coins"].get<long>();
        // What the bot spent in the shop and on tools.
        for (const json& b : line["bought"])
            sumCoins -= b.contains("tool") ? content::LaunchToolPrice(b["tool"]) : game::CataloguePrice(b["skin"], b["part"]);
    }

    // The road: levels 1, 2, 3, the free bonus level taken at the end of the first group (the level
    // stays 3), then level 4; each win moves the level on except the one that took the bonus.
    struct Step {
        const char* scene;
        int before, after;
    };
    const Step road[] = {{"Level 1", 1, 2}, {"Level 2", 2, 3}, {"Level 3", 3, 3}, {"Bonus 1", 3, 4}, {"Level 4", 4, 5}};
    ASSERT_EQ(wins.size(), std::size(road));
    for (std::size_t i = 0; i < wins.size(); ++i) {
        SCOPED_TRACE(wins[i].dump());
        EXPECT_EQ(wins[i]["scene"], road[i].scene);
        EXPECT_EQ(wins[i]["level_before"], road[i].before);
        EXPECT_EQ(wins[i]["level_after"], road[i].after);
        const int ring = wins[i]["MultiplyCircle"], square = wins[i]["Multiply"];
        EXPECT_TRUE(ring >= 1 && ring <= 3);
        EXPECT_GE(square, 1);
    }
    // The fights: the enemies of levels 2 and 3 knocked off at the launch; level 4's pickups and
    // spawners give the player a weapon that goes for an enemy.
    EXPECT_GE(wins[1]["enemies"]["knocked_off"].get<int>(), 1);
    EXPECT_GE(wins[2]["enemies"]["knocked_off"].get<int>(), 2);
    EXPECT_TRUE(wins[0]["weapon"].is_null());
    EXPECT_GE(wins[4]["enemies"]["knocked_off"].get<int>(), 3);
    EXPECT_GE(wins[4]["enemies"]["attacked"].get<int>(), 1);
    EXPECT_EQ(wins[4]["weapon"], "Katana");
    const json& bonus = wins[3];
    ASSERT_TRUE(bonus.contains("pieces"));
    ASSERT_FALSE(bonus["pieces"].empty()) << "the bonus level collected no piece";

    // The save file, read with the save tools.
    engine::Paths::SetPersistentDataPath(run.dataDir);
    game::SaveLoad::SavedGame.reset();
    ASSERT_TRUE(game::SaveLoad::Load());
    const game::GameData& saved = *game::SaveLoad::SavedGame;
    EXPECT_EQ(saved.level, 5);
    EXPECT_EQ(saved.money, (*closing)["money"].get<int>());
    EXPECT_EQ(saved.money, sumCoins) << "the coins paid out, less those spent, are the coins in the save";
    EXPECT_TRUE(saved.freeBonusTaken);
    std::set<int> bodyParts;
    for (const json& piece : bonus["pieces"]) {
        const int skin = piece[0], part = piece[1];
        SCOPED_TRACE("piece " + std::to_string(skin) + ":" + std::to_string(part));
        EXPECT_GE(skin, 1) << "the starting skin is never a bonus";
        EXPECT_TRUE(bodyParts.insert(part).second) << "one piece per body part";
        ASSERT_TRUE(saved.skins.Contains(skin));
        ASSERT_TRUE(saved.skins[skin].parts.Contains(part));
        EXPECT_TRUE(saved.skins[skin].parts[part]) << "the picked-up piece is owned for good";
        ASSERT_TRUE(saved.selectedSkin.selectedParts.Contains(part));
        EXPECT_EQ(saved.selectedSkin.selectedParts[part], skin) << "and worn";
    }
    game::SaveLoad::SavedGame.reset();
    fs::remove_all(run.dataDir);
}

// ---------------------------------------------------------------- repeatability

TEST(Autoplay, SameSeedGivesTheSameLines) {
    const Result a = RunGame("--headless --autoplay --levels 1-2 --seed 8");
    const Result b = RunGame("--headless --autoplay --levels 1-2 --seed 8");
    ASSERT_EQ(a.status, 0) << a.log;
    ASSERT_GE(a.text.size(), 3u);
    EXPECT_EQ(a.text, b.text);
    fs::remove_all(a.dataDir);
    fs::remove_all(b.dataDir);
}

// ---------------------------------------------------------------- the command line

TEST(Autoplay, BadCommandLinesAreRefusedWithAMessage) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"--headless --autoplay --levels 4-1", "--levels expects a level or a range FIRST-LAST"},
        {"--headless --autoplay --levels 0-3", "--levels expects a level or a range FIRST-LAST"},
        {"--headless --autoplay --levels two", "--levels expects a level or a range FIRST-LAST"},
        {"--headless --autoplay --levels", "got '--data-dir'"},  // an option is no range
        {"--headless --screenshots /tmp/nowhere", "--screenshots needs --autoplay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = RunGame(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.log.find(c.message), std::string::npos) << r.log;
        EXPECT_TRUE(r.lines.empty()) << "no run summary for a refused command line";
        fs::remove_all(r.dataDir);
    }
}

// A seed whose run once never ended (revived on the finish floor of level 3): every level is won.
// scripts/soak.sh plays hundreds of seeds; this one keeps CI honest at a few seconds (some tens of
// seconds in the sanitizer build).
TEST(Autoplay, ASeedThatOnceNeverEndedWinsEveryLevel) {
    for (int seed : {13}) {
        SCOPED_TRACE(seed);
        const Result r = RunGame("--headless --autoplay --levels 1-3 --seed " + std::to_string(seed));
        const json* closing = Closing(r);
        ASSERT_NE(closing, nullptr) << r.log.substr(r.log.size() > 2000 ? r.log.size() - 2000 : 0);
        EXPECT_EQ((*closing)["result"], "won") << (*closing).dump();
        EXPECT_EQ(r.status, 0);
        fs::remove_all(r.dataDir);
    }
}

// A level that is never reached within the time given ends the run with a failure and says why.
TEST(Autoplay, RunCutShortFailsWithAClosingLine) {
    const Result r = RunGame("--headless --autoplay --levels 1-1 --seed 2 --seconds 20");
    EXPECT_EQ(r.status, 1);
    const json* closing = Closing(r);
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ((*closing)["result"], "failed");
    const std::vector<json> scenes = SceneLines(r);
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]["outcome"], "unfinished");
    EXPECT_EQ(scenes[0]["level_after"], 1);
    fs::remove_all(r.dataDir);
}

// ---------------------------------------------------------------- the window run's pictures

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int yFromBottom) const {
        return &rgb[(static_cast<std::size_t>(height - 1 - yFromBottom) * width + x) * 3];
    }
};

bool LoadPicture(const std::string& path, Picture& p) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
    if (!data) return false;
    p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
    return true;
}

// Shades of the picture (4 bits a channel) and the spread of its brightness.
void Variety(const Picture& p, int& shades, double& spread) {
    std::set<int> seen;
    double sum = 0, squares = 0;
    const std::size_t n = p.rgb.size() / 3;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char* c = &p.rgb[i * 3];
        seen.insert((c[0] >> 4) << 8 | (c[1] >> 4) << 4 | (c[2] >> 4));
        const double l = (0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]) / 255.0;
        sum += l;
        squares += l * l;
    }
    shades = static_cast<int>(seen.size());
    const double mean = sum / static_cast<double>(n);
    spread = std::sqrt(std::max(0.0, squares / static_cast<double>(n) - mean * mean));
}

// The share of the rectangle (bottom-left origin, pixels; its edges left out) drawn in `color`.
double ShareInColor(const Picture& p, const json& rect, const json& color) {
    const int x0 = static_cast<int>(std::ceil(rect[0].get<double>())) + 2;
    const int y0 = static_cast<int>(std::ceil(rect[1].get<double>())) + 2;
    const int x1 = std::min(p.width, static_cast<int>(rect[0].get<double>() + rect[2].get<double>()) - 2);
    const int y1 = std::min(p.height, static_cast<int>(rect[1].get<double>() + rect[3].get<double>()) - 2);
    long inside = 0, matching = 0;
    for (int y = std::max(0, y0); y < y1; ++y)
        for (int x = std::max(0, x0); x < x1; ++x) {
            const unsigned char* c = p.At(x, y);
            ++inside;
            bool close = true;
            for (int k = 0; k < 3; ++k) close = close && std::fabs(c[k] / 255.0 - color[k].get<double>()) <= 0.12;
            matching += close;
        }
    return inside ? static_cast<double>(matching) / static_cast<double>(inside) : 0;
}

TEST(AutoplayPictures, WindowRunPicturesEachMomentWithItsPanelInPlace) {
    const std::string shots = TempDir("pictures");
    // Under the sanitizer build, the GL driver's own state is never freed: the window run's leak
    // check is left to the headless runs, which go through the same game code.
    const Result run = RunGame("--autoplay --levels 1-1 --seed 4 --screenshots " + Quote(shots),
                               "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                               "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0");
    if (run.log.find("No display could be opened") != std::string::npos)
        GTEST_SKIP() << "no offscreen video driver here: " << run.log.substr(0, 400);
    ASSERT_EQ(run.status, 0) << run.log.substr(run.log.size() > 3000 ? run.log.size() - 3000 : 0);

    std::ifstream listFile(shots + "/pictures.json");
    ASSERT_TRUE(listFile) << "no pictures.json";
    const json list = json::parse(listFile);
    std::map<std::string, json> byName;
    for (const json& entry : list) byName[entry["name"]] = entry;
    std::map<std::string, Picture> pictures;
    for (const char* name : {"launch", "shop", "flight", "cannon", "finish"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(byName.count(name)) << "no entry for the picture";
        const json& entry = byName[name];
        Picture& p = pictures[name];
        ASSERT_TRUE(LoadPicture(shots + "/" + entry["file"].get<std::string>(), p));
        EXPECT_EQ(p.width, 540);
        EXPECT_EQ(p.height, 960);
        int shades = 0;
        double spread = 0;
        Variety(p, shades, spread);
        EXPECT_GT(shades, 40) << "a blank or flat picture";
        EXPECT_GT(spread, 0.04) << "a blank or flat picture";
        // The panel's marking element shows where the bot found it, in its own colour.
        const double share = ShareInColor(p, entry["rect"], entry["color"]);
        EXPECT_GE(share, 0.3) << entry["element"] << " is not drawn where it should be";
    }
    // The check tells panels apart: the shop's page is not over the launch screen, nor the launch
    // screen's shop button over the finish panel.
    EXPECT_LT(ShareInColor(pictures["launch"], byName["shop"]["rect"], byName["shop"]["color"]), 0.3);
    EXPECT_LT(ShareInColor(pictures["finish"], byName["launch"]["rect"], byName["launch"]["color"]), 0.3);
    fs::remove_all(shots);
    fs::remove_all(run.dataDir);
}

}  // namespace
