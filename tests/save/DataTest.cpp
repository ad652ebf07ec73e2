// The legacy data.json import: looked for in the application data directory, missing keys left at
// zero, false or null, and an unreadable file replaced by the configured record.
#include <gtest/gtest.h>

#include <filesystem>

#include "SaveTestSupport.h"
#include "platform/engine/Engine.h"
#include "save/Data.h"
#include "save/LoaderData.h"

using namespace game;

namespace {

// Members are built in the order declared and destroyed in reverse: the directory and the log
// capture are in place before the engine starts and outlive it.
class DataTest : public ::testing::Test {
protected:
    // Each call makes a new object with its own component, so a value set on one configured record
    // does not reach the next case.
    Data& Legacy() { return engine::GameObject::Create("Data").AddComponent<Data>(); }
    void WriteLegacy(const std::string& dirPath, const std::string& text) {
        savetest::WriteFile(dirPath + "/data.json", text);
    }

    savetest::DataDir dir;
    savetest::LogCapture log;
    engine::Engine engine;
};

}  // namespace

TEST_F(DataTest, OnlyLevelAndMoneyLeaveEverythingElseZeroFalseOrNull) {
    WriteLegacy(dir.app, R"({"level": 12, "money": 340})");
    Data::DataStruct d = Legacy().GetOldData();
    GameData expected;
    expected.level = 12;
    expected.money = 340;
    // The cast compares only the GameData part of the returned struct. Starting from a default
    // record means that each field not named in the file is checked too.
    EXPECT_EQ(static_cast<const GameData&>(d), expected);
    // Null is asserted by itself because a missing key must not turn into an empty array.
    EXPECT_TRUE(d.skins.isNull());
    EXPECT_TRUE(d.selectedSkin.selectedParts.isNull());
}

TEST_F(DataTest, AFullLegacyFileIsReadField) {
    WriteLegacy(dir.app, savetest::ReadFile(savetest::Fixture("progress.json")));
    Data::DataStruct d = Legacy().GetOldData();
    EXPECT_EQ(d.level, 47);
    EXPECT_EQ(d.skins.size(), 10u);
    EXPECT_TRUE(d.skins[3].parts[11]);
    EXPECT_EQ(d.selectedSkin.selectedParts[8], 9);
    EXPECT_EQ(d.interPart, (PartInfo{6, 7}));
    EXPECT_TRUE(d.freeBonusTaken);
}

TEST_F(DataTest, TheFileIsLookedForInTheApplicationDataDirectoryOnly) {
    // A decoy: level 12 would appear below if the persistent directory were searched as well.
    WriteLegacy(dir.persistent, R"({"level": 12})");
    Data& legacy = Legacy();
    // 77 marks the configured record, so getting it back shows that nothing was read from a file.
    legacy._data.level = 77;
    EXPECT_EQ(legacy.GetOldData().level, 77);
    EXPECT_TRUE(log.Has("Данные не найдены!"));
    EXPECT_EQ(Data::FilePath(), dir.app + "/data.json");
}

TEST_F(DataTest, AnUnreadableFileGivesTheConfiguredRecordAndSaysWhy) {
    // Nesting this deep could exhaust the stack of a reader that recurses once per level. The
    // expected message names a path only three levels down.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string deepSkins = R"({"skins": )" + deep + "}";
    // One byte over the limit: 1048576 + 1 = 1048577, the size quoted in the expected message. It
    // is all spaces, so only the length can be the reason given.
    const std::string huge(Data::kMaxFileBytes + 1, ' ');
    // The table borrows the character data of the three strings above, which must therefore
    // outlive it. 3000000000 is a valid number but exceeds 2147483647, the 32-bit maximum, while
    // 1e400 does not even fit a double; each gets its own message.
    const std::pair<const char*, const char*> cases[] = {
        {"{\"level\": 3", "parse error"},
        {"[1, 2]", "$: expected an object"},
        {R"({"level": "three"})", "$.level: expected a 32-bit integer"},
        {R"({"skins": [{"parts": [true, 1]}]})", "$.skins[0].parts[1]: expected true or false"},
        {R"({"money": 3000000000})", "$.money: expected a 32-bit integer"},
        {R"({"money": 1e400})", "$.money: a number beyond the range of numbers (1e400)"},
        {deep.c_str(), "$[0][0][0]"},
        {deepSkins.c_str(), "$.skins[0][0]"},
        {huge.c_str(), "it has 1048577 bytes, legacy data has at most 1048576"},
    };
    for (const auto& [text, why] : cases) {
        WriteLegacy(dir.app, text);
        // Without this, a message logged for an earlier case could satisfy the checks of this one.
        log.lines.clear();
        Data& legacy = Legacy();
        legacy._data.level = 77;
        EXPECT_EQ(legacy.GetOldData().level, 77) << text;
        EXPECT_TRUE(log.Has("Ошибка с данными!")) << text;
        EXPECT_TRUE(log.Has(why)) << text << "\n" << log.All();
        EXPECT_TRUE(log.Has(dir.app + "/data.json")) << text;
        // Kept under another name, so the next start does not refuse it again.
        EXPECT_FALSE(std::filesystem::exists(dir.app + "/data.json")) << text;
        EXPECT_TRUE(log.Has("kept as " + dir.app + "/data.json.unreadable-")) << text;
    }
}

TEST_F(DataTest, TheConfiguredRecordDefaultsToTheFirstRunRecord) {
    EXPECT_EQ(static_cast<const GameData&>(Legacy()._data), LoaderData::FirstRunRecord());
}
