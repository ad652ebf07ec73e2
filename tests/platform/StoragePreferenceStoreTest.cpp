// The preference store: typed values that survive a restart, written by atomic replacement, and an
// unreadable file kept aside while the game starts from defaults.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PreferenceStore.h"

using engine::Files;
using engine::PreferenceStore;

namespace {

// Runs the static preference store against a fresh temporary directory for each test and checks
// both what the getters return and what lies on disk. A restart is played by calling Reload
// between setting and getting, which makes the store go back to its file. The data path, the log
// sink, the simulated full disk and the store itself are shared by the whole process, so the
// constructor points them at the test and the destructor undoes the sink and the disk limit. Log
// lines are collected in a string that the tests search for parts of messages.
class StoragePreferenceStoreTest : public ::testing::Test {
protected:
    StoragePreferenceStoreTest() {
        // mkdtemp overwrites the six X characters in place, so this must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/ragfall-prefs-test-XXXXXX";
        dir = mkdtemp(pattern);
        // The path has to be set before Reload, because the store picks up a new directory only
        // then.
        engine::Paths::SetPersistentDataPath(dir);
        PreferenceStore::Reload();
        // The sink captures this and appends to log, so it must not outlive the fixture. SetSink
        // hands back the previous sink, which old keeps for the destructor.
        old = engine::Log::SetSink([this](const std::string& l) { log += l + "\n"; });
    }
    ~StoragePreferenceStoreTest() override {
        // Lifts a limit that a test may have left behind by ending early. Otherwise the writes of
        // later tests would fail too.
        Files::SimulateFullDiskAfter(std::nullopt);
        engine::Log::SetSink(std::move(old));
        // Drops the values held in memory, so the next test does not see them.
        PreferenceStore::Reload();
        std::filesystem::remove_all(dir);
    }
    std::string File() const { return dir + "/preferences.json"; }
    // Finds the files the store moved out of the way by the mark in their names. Directory order
    // is unspecified, so callers should rely on the order only when they expect a single entry.
    std::vector<std::string> Aside() const {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().find(".unreadable-") != std::string::npos) out.push_back(e.path().string());
        return out;
    }
    // Plants file content without going through the store. The temporary stream closes at the end
    // of its statement, so the bytes are written before Reload.
    void Write(const std::string& text) {
        std::ofstream(File(), std::ios::binary) << text;
        PreferenceStore::Reload();
    }

    std::string dir, log;
    engine::Log::Sink old;
};

}  // namespace

TEST_F(StoragePreferenceStoreTest, ValuesSurviveARestart) {
    EXPECT_TRUE(PreferenceStore::SetInt("reminder", 1));
    // 0.25 has an exact binary form, so the comparison after the restart can be for equality.
    EXPECT_TRUE(PreferenceStore::SetFloat("volume", 0.25f));
    EXPECT_TRUE(PreferenceStore::SetString("RateUsLastShow", "\"03/07/2024 14:05:09\""));
    EXPECT_TRUE(PreferenceStore::SetString("name", "Zoë ✓"));
    PreferenceStore::Reload();
    EXPECT_EQ(PreferenceStore::GetInt("reminder"), 1);
    EXPECT_EQ(PreferenceStore::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PreferenceStore::GetString("RateUsLastShow"), "\"03/07/2024 14:05:09\"");
    EXPECT_EQ(PreferenceStore::GetString("name"), "Zoë ✓");
    EXPECT_TRUE(PreferenceStore::HasKey("volume"));
}

TEST_F(StoragePreferenceStoreTest, MissingKeysAndOtherKindsGiveTheFallback) {
    PreferenceStore::SetString("s", "12");
    PreferenceStore::SetInt("i", 12);
    EXPECT_EQ(PreferenceStore::GetInt("missing", 5), 5);
    // The text "12" is not converted to a number, and below the integer 12 is not widened to a
    // float. A key of another kind counts as missing.
    EXPECT_EQ(PreferenceStore::GetInt("s", 5), 5);
    EXPECT_EQ(PreferenceStore::GetFloat("i", 0.5f), 0.5f);
    EXPECT_EQ(PreferenceStore::GetString("i", "none"), "none");
    PreferenceStore::SetString("i", "now a text");  // a key holds one kind at a time
    EXPECT_EQ(PreferenceStore::GetInt("i", 5), 5);
    EXPECT_EQ(PreferenceStore::GetString("i"), "now a text");
}

TEST_F(StoragePreferenceStoreTest, DeleteKeyIsWrittenToo) {
    PreferenceStore::SetInt("tutorial", 1);
    PreferenceStore::SetInt("MoneyType", 2);
    EXPECT_TRUE(PreferenceStore::DeleteKey("tutorial"));
    // Deleting a key that does not exist counts as success.
    EXPECT_TRUE(PreferenceStore::DeleteKey("never there"));
    PreferenceStore::Reload();
    EXPECT_FALSE(PreferenceStore::HasKey("tutorial"));
    EXPECT_EQ(PreferenceStore::GetInt("MoneyType"), 2);
    EXPECT_TRUE(PreferenceStore::DeleteAll());
    PreferenceStore::Reload();
    EXPECT_FALSE(PreferenceStore::HasKey("MoneyType"));
}

TEST_F(StoragePreferenceStoreTest, EveryChangeIsOnDiskAsValidJsonBeforeItReturns) {
    for (int i = 0; i < 20; ++i) {
        PreferenceStore::SetInt("k" + std::to_string(i), i);
        // Reads the file directly, because a getter could answer from memory and hide a write that
        // had not happened yet.
        auto text = Files::ReadAllText(File());
        ASSERT_TRUE(text);
        nlohmann::json j = nlohmann::json::parse(*text);
        EXPECT_EQ(j["ints"]["k" + std::to_string(i)], i);
    }
    // A write goes through a temporary file that replaces the real one, so none may remain once
    // the setter has returned.
    EXPECT_FALSE(Files::Exists(Files::TemporaryPathFor(File())));
}

TEST_F(StoragePreferenceStoreTest, AFailedWriteIsReportedAndLeavesTheLastGoodFile) {
    PreferenceStore::SetInt("volume_off", 1);
    const auto before = Files::ReadAllText(File());
    Files::SimulateFullDiskAfter(10);
    EXPECT_FALSE(PreferenceStore::SetInt("volume_off", 0));
    EXPECT_NE(log.find("No space left on device"), std::string::npos);
    // The failed write must not have touched the real file; comparing the whole text also catches
    // a partly written one.
    EXPECT_EQ(Files::ReadAllText(File()), before);
    EXPECT_EQ(PreferenceStore::GetInt("volume_off"), 0);  // kept in memory, written with the next change
    Files::SimulateFullDiskAfter(std::nullopt);
    // Any later change writes the whole store, so volume_off = 0 reaches the disk together with
    // tutorial.
    EXPECT_TRUE(PreferenceStore::SetInt("tutorial", 1));
    PreferenceStore::Reload();
    // The fallback -1 tells a stored 0 from a missing key.
    EXPECT_EQ(PreferenceStore::GetInt("volume_off", -1), 0);
}

TEST_F(StoragePreferenceStoreTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsFromDefaults) {
    // 200000 characters stay below the size limit of 1048576, so this text is refused for its
    // nesting and not for its length.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string deepValue = "{\"ints\": {\"reminder\": " + deep + "}}";
    const std::string huge(PreferenceStore::kMaxFileBytes + 1, ' ');
    // Each pair holds the file content and a part of the message expected for it. The numbers sit
    // just past different limits: 1e400 does not fit a double, 1e39 fits a double but not a float
    // (about 3.4e38 at most), and 4294967296 is 2^32, too large for a 32-bit int. The c_str
    // pointers need the strings above to stay alive and unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"{\"ints\": {\"reminder\": 1", "not valid JSON"},
        {huge.c_str(), "it has 1048577 bytes, preferences have at most 1048576"},
        {deep.c_str(), "$[0][0][0]"},
        {deepValue.c_str(), "nested deeper than 64 levels"},
        {"{\"floats\": {\"x\": 1e400}}", "$.floats.x: a number beyond the range of numbers (1e400)"},
        {"{\"floats\": {\"x\": 1e39}}", "\"floats\".\"x\" holds 1e+39"},
        {"{\"ints\": {\"x\": 4294967296}}", "\"ints\".\"x\" holds 4294967296"},
        {"[1, 2, 3]", "expected a JSON object"},
        {"{\"ints\": {\"reminder\": \"one\"}}", "\"ints\".\"reminder\" holds \"one\""},
        {"{\"bools\": {}}", "unknown section \"bools\""},
        {"", "not valid JSON"},
    };
    for (const auto& [text, why] : cases) {
        // Removes the file kept by the previous case, so the count of one below belongs to this
        // case alone.
        for (const auto& f : Aside()) std::filesystem::remove(f);
        Write(text);
        // Clearing after Write is possible because Reload does not read the file yet. The first
        // getter does, so the messages checked below come from the GetInt call.
        log.clear();
        EXPECT_EQ(PreferenceStore::GetInt("reminder", 0), 0) << text;
        auto aside = Aside();
        ASSERT_EQ(aside.size(), 1u) << text;
        EXPECT_EQ(Files::ReadAllText(aside[0]), std::string(text));
        EXPECT_NE(log.find("Preferences " + File() + " are unreadable"), std::string::npos) << log;
        EXPECT_NE(log.find(why), std::string::npos) << text << ": " << log;
        EXPECT_NE(log.find("kept as " + aside[0]), std::string::npos) << log;
        // The next change writes a fresh file; the damaged one stays.
        EXPECT_TRUE(PreferenceStore::SetInt("reminder", 1));
        PreferenceStore::Reload();
        EXPECT_EQ(PreferenceStore::GetInt("reminder"), 1);
        EXPECT_EQ(Files::ReadAllText(aside[0]), std::string(text));
    }
}

TEST_F(StoragePreferenceStoreTest, ReloadFollowsTheDataDirectory) {
    PreferenceStore::SetInt("tutorial", 1);
    // Lies inside dir, so the destructor removes it as well.
    const std::string other = dir + "/other";
    std::filesystem::create_directories(other);
    engine::Paths::SetPersistentDataPath(other);
    PreferenceStore::Reload();
    EXPECT_FALSE(PreferenceStore::HasKey("tutorial"));
    EXPECT_EQ(PreferenceStore::FilePath(), other + "/preferences.json");
    engine::Paths::SetPersistentDataPath(dir);
    PreferenceStore::Reload();
    EXPECT_EQ(PreferenceStore::GetInt("tutorial"), 1);
}

TEST_F(StoragePreferenceStoreTest, TheFileReadsByteForByteAsTheJsonLibraryWritesIt) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> ints;
        std::vector<std::pair<std::string, std::string>> texts;
        // Adds 0.3f, which has no exact binary form, so the digits the store writes must match
        // those the library prints.
        bool withFloat;
    };
    // The smallest int is written as -2147483647 - 1 because 2147483648 is no int literal. The
    // hexadecimal escapes spell out the UTF-8 bytes of the text.
    const Case cases[] = {
        {"empty", {}, {}, false},
        {"whole numbers", {{"reminder", 1}, {"a", -2147483647 - 1}, {"tutorial", 0}}, {}, false},
        {"texts to escape", {{"x", 7}}, {{"RateUsLastShow", "\"03/07/2024 14:05:09\""}, {"path", "C:\\dir"}}, false},
        {"text beyond ASCII", {}, {{"name", "Zo\xc3\xab \xe2\x9c\x93"}, {"tab", "a\tb"}}, false},
        {"a float", {{"x", 7}}, {{"t", "x"}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also creates the file: in the first case nothing has been set, yet there must be text to
        // parse.
        ASSERT_TRUE(PreferenceStore::DeleteAll());
        for (const auto& [key, value] : c.ints) ASSERT_TRUE(PreferenceStore::SetInt(key, value));
        for (const auto& [key, value] : c.texts) ASSERT_TRUE(PreferenceStore::SetString(key, value));
        if (c.withFloat) {
            ASSERT_TRUE(PreferenceStore::SetFloat("volume", 0.3f));
        }
        std::stringstream text;
        text << std::ifstream(File(), std::ios::binary).rdbuf();
        // Parsing and dumping again gives the library's own layout: sorted keys, an indent of two
        // and its way of escaping and printing numbers. The store adds one line break at the end.
        EXPECT_EQ(text.str(), nlohmann::json::parse(text.str()).dump(2) + "\n");
        PreferenceStore::Reload();
        // The fallback 99 is none of the stored values, so a lost key cannot pass.
        for (const auto& [key, value] : c.ints) EXPECT_EQ(PreferenceStore::GetInt(key, 99), value) << key;
        for (const auto& [key, value] : c.texts) EXPECT_EQ(PreferenceStore::GetString(key), value) << key;
    }
}

TEST_F(StoragePreferenceStoreTest, SettingTheValueTheFileHoldsWritesNothingElseItWrites) {
    ASSERT_TRUE(PreferenceStore::SetInt("reminder", 1));
    // From here every attempt to write fails, so a setter that returns true shows that it did not
    // write.
    Files::SimulateFullDiskAfter(0);
    EXPECT_TRUE(PreferenceStore::SetInt("reminder", 1));   // on disk already
    EXPECT_FALSE(PreferenceStore::SetInt("reminder", 2));  // a change must be written
    EXPECT_FALSE(PreferenceStore::SetInt("reminder", 2));  // and is tried again while it is not on disk
    Files::SimulateFullDiskAfter(std::nullopt);
    EXPECT_TRUE(PreferenceStore::SetInt("reminder", 2));
    std::filesystem::remove(File());
    EXPECT_TRUE(PreferenceStore::SetInt("reminder", 2));  // a file gone meanwhile is written again
    PreferenceStore::Reload();
    EXPECT_EQ(PreferenceStore::GetInt("reminder"), 2);
}
