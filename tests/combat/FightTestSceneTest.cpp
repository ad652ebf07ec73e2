// The fight-test developer scene with a weapon kind that has a cut-scene: every event once, in
// order, and a passing verdict; without any weapon kind the run fails.
#include "CombatTestSupport.h"
#include "content/SceneBuilders.h"
#include "content/weapons/FightTestScene.h"
#include "content/weapons/WeaponTemplates.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"

#include <nlohmann/json.hpp>

namespace {

using combattest::TestBlade;
using Weapons = game::WeaponEquipper::Weapons;

struct FightRun {
    std::vector<nlohmann::json> lines;
    int exitCode = -1;
};

FightRun RunFightTest(bool withWeapon) {
    FightRun run;
    TestBlade::Reset();
    engine::Application::Reset();
    chartest::Level level(false);
    content::SetFightTestOutput([&](const std::string& line) { run.lines.push_back(nlohmann::json::parse(line)); });
    level.engine->SetBuildList(content::MakeBuildList());
    level.engine->LoadSceneNow(engine::SceneManager::BuildIndexOf("fight-test"));
    // The test kind stands in for the katana, the kind the scene's pickup hands out; without it
    // no kind has a weapon.
    for (int k = 1; !withWeapon && k < game::WeaponEquipper::kWeaponKinds; ++k)
        content::WeaponPrefabs()->Set(static_cast<Weapons>(k), nullptr);
    if (withWeapon) {
        engine::GameObject& templ = engine::Engine::Current().CreateTemplate("TestBlade");
        auto& blade = templ.AddComponent<TestBlade>();
        blade._weaponType = Weapons::Katana;
        content::WeaponPrefabs()->Set(Weapons::Katana, &blade);
    }
    EXPECT_TRUE(engine::Application::EndsItself());
    level.RunUntil([] { return engine::Application::QuitRequested(); }, 40);
    run.exitCode = engine::Application::QuitRequested() ? engine::Application::ExitCode() : -1;
    content::SetFightTestOutput(nullptr);
    engine::Application::Reset();
    return run;
}

TEST(FightTestSceneTest, ThePlayerPicksUpTheWeaponAttacksTheEnemyAndTheTimeScaleEndsAtOne) {
    FightRun run = RunFightTest(true);
    EXPECT_EQ(run.exitCode, 0);
    std::vector<std::string> order;
    double last = -1;
    for (const auto& line : run.lines) {
        ASSERT_TRUE(line.contains("event") && line.contains("t")) << line.dump();
        EXPECT_GE(line["t"].get<double>(), last) << line.dump();
        last = line["t"].get<double>();
        if (line["event"] != "time_scale") order.push_back(line["event"]);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"pickup", "target", "approach", "hit", "enemy_removed"}));
    EXPECT_EQ(run.lines.front()["weapon"], "Katana");
    ASSERT_EQ(TestBlade::hits, 1);
    // The attack's 0.7 shows, and the last word on the time scale is 1.
    bool slowed = false;
    double finalScale = 1;
    for (const auto& line : run.lines)
        if (line["event"] == "time_scale") {
            slowed = slowed || std::abs(line["value"].get<double>() - 0.7) < 1e-6;
            finalScale = line["value"].get<double>();
        }
    EXPECT_TRUE(slowed);
    EXPECT_DOUBLE_EQ(finalScale, 1);
}

TEST(FightTestSceneTest, WithoutAWeaponForThePickupTheRunFails) {
    FightRun run = RunFightTest(false);
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_EQ(run.lines.front()["event"], "pickup");
    EXPECT_EQ(run.lines.front()["refused"], true);
}

}  // namespace
