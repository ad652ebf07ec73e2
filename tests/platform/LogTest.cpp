// Log levels: stderr takes lines from its level up; a test's sink takes every line.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Log.h"
#include "support/LogCapture.h"

using engine::Log;

namespace {

// Sets the stderr level for one test and puts the previous one back.
struct LevelScope {
    // The initialiser reads the current level into `old` before the body sets the new one; reading
    // it in the body after SetLevel would save the wrong level.
    explicit LevelScope(Log::Level level) : old(Log::level()) { Log::SetLevel(level); }
    // Runs at the end of each loop pass in the first test as well, so every case starts from the
    // level the process had before.
    ~LevelScope() { Log::SetLevel(old); }
    Log::Level old;
};

void WriteOneOfEach() {
    Log::Debug("debug line ", 1);
    Log::Info("info line ", 2);
    Log::Line("plain line");
    Log::Warn("warning line ", 3);
    Log::Error("error line ", 4);
}

}  // namespace

TEST(Log, StderrShowsItsLevelAndAbove) {
    struct Case {
        Log::Level level;
        const char* shown;
    };
    const Case cases[] = {
        {Log::Level::Debug, "debug line 1\ninfo line 2\nplain line\nwarning line 3\nerror line 4\n"},
        {Log::Level::Info, "info line 2\nplain line\nwarning line 3\nerror line 4\n"},
        {Log::Level::Warning, "warning line 3\nerror line 4\n"},
        {Log::Level::Error, "error line 4\n"},
    };
    for (const Case& c : cases) {
        LevelScope scope(c.level);
        // Capturing starts after the level is set and must be ended by GetCapturedStderr in the
        // same pass, as gtest allows one stderr capture at a time.
        testing::internal::CaptureStderr();
        WriteOneOfEach();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.shown) << "level " << static_cast<int>(c.level);
    }
}

TEST(Log, ASinkReceivesEveryLevelWhateverStderrShows) {
    LevelScope scope(Log::Level::Error);
    support::LogCapture log;
    WriteOneOfEach();
    EXPECT_EQ(log.All(), "debug line 1\ninfo line 2\nplain line\nwarning line 3\nerror line 4\n");
}

TEST(Log, LevelNames) {
    EXPECT_EQ(Log::ParseLevel("debug"), Log::Level::Debug);
    EXPECT_EQ(Log::ParseLevel("info"), Log::Level::Info);
    EXPECT_EQ(Log::ParseLevel("warning"), Log::Level::Warning);
    EXPECT_EQ(Log::ParseLevel("warn"), Log::Level::Warning);
    EXPECT_EQ(Log::ParseLevel("error"), Log::Level::Error);
    // Names match in lower case only, and a number is no name. The result is tested as present or
    // absent here, not compared with a level.
    for (const char* bad : {"", "DEBUG", "verbose", "2"}) EXPECT_FALSE(Log::ParseLevel(bad)) << bad;
}
