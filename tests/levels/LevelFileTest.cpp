// The level-file reader: the shipped files read, every refusal names the file, the JSON path and
// what was expected, and every level plays a layout of its own.
#include "LevelTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

using leveltest::Refusal;
using leveltest::Replace;
using content::LevelFile;

// A small valid level; cases below change one thing in it.
const char* kValid = R"({
  "GameSettings": { "AutoPush": true },
  "launch": { "position": [0, 100, -4] },
  "finish": { "height": -20 },
  "spawnPoints": { "player": [0, 100, -4], "enemies": [[3, 100, -4]] },
  "enemies": [ { "skin": "clown" } ],
  "course": [
    { "prefab": "GroundSlab", "position": [-4.5, 50, 0], "size": [8, 1, 6] },
    { "prefab": "SawRing", "position": [1.6, 30, 0], "radius": 1.2, "blades": 1,
      "settings": { "SawRing": { "_rotationSpeed": 360 } } }
  ]
})";


// A file and the start of the refusal it must get.
struct Case {
    // The whole text of a level file. Refusal hands it to the reader under the name
    // levels/test.json, which is why the messages below start with that name.
    std::string text;
    // Only the start of the refusal, so the rest of a message, such as a long list of choices, can
    // change without touching the case.
    std::string message;
};

// Taking the array by reference lets the compiler deduce N, so a case can be added without keeping
// a count. A failed case does not stop the ones after it.
template <std::size_t N>
void ExpectRefusals(const Case (&cases)[N]) {
    // Refusal adds a failure of its own when the text is read after all, so a case that is wrongly
    // accepted shows up twice: once there and once for its empty message.
    for (const Case& c : cases) {
        const std::string error = Refusal(c.text);
        // rfind with position 0 can match only at the very start, which makes this a starts-with
        // check. The output is cut to 300 characters because a message may carry a very long path.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error.substr(0, 300);
    }
}


TEST(LevelFileTest, AValidFileReadsEveryValue) {
    LevelFile file;
    std::string error;
    // The parse and the list sizes are asserted, not expected: the lines after them index into the
    // lists and would read past the end of an empty one.
    ASSERT_TRUE(content::ParseLevelFile(kValid, "levels/test.json", file, &error)) << error;
    EXPECT_TRUE(file.gameSettings.AutoPush);
    EXPECT_EQ(file.launchPosition, engine::Vector3(0, 100, -4));
    EXPECT_FLOAT_EQ(file.finishHeight, -20);
    ASSERT_EQ(file.enemies.size(), 1u);
    // The file names one skin for the enemy, and asking for it at 8 must still give that skin.
    EXPECT_EQ(file.enemies[0].skin.At(8), game::SkinName::clown);
    ASSERT_EQ(file.course.size(), 2u);
    EXPECT_EQ(file.course[1].kind, content::PrefabKind::SawRing);
    EXPECT_EQ(file.course[1].blades, 1);
    ASSERT_EQ(file.course[1].settings.size(), 1u);
    // A setting keeps the full JSON path it was read from, with the piece's index counted from 0
    // in file order: the saw ring is the second piece, hence course[1].
    EXPECT_EQ(file.course[1].settings[0].path, "course[1].settings.SawRing._rotationSpeed");
}

// Each case starts from the valid text and changes one thing, so the refusal can only come from
// that change. Replace fails the test when its pattern is not found, so editing kValid cannot
// quietly turn a case into the unchanged valid file.
TEST(LevelFileTest, RefusalsNameTheFileThePathAndWhatWasExpected) {
    const std::string valid = kValid;
    // The height cases follow from the launch at 100. A finish at 95 is above the highest allowed
    // 100 - 10 = 90, and a piece at 150 lies above the launch. Emptying the spawn list leaves
    // enemies[0] without its partner at the same index. The pattern with the brace after "SawRing"
    // hits the settings key, not the prefab name. Renaming course to courses must report the
    // unknown key, not the missing course.
    const Case cases[] = {
        {Replace(valid, R"("size": [8, 1, 6])", R"("size": [8, 0, 6])"),
         "levels/test.json: course[0].size: expected an array of 3 positive numbers"},
        {Replace(valid, R"("prefab": "GroundSlab")", R"("prefab": "Slab")"),
         "levels/test.json: course[0].prefab: expected one of GroundSlab, Ramp, SawRing"},
        {Replace(valid, R"("blades": 1)", R"("blades": 1.5)"),
         "levels/test.json: course[1].blades: expected a whole number from 0 to 12"},
        {Replace(valid, R"("_rotationSpeed": 360)", R"("_rotationSpeed": "fast")"),
         "levels/test.json: course[1].settings.SawRing._rotationSpeed: expected a number"},
        {Replace(valid, R"("_rotationSpeed": 360)", R"("_saws": 2)"),
         "levels/test.json: course[1].settings.SawRing._saws: expected a plain value, not a list"},
        {Replace(valid, R"("_rotationSpeed": 360)", R"("_speed": 2)"),
         "levels/test.json: course[1].settings.SawRing._speed: expected a field of SawRing"},
        {Replace(valid, R"("SawRing": {)", R"("Sawring": {)"),
         "levels/test.json: course[1].settings.Sawring: expected a component type of the course prefabs"},
        {Replace(valid, R"("AutoPush": true)", R"("AutoPush": 1)"),
         "levels/test.json: GameSettings.AutoPush: expected true or false"},
        {Replace(valid, R"("enemies": [[3, 100, -4]])", R"("enemies": [])"),
         "levels/test.json: enemies[0]: expected a spawn point for this enemy at spawnPoints.enemies[0]"},
        {Replace(valid, R"("skin": "clown")", R"("skin": "dummy")"),
         "levels/test.json: enemies[0].skin: expected one of random, dummy, box"},
        {Replace(valid, R"("position": [-4.5, 50, 0])", R"("position": [-4.5, 150, 0])"),
         "levels/test.json: course[0].position: expected a height between the finish zone"},
        {Replace(valid, R"("finish": { "height": -20 },)", R"("finish": { "height": 95 },)"),
         "levels/test.json: finish.height: expected a height at least 10 below launch.position"},
        {Replace(valid, R"("launch": { "position": [0, 100, -4] },)", ""),
         "levels/test.json: launch: expected an object (it is required)"},
        {Replace(valid, R"("course": [)", R"("courses": [)"),
         "levels/test.json: courses: expected one of the keys name, GameSettings"},
        {Replace(valid, R"("radius": 1.2,)", ""), "levels/test.json: course[1].radius: expected a number from 0.1 to 100 (it is required)"},
    };
    // The cases hold their texts by value, so the array owns everything the loop reads.
    ExpectRefusals(cases);
}

// Values a damaged or hostile file may hold: each is refused with its path instead of crashing the
// reader or building a level that can never end.
TEST(LevelFileTest, HostileValuesAreRefusedWithTheirPath) {
    const std::string valid = kValid;
    // The brackets are balanced, so the text is valid JSON and only its depth is extreme. At
    // 200000 bytes it stays below the file size limit, so that check cannot refuse it first.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The numbers fail at different stages. 1e39 fits a double but not a float, so the value is
    // refused as a whole; 1e400 does not even fit a double, so the message points at the single
    // element [1]. 18446744073709551615 is the largest unsigned 64-bit number and would turn into
    // -1 if it were narrowed to a signed one. -1e30 fits a float and fails only on the range.
    const Case cases[] = {
        {Replace(valid, R"("player": [0, 100, -4])", R"("player": [0, 1e39, -4])"),
         "levels/test.json: spawnPoints.player: expected an array of 3 numbers from -100000 to 100000"},
        {Replace(valid, R"("player": [0, 100, -4])", R"("player": [0, 1e400, -4])"),
         "levels/test.json: spawnPoints.player[1]: expected a number within the range of numbers"},
        {Replace(valid, R"("size": [8, 1, 6])", R"("size": [8, 1, 1e39])"),
         "levels/test.json: course[0].size: expected an array of 3 positive numbers up to 100000"},
        {Replace(valid, R"("_rotationSpeed": 360)", R"("_rotationSpeed": 1e39)"),
         "levels/test.json: course[1].settings.SawRing._rotationSpeed: expected a number"},
        {Replace(valid, R"("size": [8, 1, 6])", R"("size": [8, 1, 6], "settings": { "Ground": { "_type": 99 } })"),
         "levels/test.json: course[0].settings.Ground._type: expected a whole number from 0 to 4"},
        {Replace(valid, R"("size": [8, 1, 6])", R"("size": [8, 1, 6], "settings": { "Ground": { "_type": -1 } })"),
         "levels/test.json: course[0].settings.Ground._type: expected a whole number from 0 to 4"},
        {Replace(valid, R"("blades": 1)", R"("blades": 18446744073709551615)"),
         "levels/test.json: course[1].blades: expected a whole number from 0 to 12"},
        {Replace(valid, R"("radius": 1.2)", R"("radius": -1e39)"),
         "levels/test.json: course[1].radius: expected a number from 0.1 to 100"},
        {Replace(valid, R"("height": -20)", R"("height": -1e30)"),
         "levels/test.json: finish.height: expected a number from -100000 to 100000"},
        {Replace(valid, R"("AutoPush": true)", R"("AutoPush": true, "comment": 5)"),
         "levels/test.json: GameSettings.comment: expected a text"},
        {Replace(valid, R"("AutoPush": true)", R"("AutoPush": true, "comment": )" + deep),
         "levels/test.json: GameSettings.comment[0][0]"},
        {Replace(valid, R"("course": [)", R"("course": [)" +
                                               [] {
                                                   // Every added piece ends with a comma, because the
                                                   // two pieces of the valid course follow it. That
                                                   // gives 2000 + 2 = 2002 entries, the number in the
                                                   // expected message. At about 71 bytes each, the
                                                   // pieces stay far below the file size limit, so the
                                                   // entry limit is what refuses them.
                                                   std::string many;
                                                   for (std::size_t i = 0; i < content::kMaxLevelEntries; ++i)
                                                       many += R"({ "prefab": "SoftLanding", "position": [0, 10, 0], "size": [1, 1, 1] },)";
                                                   return many;
                                               }()),
         "levels/test.json: course: expected at most 2000 entries (it has 2002)"},
        {std::string(content::kMaxLevelFileBytes + 1, ' '), "levels/test.json: expected a level file of at most 2097152 bytes"},
    };
    // The last case is one byte over the size limit and holds only spaces. That is not valid JSON
    // either, so getting the size message shows that the length is checked before the text is
    // parsed.
    ExpectRefusals(cases);
}

TEST(LevelFileTest, BrokenJsonIsRefusedAtItsOffsetWithLineAndColumn) {
    const std::string text = "{\n  \"GameSettings\": { \"AutoPush\": true,, }\n}";
    const std::string error = Refusal(text);
    // The exact offset and column are left open; only their presence, the line number and the
    // wording are fixed.
    EXPECT_EQ(error.rfind("levels/test.json: offset ", 0), 0u) << error;
    EXPECT_NE(error.find("(line 2, column "), std::string::npos) << error;
    EXPECT_NE(error.find("expected valid JSON"), std::string::npos) << error;
}

TEST(LevelFileTest, ARefusedFileLeavesTheOutputAsItWas) {
    LevelFile file;
    // A marker value: if the reader wrote into the output before it had accepted the whole file,
    // this name would be lost.
    file.name = "kept";
    std::string error;
    // An empty array is valid JSON, so the refusal comes from the level rules and not from the
    // JSON parser. The root has no key, and its path is written as (top level).
    EXPECT_FALSE(content::ParseLevelFile("[]", "x.json", file, &error));
    EXPECT_EQ(file.name, "kept");
    EXPECT_EQ(error, "x.json: (top level): expected an object");
}

TEST(LevelFileTest, AMissingFileSaysItCannotBeOpened) {
    LevelFile file;
    std::string error;
    EXPECT_FALSE(content::LoadLevelFile("/nonexistent/level9.json", file, &error));
    // A file that cannot be opened has no JSON path, so the message goes straight from the file's
    // path to what was expected.
    EXPECT_EQ(error, "/nonexistent/level9.json: expected a readable level file (it cannot be opened)");
}

TEST(LevelFileTest, EveryShippedFileReadsAndEachLevelPlaysItsOwn) {
    // The level directory is shared state that outlives this test, so it must be set back at the
    // end. The checks in between are EXPECTs, which let a failing run still reach that last line.
    content::SetLevelDirectory(leveltest::LevelsDir());
    const std::string dir = leveltest::LevelsDir() + "/";
    for (int level = 1; level <= 40; ++level) {
        const std::string own = dir + "level" + std::to_string(level) + ".json";
        // Level numbers may have gaps; a number without a file is skipped, not failed.
        if (!std::filesystem::exists(own)) continue;
        EXPECT_EQ(content::LevelFilePath(level), own);
        LevelFile file;
        std::string error;
        EXPECT_TRUE(content::LoadLevelFile(own, file, &error)) << error;
        EXPECT_FALSE(file.course.empty()) << own;
    }
    LevelFile bonus;
    std::string error;
    EXPECT_TRUE(content::LoadLevelFile(content::BonusLevelFilePath(), bonus, &error)) << error;
    EXPECT_EQ(content::BonusLevelFilePath(), dir + "bonus1.json");
    content::SetLevelDirectory("");
}

// A course as a comparable shape: its pieces' kinds and positions relative to the first piece, with
// x and z mirrored as asked, sorted. Two files with equal shapes differ only by a shift or a mirror.
std::vector<std::string> Shape(const LevelFile& file, float mirrorX, float mirrorZ) {
    std::vector<std::string> pieces;
    // front() below needs at least one piece. Two files with empty courses would both give an
    // empty list and so count as the same layout.
    if (file.course.empty()) return pieces;
    // Measuring from the first piece removes any shift of the whole course. With the first piece
    // at (1, 50, 2), an unmirrored piece at (3, 40, 2) becomes 2.0 -10.0 0.0 after its kind
    // number.
    const engine::Vector3 origin = file.course.front().position;
    for (const content::PlacedPrefab& p : file.course) {
        const engine::Vector3 d = p.position - origin;
        char text[128];
        // One decimal hides differences too small to make a layout look different. Size, radius
        // and settings are left out, so changing only those does not make a new layout.
        std::snprintf(text, sizeof text, "%d %.1f %.1f %.1f", static_cast<int>(p.kind), d.x * mirrorX, d.y, d.z * mirrorZ);
        pieces.push_back(text);
    }
    // The order is plain text order, not height. That is enough, since both lists are sorted the
    // same way, and it makes the order of the pieces in the file irrelevant once the first is
    // fixed.
    std::sort(pieces.begin(), pieces.end());
    return pieces;
}

TEST(LevelFileTest, NoTwoLevelsShareALayoutUpToAShiftOrAMirror) {
    std::vector<std::pair<std::string, LevelFile>> files;
    for (const auto& entry : std::filesystem::directory_iterator(leveltest::LevelsDir())) {
        LevelFile file;
        std::string error;
        // Every entry of the directory is read, so a file there that is not a level fails the
        // test. The assert also keeps a half-read list from being compared.
        ASSERT_TRUE(content::LoadLevelFile(entry.path().string(), file, &error)) << error;
        files.emplace_back(entry.path().filename().string(), file);
    }
    // Each pair is taken once, with the second file in all four mirror combinations and the first
    // as it is. Three files would give 3 pairs and 12 comparisons.
    for (std::size_t a = 0; a < files.size(); ++a)
        for (std::size_t b = a + 1; b < files.size(); ++b)
            for (float mx : {1.0f, -1.0f})
                for (float mz : {1.0f, -1.0f})
                    EXPECT_NE(Shape(files[a].second, 1, 1), Shape(files[b].second, mx, mz))
                        << files[a].first << " and " << files[b].first;
}

}  // namespace
