// The autoplay bot with coins to spend: it buys and wears a piece and buys and selects a launch
// tool, lists them under "bought", and the save file shows it through `ragfall save dump`.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace {

std::string Ragfall(const std::string& args) {
    std::string out;
    FILE* p = popen((std::string(RAGFALL_BINARY) + " " + args + " 2>/dev/null").c_str(), "r");
    if (!p) return out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    pclose(p);
    return out;
}

}  // namespace

TEST(ShopAutoplayTest, TheBotBuysAPieceAndAToolAndTheSaveDumpShowsThemOwnedWornAndSelected) {
    char pattern[] = "/tmp/ragfall-shopbot-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string save = dir + "/savedGames.gd";
    // A first run writes a fresh save; it gets coins and level 8 (tools 1 and 2 unlocked).
    Ragfall("--headless --seconds 0.5 --data-dir " + dir);
    json record = json::parse(Ragfall("save dump " + save));
    record["level"] = 8;
    record["money"] = 3000;
    {
        std::ofstream(dir + "/record.json") << record.dump();
    }
    Ragfall("save write " + dir + "/record.json " + save);

    std::istringstream lines(Ragfall("--headless --autoplay --levels 8 --seed 3 --data-dir " + dir));
    json scene;
    for (std::string line; std::getline(lines, line);)
        if (line.find("\"scene\"") != std::string::npos) scene = json::parse(line);
    ASSERT_TRUE(scene.contains("bought")) << scene.dump();
    int skin = -1, part = -1, tool = -1;
    for (const json& b : scene["bought"]) {
        if (b.contains("tool")) tool = b["tool"];
        else skin = b["skin"], part = b["part"];
    }
    ASSERT_GE(skin, 1) << scene.dump();
    ASSERT_GE(tool, 1) << scene.dump();

    const json saved = json::parse(Ragfall("save dump " + save));
    EXPECT_TRUE(saved["skins"][skin]["parts"][part].get<bool>());
    EXPECT_EQ(saved["selectedSkin"]["selectedParts"][part], skin);
    EXPECT_TRUE(saved["weapons"][tool].get<bool>());
    EXPECT_EQ(saved["selectedWeapon"], tool);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
