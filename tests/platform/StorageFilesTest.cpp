// File access under the saves: atomic replacement that survives a full disk at any byte, and moving
// an unreadable file aside.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/storage/Files.h"

using engine::Files;

namespace {

// Checks the file helpers against a real temporary directory, looking at contents, directory
// entries and log text after each call. Entries shows whether a write left a temporary file
// behind, and the captured log shows whether the path and the system's reason were reported. The
// simulated full disk and the log sink are both global, so the fixture resets them in its
// destructor, even when an ASSERT ends a test early.
class StorageFilesTest : public ::testing::Test {
protected:
    StorageFilesTest() {
        char pattern[] = "/tmp/ragfall-files-test-XXXXXX";
        dir = mkdtemp(pattern);
        old = engine::Log::SetSink([this](const std::string& l) { log += l + "\n"; });
    }
    ~StorageFilesTest() override {
        Files::SimulateFullDiskAfter(std::nullopt);
        engine::Log::SetSink(std::move(old));
        std::filesystem::remove_all(dir);
    }
    // Directory iteration has no defined order, so the names are sorted to make the comparison
    // stable.
    std::vector<std::string> Entries() const {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string dir, log;
    engine::Log::Sink old;
};

}  // namespace

TEST_F(StorageFilesTest, WriteAtomicCreatesAndReplaces) {
    const std::string path = dir + "/a.bin";
    // The explicit length of 7 keeps the zero byte and what follows it; built from the bare
    // literal, the string would end after "one".
    ASSERT_TRUE(Files::WriteAtomic(path, std::string("one\0two", 7)));
    EXPECT_EQ(Files::ReadAllBytes(path), std::string("one\0two", 7));
    ASSERT_TRUE(Files::WriteAtomic(path, ""));
    EXPECT_EQ(Files::ReadAllBytes(path), "");
    EXPECT_EQ(Entries(), std::vector<std::string>{"a.bin"});
}

TEST_F(StorageFilesTest, AFullDiskAtAnyByteLeavesTheOldFileAndNoTemporary) {
    const std::string path = dir + "/save.gd";
    ASSERT_TRUE(Files::WriteAtomic(path, "previous contents"));
    const std::string next(300, 'x');
    // The budgets run from 0 to 299 bytes, each too small for the 300-byte contents, so the write
    // is cut short at every possible position.
    for (std::size_t k = 0; k < next.size(); ++k) {
        Files::SimulateFullDiskAfter(k);
        // Without clearing, the messages of an earlier round would satisfy the searches below.
        log.clear();
        EXPECT_FALSE(Files::WriteAtomic(path, next)) << k;
        EXPECT_EQ(Files::ReadAllBytes(path), "previous contents") << k;
        EXPECT_EQ(Entries(), std::vector<std::string>{"save.gd"}) << k;
        EXPECT_NE(log.find("Cannot write " + path), std::string::npos) << log;
        EXPECT_NE(log.find("No space left on device"), std::string::npos) << log;
    }
    // Lifting the limit and writing the same contents shows that the failures came from the limit
    // alone.
    Files::SimulateFullDiskAfter(std::nullopt);
    EXPECT_TRUE(Files::WriteAtomic(path, next));
    EXPECT_EQ(Files::ReadAllBytes(path), next);
}

TEST_F(StorageFilesTest, AWriteIntoAMissingDirectoryFailsWithTheOsError) {
    EXPECT_FALSE(Files::WriteAtomic(dir + "/no/such/dir/x", "data"));
    EXPECT_NE(log.find(dir + "/no/such/dir/x"), std::string::npos);
    EXPECT_NE(log.find("No such file or directory"), std::string::npos) << log;
}

TEST_F(StorageFilesTest, ReadingAMissingFileSaysWhy) {
    std::string why;
    EXPECT_FALSE(Files::ReadAllBytes(dir + "/missing", &why));
    EXPECT_EQ(why, "No such file or directory");
    EXPECT_FALSE(Files::Exists(dir + "/missing"));
}

TEST_F(StorageFilesTest, MoveAsideKeepsTheContentsUnderAUniqueTimestampedName) {
    const std::string path = dir + "/prefs.json";
    std::vector<std::string> aside;
    for (int i = 0; i < 3; ++i) {
        // The file is written anew in each round because MoveAside takes it away; the differing
        // contents show that no earlier file was overwritten.
        ASSERT_TRUE(Files::WriteAtomic(path, "broken " + std::to_string(i)));
        auto moved = Files::MoveAside(path);
        ASSERT_TRUE(moved);
        // rfind with position 0 can only match at the start, so a result of 0 means that the name
        // begins with this prefix.
        EXPECT_EQ(moved->rfind(path + ".unreadable-", 0), 0u) << *moved;
        EXPECT_EQ(Files::ReadAllBytes(*moved), "broken " + std::to_string(i));
        aside.push_back(*moved);
    }
    EXPECT_FALSE(Files::Exists(path));
    // std::unique only finds equal neighbours, hence the sort first.
    std::sort(aside.begin(), aside.end());
    EXPECT_EQ(std::unique(aside.begin(), aside.end()), aside.end());  // three moves in a second: three files
    EXPECT_FALSE(Files::MoveAside(dir + "/missing"));
    EXPECT_NE(log.find("Cannot move " + dir + "/missing aside"), std::string::npos);
}
