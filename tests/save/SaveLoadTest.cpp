// The save file on disk: load and save with their log lines, atomic replacement (a write cut at any
// byte leaves the previous save readable) and unreadable files kept aside.
#include <gtest/gtest.h>

#include <filesystem>

#include "SaveTestSupport.h"
#include "platform/storage/Files.h"
#include "platform/storage/PreferenceStore.h"
#include "save/GameDataCodec.h"
#include "save/LoaderData.h"
#include "save/SaveLoad.h"

using namespace game;
using savetest::ReadFile;
using savetest::WriteFile;

namespace {

// Drives the static SaveLoad through a real directory and checks the files, the log and the record
// that come out. SaveRecord puts a record into SaveLoad::SavedGame and saves it; LoadRecord
// empties SavedGame first, so what it returns comes from disk. Failures are made either by a byte
// limit on writes or by damaged files put in place by hand.
class SaveLoadTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early, so a byte limit left set cannot make the next
    // test's writes fail.
    ~SaveLoadTest() override { engine::Files::SimulateFullDiskAfter(std::nullopt); }

    // Records for different levels differ in level and money, such as 5 and 500 against 6 and 600,
    // so an old save cannot pass for a new one. The fixed indexes need a first-run record with at
    // least 4 skins and 12 parts.
    static GameData Record(int level) {
        GameData d = LoaderData::FirstRunRecord();
        d.level = level;
        d.money = level * 100;
        d.skins[3].parts[11] = true;
        d.selectedSkin.selectedParts[11] = 3;
        return d;
    }
    static bool SaveRecord(const GameData& d) {
        SaveLoad::SavedGame = d;
        return SaveLoad::Save();
    }
    static std::optional<GameData> LoadRecord() {
        SaveLoad::SavedGame.reset();
        if (!SaveLoad::Load()) return std::nullopt;
        return SaveLoad::GetCurrentSavedGame();
    }

    savetest::DataDir dir;
    savetest::LogCapture log;
};

}  // namespace

TEST_F(SaveLoadTest, TheFileIsThePersistentDirectoryFollowedBySavedGames) {
    EXPECT_EQ(SaveLoad::Path(), dir.persistent + "/savedGames.gd");
    EXPECT_FALSE(SaveLoad::Existst());
    EXPECT_FALSE(SaveLoad::Load());
    EXPECT_TRUE(log.Has("Dosn't found: " + dir.persistent + "/savedGames.gd"));
}

TEST_F(SaveLoadTest, SavedRecordLoadsBackEqualAndTheLastOfTwoSavesWins) {
    ASSERT_TRUE(SaveRecord(Record(5)));
    ASSERT_TRUE(SaveRecord(Record(6)));
    EXPECT_TRUE(log.Has("Saved: " + SaveLoad::Path()));
    EXPECT_EQ(LoadRecord(), Record(6));
    EXPECT_TRUE(log.Has("Loaded: " + SaveLoad::Path()));
    // One file, no temporary left beside it.
    EXPECT_EQ(dir.Files("savedGames.gd"), std::vector<std::string>{SaveLoad::Path()});
}

TEST_F(SaveLoadTest, WithoutARecordSaveWritesTheEmptyOne) {
    EXPECT_EQ(SaveLoad::GetCurrentSavedGame(), GameData{});
    ASSERT_TRUE(SaveLoad::Save());
    GameData read = *LoadRecord();
    EXPECT_EQ(read, GameData{});
    EXPECT_TRUE(read.skins.isNull());
}

TEST_F(SaveLoadTest, AWriteCutAtAnyByteLeavesThePreviousSaveReadable) {
    ASSERT_TRUE(SaveRecord(Record(5)));
    const std::string before = ReadFile(SaveLoad::Path());
    // The length of the new file bounds the limits to try: k stays below size, so each attempt
    // runs out of room by at least one byte.
    const std::size_t size = GameDataCodec::Write(Record(6)).size();
    // Steps by one byte near both ends and by seven between them, so on a long record k goes 62,
    // 63, 64, 71, 78. The edges are covered in full with far fewer writes.
    for (std::size_t k = 0; k < size; k += (k < 64 || k + 64 > size) ? 1 : 7) {
        engine::Files::SimulateFullDiskAfter(k);
        // Without this, the checks below could match lines from an earlier attempt or from the
        // first, successful save.
        log.lines.clear();
        EXPECT_FALSE(SaveRecord(Record(6))) << k;
        EXPECT_TRUE(log.Has(SaveLoad::Path())) << k;
        EXPECT_TRUE(log.Has("No space left on device")) << log.All();
        EXPECT_FALSE(log.Has("Saved: ")) << k;
        EXPECT_EQ(ReadFile(SaveLoad::Path()), before) << k;
        EXPECT_FALSE(engine::Files::Exists(engine::Files::TemporaryPathFor(SaveLoad::Path()))) << k;
    }
    engine::Files::SimulateFullDiskAfter(std::nullopt);
    EXPECT_EQ(LoadRecord(), Record(5));
    ASSERT_TRUE(SaveRecord(Record(6)));
    EXPECT_EQ(LoadRecord(), Record(6));
}

TEST_F(SaveLoadTest, AKillDuringASaveLeavesThePreviousSave) {
    // A process killed mid-write leaves a partial temporary file; the save itself is untouched.
    ASSERT_TRUE(SaveRecord(Record(5)));
    const std::string next = GameDataCodec::Write(Record(6));
    // From an empty temporary to one that lacks only its last byte: LoadRecord must not take even
    // the nearly whole one for the save.
    for (std::size_t k : {std::size_t{0}, std::size_t{1}, next.size() / 2, next.size() - 1}) {
        WriteFile(engine::Files::TemporaryPathFor(SaveLoad::Path()), next.substr(0, k));
        EXPECT_EQ(LoadRecord(), Record(5)) << k;
    }
    ASSERT_TRUE(SaveRecord(Record(7)));  // a stale temporary does not block the next save
    EXPECT_EQ(LoadRecord(), Record(7));
}

TEST_F(SaveLoadTest, AnUnreadableSaveIsKeptAsideAndReportedBeforeAnySaveCanReplaceIt) {
    const std::string good = GameDataCodec::Write(Record(9));
    // A file torn by some earlier writer, cut at many points, and one that is not a save at all.
    std::vector<std::string> damaged = {"garbage", ""};
    for (std::size_t k = 1; k < good.size(); k += 37) damaged.push_back(good.substr(0, k));
    for (const auto& bytes : damaged) {
        // The listing goes by the start of the name, so this also removes the file kept aside in
        // the round before; otherwise the count of 1 below would fail from the second round on.
        for (const auto& f : dir.Files("savedGames.gd")) std::filesystem::remove(f);
        WriteFile(SaveLoad::Path(), bytes);
        log.lines.clear();
        EXPECT_FALSE(LoadRecord());
        auto aside = dir.Files("savedGames.gd.unreadable-");
        ASSERT_EQ(aside.size(), 1u) << log.All();
        EXPECT_EQ(ReadFile(aside[0]), bytes);
        EXPECT_TRUE(log.Has("Save file " + SaveLoad::Path() + " is unreadable")) << log.All();
        EXPECT_TRUE(log.Has("kept as " + aside[0])) << log.All();
        // The damaged file was moved, not copied, so the path is free for the next save.
        EXPECT_FALSE(SaveLoad::Existst());
        // The next save starts a new file; the damaged one stays.
        ASSERT_TRUE(SaveRecord(Record(1)));
        EXPECT_EQ(ReadFile(aside[0]), bytes);
        EXPECT_EQ(LoadRecord(), Record(1));
    }
}

TEST_F(SaveLoadTest, ASaveThatCannotBeReadIsLeftUntouchedAndNeverOverwritten) {
    // A directory where the file should be: reading fails with an OS error, not for its content.
    std::filesystem::create_directory(SaveLoad::Path());
    EXPECT_FALSE(LoadRecord());
    EXPECT_TRUE(log.Has("Save file " + SaveLoad::Path() + " cannot be read (Is a directory)")) << log.All();
    EXPECT_TRUE(log.Has("the file is left untouched and will not be overwritten")) << log.All();
    EXPECT_TRUE(dir.Files("savedGames.gd.unreadable-").empty());
    // The save must fail, since the path holds something that could not be read and was not kept
    // aside.
    EXPECT_FALSE(SaveRecord(Record(2)));
    EXPECT_TRUE(SaveLoad::LastSaveError().has_value());
    EXPECT_TRUE(std::filesystem::is_directory(SaveLoad::Path()));
}

TEST_F(SaveLoadTest, AnOversizedFileIsRefusedWithoutBeingReadAndKeptAside) {
    WriteFile(SaveLoad::Path(), std::string(SaveLoad::kMaxFileBytes + 1, '\0'));
    EXPECT_FALSE(LoadRecord());
    EXPECT_TRUE(log.Has("it has 1048577 bytes, a save has at most 1048576")) << log.All();
    EXPECT_EQ(dir.Files("savedGames.gd.unreadable-").size(), 1u);
}

TEST_F(SaveLoadTest, TemporaryFilesLeftByAKilledWriteAreRemovedAtStart) {
    ASSERT_TRUE(SaveRecord(Record(4)));
    const std::string saveTemp = engine::Files::TemporaryPathFor(SaveLoad::Path());
    const std::string prefTemp = engine::Files::TemporaryPathFor(engine::PreferenceStore::FilePath());
    WriteFile(saveTemp, "half a sa");
    WriteFile(prefTemp, "{\"ints\": {");
    EXPECT_EQ(LoadRecord(), Record(4));
    engine::PreferenceStore::Reload();
    // Key x was not written, so 5 is simply the default: the torn temporary did not get in the way
    // of the read.
    EXPECT_EQ(engine::PreferenceStore::GetInt("x", 5), 5);
    EXPECT_FALSE(engine::Files::Exists(saveTemp));
    EXPECT_FALSE(engine::Files::Exists(prefTemp));
    EXPECT_TRUE(log.Has("Removed the leftover temporary file " + saveTemp)) << log.All();
}

TEST_F(SaveLoadTest, ARewrittenFileKeepsTheLibraryNameItWasReadWith) {
    const std::string theirs = ReadFile(savetest::Fixture("progress.gd"));
    WriteFile(SaveLoad::Path(), theirs);
    ASSERT_TRUE(SaveLoad::Load());
    // Nothing is changed between Load and Save, so the bytes must match in full, including what
    // lies outside the record's own fields, such as the library name.
    ASSERT_TRUE(SaveLoad::Save());
    EXPECT_EQ(ReadFile(SaveLoad::Path()), theirs);
}
