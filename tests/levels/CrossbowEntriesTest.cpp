// Crossbow entries of a level file and what they build; the weapon levels' layouts.
#include <set>

#include "LevelTestSupport.h"

#include "combat/Crossbow.h"

namespace {

using content::CombatKind;
using content::LevelFile;
using engine::Vector3;
using leveltest::Refusal;
using leveltest::Replace;

// The first entry writes out all its keys and the second leaves out euler, rateOfFire and speed to
// bring in their defaults. The refusal cases replace exact pieces of this text, so its spelling
// and spacing must stay in step with them, and the order of entries sets the course[0] and
// course[1] of the messages.
const char* kCrossbows = R"({
  "GameSettings": { "AutoPush": true },
  "launch": { "position": [0, 100, -4] },
  "finish": { "height": -20 },
  "spawnPoints": { "player": [0, 100, -4] },
  "course": [
    { "prefab": "Crossbow", "position": [-5, 60, 0], "euler": [0, 90, 0], "rateOfFire": 2, "speed": 8 },
    { "prefab": "Crossbow", "position": [5, 40, 0] }
  ]
})";

TEST(CrossbowEntriesTest, EntriesReadWithTheirDefaultsAndRefusalsNameWhatWasExpected) {
    LevelFile file;
    std::string error;
    ASSERT_TRUE(content::ParseLevelFile(kCrossbows, "levels/test.json", file, &error)) << error;
    // The size is asserted, not just expected, because the lines below index both entries.
    ASSERT_EQ(file.combat.size(), 2u);
    EXPECT_EQ(file.combat[0].kind, CombatKind::Crossbow);
    EXPECT_EQ(file.combat[0].euler, Vector3(0, 90, 0));
    EXPECT_FLOAT_EQ(file.combat[0].rateOfFire, 2);
    EXPECT_FLOAT_EQ(file.combat[0].speed, 8);
    // The second entry names neither value, so these are the defaults: 1.5 shots a second and a
    // speed of 5.
    EXPECT_FLOAT_EQ(file.combat[1].rateOfFire, 1.5f);
    EXPECT_FLOAT_EQ(file.combat[1].speed, 5);

    const std::string valid = kCrossbows;
    // A case makes one change to a text known to parse, so its refusal has a single cause. They
    // cover a number outside its range, a value of the wrong type, an unknown key and a missing
    // required key.
    const std::pair<std::string, std::string> cases[] = {
        {Replace(valid, R"("rateOfFire": 2)", R"("rateOfFire": 0)"),
         "levels/test.json: course[0].rateOfFire: expected a number of shots a second from 0.05 to 20"},
        {Replace(valid, R"("speed": 8)", R"("speed": "fast")"), "levels/test.json: course[0].speed: expected a speed"},
        {Replace(valid, R"("speed": 8)", R"("speed": 8, "arrows": 3)"),
         "levels/test.json: course[0].arrows: expected one of the keys prefab, position, euler, rateOfFire, speed"},
        {Replace(valid, R"({ "prefab": "Crossbow", "position": [5, 40, 0] })", R"({ "prefab": "Crossbow" })"),
         "levels/test.json: course[1].position: expected an array of 3 numbers"},
    };
    for (const auto& [text, message] : cases) {
        const std::string refusal = Refusal(text);
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix and lets the refusal say more after it. The output is cut to 300 characters to
        // keep a failure readable.
        EXPECT_EQ(refusal.rfind(message, 0), 0u) << "got: " << refusal.substr(0, 300);
    }
}

class CrossbowSceneTest : public leveltest::LevelFixture {};

TEST_F(CrossbowSceneTest, ALevelBuildsItsCrossbowsAimedAndTimedAsWritten) {
    LevelFile file;
    std::string error;
    ASSERT_TRUE(content::ParseLevelFile(kCrossbows, "levels/test.json", file, &error)) << error;
    Build(file, 4);
    auto bows = engine::FindObjectsOfType<game::Crossbow>();
    ASSERT_EQ(bows.size(), 2u);
    // The search promises no order, so the first entry is recognised by its place: it was written
    // at x -5 and the other at x 5.
    game::Crossbow* first = bows[0]->transform().position().x < 0 ? bows[0] : bows[1];
    EXPECT_FLOAT_EQ(first->_rateOfFire, 2);
    EXPECT_FLOAT_EQ(first->_speedFly, 8);
    ASSERT_TRUE(first->_spawnPoint);
    // A yaw of 90 turns the forward direction from +z to +x. A small tolerance is used because the
    // rotation goes through floating-point trigonometry.
    EXPECT_NEAR(first->_spawnPoint->forward().x, 1, 1e-4f);  // shoots along +x, across the axis
}

TEST_F(CrossbowSceneTest, TheWeaponLevelsPlaceFourKindsOrMoreAndACrossbowOnTheRoute) {
    for (const char* name : {"level5.json", "level6.json"}) {
        SCOPED_TRACE(name);
        LevelFile level = Load(name);
        // A set counts different weapons, so several pickups of the same kind add only one towards
        // the four required.
        std::set<int> kinds;
        bool crossbow = false;
        for (const auto& c : level.combat) {
            if (c.kind == CombatKind::WeaponPickup) kinds.insert(c.weapon);
            // On the route means strictly between the finish height and the launch height. One
            // such crossbow is enough, and once found it keeps the flag true for the rest of the
            // loop.
            crossbow = crossbow || (c.kind == CombatKind::Crossbow && c.position.y < level.launchPosition.y &&
                                    c.position.y > level.finishHeight);
        }
        EXPECT_GE(kinds.size(), 4u);
        EXPECT_TRUE(crossbow);
        EXPECT_FALSE(level.enemies.empty());
    }
}

}  // namespace
