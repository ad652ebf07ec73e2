// The level objects' entries: each kind reads its settings and builds its object, a coin line makes
// its row or arc of coins, the level-wide switches reach every piece, and bad values are refused
// with the file, the path and what was expected.
#include "LevelTestSupport.h"
#include "characters/ClonePortal.h"
#include "content/course/ObjectPrefabs.h"
#include "content/levels/LevelCourse.h"
#include "level_objects/Coin.h"
#include "level_objects/FanTube.h"
#include "level_objects/Inactiver.h"
#include "level_objects/JoystickDisablingOnPosition.h"
#include "level_objects/Parachute.h"
#include "level_objects/ThickLaser.h"

namespace {

// Wraps course entries in the smallest valid level. `top` is placed right before the course key,
// so it must end with a comma unless it is empty, while `course` must not end with one. Pieces
// have to lie between the finish at -20 and the launch at 100.
std::string Level(const std::string& course, const std::string& top = "") {
    return R"({ "GameSettings": { "AutoPush": true }, "launch": { "position": [0, 100, -4] }, "finish": { "height": -20 },
      "spawnPoints": { "player": [0, 100, -4] }, )" + top + R"( "course": [ )" + course + " ] }";
}

// For texts that must be accepted. A refusal is recorded as a failure but does not stop the
// caller, which then gets a file without the entries it asked for.
content::LevelFile Parse(const std::string& text) {
    content::LevelFile file;
    std::string error;
    EXPECT_TRUE(content::ParseLevelFile(text, "levels/test.json", file, &error)) << error;
    return file;
}

// A suite name apart from LevelObjectEntriesTest, because GoogleTest does not allow TEST and
// TEST_F in one suite. The parsing tests need no engine; this one builds a scene and does.
class LevelObjectEntriesBuild : public leveltest::LevelFixture {};

TEST_F(LevelObjectEntriesBuild, EachObjectEntryBuildsItsObjectWithItsSettings) {
    const content::LevelFile file = Parse(Level(R"(
      { "prefab": "Laser", "position": [2, 60, 0], "euler": [0, -90, 0], "type": "cut", "distance": 4 },
      { "prefab": "ThickLaser", "position": [2, 55, 0], "type": "electrocute", "radius": 0.6,
        "settings": { "ThickLaser": { "_distance": 7 } } },
      { "prefab": "FanTube", "position": [0, 40, 0], "fans": 2, "spacing": 3, "height": 9, "radius": 1.4, "power": 60 },
      { "prefab": "Fan", "position": [5, 40, 0] },
      { "prefab": "Rotator", "position": [-5, 40, 0], "size": [3, 0.4, 3], "speed": 90 },
      { "prefab": "EulerRotater", "position": [-5, 35, 0], "spin": [0, 0, 45] },
      { "prefab": "TwistingPlatform", "position": [5, 35, 0] },
      { "prefab": "Coin", "position": [0, 30, 0] },
      { "prefab": "CoinLine", "position": [-2, 25, 0], "end": [2, 25, 0], "count": 5, "arc": 2 },
      { "prefab": "Parachute", "position": [0, 15, 0], "force": 25 },
      { "prefab": "DropSurface", "position": [0, 10, 3], "size": [2, 0.5, 2] },
      { "prefab": "ClonePortal", "position": [0, 5, 0], "count": 3 })",
                                                R"("inactiver": { "isRendering": true }, "boundsShower": true,)"));
    // These entries land in file.objects, one for each entry, so the coin line still counts as one
    // here and turns into five coins only when the scene is built.
    ASSERT_EQ(file.objects.size(), 12u);
    // The type is stored as a position in break, cut, burn, electrocute, counted from 0, so cut is
    // 1.
    EXPECT_EQ(file.objects[0].laserType, 1);
    Build(file);
    auto lasers = engine::FindObjectsOfType<game::Laser>();
    // A ThickLaser is also a Laser, so the search returns both. The cast below tells them apart
    // without relying on the order of the result.
    ASSERT_EQ(lasers.size(), 2u);
    for (game::Laser* l : lasers) {
        if (auto* thick = dynamic_cast<game::ThickLaser*>(l)) {
            EXPECT_EQ(thick->_type, game::Laser::Type::Electricity);
            EXPECT_FLOAT_EQ(thick->_radius, 0.6f);
            // This 7 comes from the settings block, not from a distance key, so it shows that
            // component settings reach the built object.
            EXPECT_FLOAT_EQ(thick->_distance, 7);
        } else {
            EXPECT_EQ(l->_type, game::Laser::Type::Cutter);
            EXPECT_FLOAT_EQ(l->_distance, 4);
        }
    }
    auto tubes = engine::FindObjectsOfType<game::FanTube>();
    ASSERT_EQ(tubes.size(), 1u);
    // One point for each of the two fans. The tube's height of 9 ends up in _distance.
    EXPECT_EQ(tubes[0]->_points.size(), 2u);
    EXPECT_FLOAT_EQ(tubes[0]->_power, 60);
    EXPECT_FLOAT_EQ(tubes[0]->_distance, 9);
    // One single coin and the five of the line.
    EXPECT_EQ(engine::FindObjectsOfType<game::Coin>().size(), 6u);
    auto chutes = engine::FindObjectsOfType<game::Parachute>();
    ASSERT_EQ(chutes.size(), 1u);
    EXPECT_FLOAT_EQ(chutes[0]->_force, 25);
    EXPECT_EQ(engine::FindObjectsOfType<game::JoystickDisablingOnPosition>().size(), 1u);
    auto portals = engine::FindObjectsOfType<game::ClonePortal>();
    ASSERT_EQ(portals.size(), 1u);
    EXPECT_EQ(portals[0]->_count, 3);
    // The entry gives only a count, so the clone must have been filled in by the build.
    EXPECT_NE(portals[0]->_clone.get(), nullptr);
    // The switches reached every piece of the course.
    EXPECT_EQ(engine::FindObjectsOfType<game::Inactiver>().size(), scene.course->transform().children().size());
}

TEST(LevelObjectEntriesTest, ACoinLineIsARowOrAnArcEndToEnd) {
    // Five coins have four gaps, so over 4 units they stand 1 apart and the middle one is at x =
    // 2. Both ends get a coin exactly.
    auto row = content::CoinLinePoints({0, 10, 0}, {4, 10, 0}, 5);
    ASSERT_EQ(row.size(), 5u);
    EXPECT_EQ(row.front(), engine::Vector3(0, 10, 0));
    EXPECT_EQ(row.back(), engine::Vector3(4, 10, 0));
    EXPECT_EQ(row[2], engine::Vector3(2, 10, 0));
    // The last argument lifts the middle of the line: 10 + 3 = 13 at the centre, while both ends
    // stay at 10.
    auto arc = content::CoinLinePoints({0, 10, 0}, {4, 10, 0}, 5, 3);
    EXPECT_FLOAT_EQ(arc[2].y, 13);
    EXPECT_FLOAT_EQ(arc[0].y, 10);
    EXPECT_LT(arc[1].y, arc[2].y);
    // A single coin has no gap to divide the line by; it must still give one point.
    EXPECT_EQ(content::CoinLinePoints({0, 0, 0}, {1, 0, 0}, 1).size(), 1u);
}

TEST(LevelObjectEntriesTest, BadValuesAreRefusedWithTheirPath) {
    struct Case {
        std::string course, message;
    };
    // Keys are checked against the entry's own kind: speed is fine for a Rotator but unknown to a
    // FanTube. A line whose end at 150 lies above the launch at 100 is refused under position,
    // although position itself is in range.
    const Case cases[] = {
        {R"({ "prefab": "Laser", "position": [0, 50, 0], "type": "melt" })",
         "levels/test.json: course[0].type: expected one of break, cut, burn, electrocute"},
        {R"({ "prefab": "Laser", "position": [0, 50, 0], "distance": -3 })",
         "levels/test.json: course[0].distance: expected a number from 0.1 to 1000"},
        {R"({ "prefab": "ClonePortal", "position": [0, 50, 0], "count": 0 })",
         "levels/test.json: course[0].count: expected a whole number from 1 to 10"},
        {R"({ "prefab": "CoinLine", "position": [0, 50, 0], "count": 3 })",
         "levels/test.json: course[0].end: expected an array of 3 numbers"},
        {R"({ "prefab": "CoinLine", "position": [0, 50, 0], "end": [0, 150, 0] })",
         "levels/test.json: course[0].position: expected a height between"},
        {R"({ "prefab": "FanTube", "position": [0, 50, 0], "radius": 0.5, "speed": 3 })",
         "levels/test.json: course[0].speed: expected one of the keys"},
        {R"({ "prefab": "Parachute", "position": [0, 50, 0], "settings": { "Parachute": { "_force": "hard" } } })",
         "levels/test.json: course[0].settings.Parachute._force: expected"},
        {R"({ "prefab": "Lazer", "position": [0, 50, 0] })", "levels/test.json: course[0].prefab: expected one of GroundSlab"},
    };
    for (const Case& c : cases) {
        // A fresh file and message for every case, so a message left from the case before cannot
        // satisfy the check.
        content::LevelFile file;
        std::string error;
        EXPECT_FALSE(content::ParseLevelFile(Level(c.course), "levels/test.json", file, &error)) << c.course;
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error;
    }
    content::LevelFile file;
    std::string error;
    // The level-wide switches sit beside the course, so their path has no course index. Unlike
    // boundsShower, inactiver does not take a bare true.
    EXPECT_FALSE(content::ParseLevelFile(Level("", R"("inactiver": true,)"), "levels/test.json", file, &error));
    EXPECT_EQ(error.rfind("levels/test.json: inactiver: expected an object", 0), 0u) << error;
}

}  // namespace
