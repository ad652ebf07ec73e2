// Analytics: the local JSON-lines log in the data directory, and the scripted recorder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/ScriptedAnalytics.h"
#include "platform/storage/Paths.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A missing file gives an empty list, not an error. A last line without a newline is still
// returned, which the torn-line test relies on.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// A fresh data directory per test; the log is captured.
class LocalAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/ragfall-analytics-XXXXXX";
        dir = mkdtemp(tmpl);
        // The data path is process-wide, so the old one is kept for TearDown to put back.
        previousData = Paths::persistentDataPath();
        Paths::SetPersistentDataPath(dir.string());
        previousSink = Log::SetSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        Log::SetSink(previousSink);
        Paths::SetPersistentDataPath(previousData);
        // Last, once nothing points here any more. The loggers are locals of the test bodies, so
        // their final flush on destruction has already happened.
        fs::remove_all(dir);
    }
    fs::path file() const { return dir / "analytics.jsonl"; }

    fs::path dir;
    std::string previousData;
    Log::Sink previousSink;
    std::vector<std::string> log;
};

// {"time":"YYYY-MM-DDTHH:MM:SS.mmmZ", at the start of a line.
bool StartsWithTimeStamp(const std::string& line) {
    // A d stands for any digit and every other character for itself, which works because the fixed
    // text contains no d.
    const std::string shape = R"({"time":"dddd-dd-ddTdd:dd:dd.dddZ",)";
    // Keeps the loop from reading past the end of a short line.
    if (line.size() < shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        bool digit = line[i] >= '0' && line[i] <= '9';
        if (shape[i] == 'd' ? !digit : line[i] != shape[i]) return false;
    }
    return true;
}

// The order matters, since parameters are written in the order they were set and the tests compare
// whole lines.
AnalyticsParams LevelParams(int number, int loop, int count) {
    return {{"level_number", number}, {"level_loop", loop}, {"level_count", count}};
}

TEST_F(LocalAnalyticsTest, WritesOneJsonObjectPerEventWithExactNamesAndParameters) {
    LocalAnalytics a;
    a.ReportEvent("level_start", LevelParams(40, 2, 7));
    AnalyticsParams finish = LevelParams(40, 2, 7);
    finish.Set("result", "win");
    a.ReportEvent("level_finish", finish);
    EXPECT_FALSE(fs::exists(file())) << "buffered until flushed";
    a.Flush();

    auto lines = Lines(file());
    ASSERT_EQ(lines.size(), 2u);
    for (auto& line : lines) EXPECT_TRUE(StartsWithTimeStamp(line)) << line;
    // The time differs from run to run, so the comparison starts at the event field behind it.
    auto body = [](const std::string& line) { return line.substr(line.find(",\"event\"")); };
    EXPECT_EQ(body(lines[0]), R"(,"event":"level_start","params":{"level_number":40,"level_loop":2,"level_count":7}})");
    EXPECT_EQ(body(lines[1]),
              R"(,"event":"level_finish","params":{"level_number":40,"level_loop":2,"level_count":7,"result":"win"}})");
    EXPECT_TRUE(log.empty());
}

TEST_F(LocalAnalyticsTest, KeepsValueTypesAndTheOrderTheParametersWereSetIn) {
    LocalAnalytics a;
    AnalyticsParams p{{"zeta", 0.1f}, {"alpha", true}, {"mid", "01_tap"}, {"count", 3}};
    // Setting a key again changes its value but not its place: zeta stays first, now with 0.25.
    p.Set("zeta", 0.25f);  // replaced in place
    a.ReportEvent("tutorial", p);
    a.ReportEvent("empty");
    a.Flush();
    auto lines = Lines(file());
    ASSERT_EQ(lines.size(), 2u);
    // ordered_json keeps the order found in the file; plain json sorts its keys and would hide a
    // wrong order.
    auto j = nlohmann::ordered_json::parse(lines[0]);
    EXPECT_EQ(j["params"].dump(), R"({"zeta":0.25,"alpha":true,"mid":"01_tap","count":3})");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["params"], nlohmann::json::object());
}

TEST_F(LocalAnalyticsTest, FloatsAreWrittenInTheirShortestForm) {
    // An empty time leaves the time field out. Widened to double, 0.1f would print as
    // 0.10000000149011612, so the value has to be formatted as a float.
    EXPECT_EQ(LocalAnalytics::Line("", "e", {{"v", 0.1f}}), R"({"event":"e","params":{"v":0.1}})");
    EXPECT_EQ(LocalAnalytics::Line("", "e", {{"v", 1.0f / 3.0f}}), R"({"event":"e","params":{"v":0.33333334}})");
}

TEST(LocalAnalyticsLineTest, TheKeptLineHasTheLibrarysBytes) {
    // A \x escape takes in every hex digit that follows, so the space after \x7f is needed:
    // without it the e of "end" would become part of the number.
    const std::string ascii = "quote\" back\\ slash/ \b\f\n\r\t \x01\x1f \x7f end";
    // Inputs on which WriteLine could differ from Line: the int limits, control characters, empty
    // names, NaN, large floats, and bytes that are not UTF-8, in keys and event names as well as
    // values.
    const std::vector<std::pair<std::string, AnalyticsParams>> events = {
        {"level_start", LevelParams(1, 1, 3)},
        {"level_finish", {{"level_number", -7}, {"level_loop", INT_MIN}, {"level_count", INT_MAX}, {"result", "lose"}}},
        {"tutorial", {{"ad_type", "01_tap"}}},
        {"flags", {{"on", true}, {"off", false}}},
        {"escapes", {{ascii, ascii}}},
        {"", {}},
        {"float", {{"v", 0.1f}, {"w", 100.0f}, {"x", 1e20f}, {"nan", std::nanf("")}}},
        {"utf8", {{"ad_type", "caf\xc3\xa9"}}},
        {"bad", {{"ad_type", std::string("\xff\xfe bad")}}},
        {"bad key \xc3", {{"k\x80", 1}}},
    };
    // The same string is reused for every case and starts out filled, so WriteLine has to replace
    // its content; appending, or leaving an old tail, would fail the comparison.
    std::string kept = "left over from the last line, longer than some lines";
    for (const std::string& time : {std::string(), std::string("2026-12-23T00:37:32.123Z")})
        for (const auto& [name, params] : events) {
            LocalAnalytics::WriteLine(kept, time, name, params);
            EXPECT_EQ(kept, LocalAnalytics::Line(time, name, params)) << name;
        }
}

TEST_F(LocalAnalyticsTest, EventsKeptPastAFullBufferAreWrittenInOrder) {
    // A regular file where a directory is needed makes every write fail, even for a user whom
    // permissions would not stop.
    std::ofstream(dir / "not-a-dir") << "x";
    Paths::SetPersistentDataPath((dir / "not-a-dir").string());
    LocalAnalytics a;
    const int events = static_cast<int>(LocalAnalytics::kFlushAt) + 3;  // each past the 32nd tries again
    for (int i = 0; i < events; ++i) a.ReportEvent("level_start", LevelParams(i, 1, i));
    // Reaching the limit set off flushes that failed, and none of them lost an event. The single
    // Flush after the path is repaired writes them all.
    EXPECT_EQ(a.buffered(), static_cast<std::size_t>(events));
    Paths::SetPersistentDataPath(dir.string());
    a.Flush();
    auto lines = Lines(file());
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(events));
    for (int i = 0; i < events; ++i) EXPECT_EQ(nlohmann::json::parse(lines[static_cast<std::size_t>(i)])["params"]["level_number"], i);
}

TEST_F(LocalAnalyticsTest, FlushesByItselfWhenTheBufferFills) {
    LocalAnalytics a;
    // One event short of the limit leaves no file. The next event sets off the flush and is itself
    // part of what is written.
    for (std::size_t i = 0; i < LocalAnalytics::kFlushAt - 1; ++i) a.ReportEvent("tutorial", {{"ad_type", "01_tap"}});
    EXPECT_FALSE(fs::exists(file()));
    a.ReportEvent("tutorial", {{"ad_type", "02_push"}});
    EXPECT_EQ(Lines(file()).size(), LocalAnalytics::kFlushAt);
    EXPECT_EQ(a.buffered(), 0u);
}

TEST_F(LocalAnalyticsTest, AppendsAcrossRunsAndFlushesWhenDestroyed) {
    {
        LocalAnalytics a;
        // No Flush follows: the destructor at the end of this block has to write the event.
        a.ReportEvent("level_start", LevelParams(1, 1, 1));
    }
    {
        LocalAnalytics b;
        b.ReportEvent("level_start", LevelParams(2, 1, 2));
        b.Flush();
        b.Flush();  // nothing more to write
    }
    auto lines = Lines(file());
    // Two lines show that the second logger appended to the first one's file and that its repeated
    // Flush added nothing.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["params"]["level_number"], 2);
}

TEST_F(LocalAnalyticsTest, TheDataDirectoryIsLookedUpAtEachWrite) {
    LocalAnalytics a;
    // Neither level exists yet, so the write has to create both directories.
    fs::path later = dir / "later" / "data";
    Paths::SetPersistentDataPath(later.string());  // --data-dir parsed after the service was made
    a.ReportEvent("level_start", LevelParams(1, 1, 1));
    a.Flush();
    EXPECT_EQ(a.path(), (later / "analytics.jsonl").string());
    EXPECT_EQ(Lines(later / "analytics.jsonl").size(), 1u);
}

TEST_F(LocalAnalyticsTest, AFailedWriteIsLoggedAndItsEventsAreWrittenLater) {
    std::ofstream(dir / "not-a-dir") << "x";
    Paths::SetPersistentDataPath((dir / "not-a-dir").string());
    LocalAnalytics a;
    a.ReportEvent("level_start", LevelParams(1, 1, 1));
    EXPECT_NO_THROW(a.Flush());
    EXPECT_EQ(a.buffered(), 1u);
    // back() on an empty vector is undefined, so the test stops here if nothing was logged.
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("not-a-dir"), std::string::npos) << log.back();
    EXPECT_NE(log.back().find("1 events kept"), std::string::npos) << log.back();

    Paths::SetPersistentDataPath(dir.string());
    // The new event joins the one that was kept, and the kept one has to come first in the file.
    a.ReportEvent("level_finish", LevelParams(1, 1, 1));
    a.Flush();
    auto lines = Lines(file());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "level_start");
}

TEST_F(LocalAnalyticsTest, ALineTornByAnEarlierCrashDoesNotSwallowTheNextEvent) {
    // The temporary stream closes at the end of the statement, so the fragment is on disk before
    // the logger starts. It has no newline at its end.
    std::ofstream(file()) << R"({"time":"2026-01-01T00:00:00.000Z","event":"level_st)";
    LocalAnalytics a;
    a.ReportEvent("level_start", LevelParams(3, 1, 3));
    a.Flush();
    auto lines = Lines(file());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "level_start");
}

TEST_F(LocalAnalyticsTest, TextThatIsNotUtf8IsReplacedNotThrown) {
    LocalAnalytics a;
    // The bytes 0xff and 0xfe do not occur in UTF-8, and the JSON library's default dump throws on
    // them.
    EXPECT_NO_THROW(a.ReportEvent("tutorial", {{"ad_type", std::string("\xff\xfe bad")}}));
    a.Flush();
    auto lines = Lines(file());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(nlohmann::json::accept(lines[0])) << lines[0];
}

TEST(AnalyticsValueTest, ReadsAsTheLogTextShowsIt) {
    EXPECT_EQ(AnalyticsValue(12).ToString(), "12");
    EXPECT_EQ(AnalyticsValue(0.5f).ToString(), "0.5");
    EXPECT_EQ(AnalyticsValue("02_push").ToString(), "02_push");
    EXPECT_EQ(AnalyticsValue(true).ToString(), "true");
    EXPECT_EQ(AnalyticsValue(7L), AnalyticsValue(7));
    // A string literal converts to bool more readily than to std::string, so the value type needs
    // to take const char* in its own right.
    EXPECT_NE(AnalyticsValue("1"), AnalyticsValue(1)) << "text stays text, not bool or int";
}

TEST(ScriptedAnalyticsTest, RecordsEventsAndFlushesInOrder) {
    ScriptedAnalytics a;
    a.ReportEvent("level_start", LevelParams(5, 1, 9));
    // Flushed between the two events, so the second one records one flush before it.
    a.Flush();
    a.ReportEvent("tutorial", {{"ad_type", "03_swipe"}});
    EXPECT_EQ(a.calls(), (std::vector<std::string>{"ReportEvent level_start", "Flush", "ReportEvent tutorial"}));
    ASSERT_EQ(a.events().size(), 2u);
    EXPECT_EQ(a.events()[0].params, LevelParams(5, 1, 9));
    EXPECT_EQ(a.events()[1].flushesBefore, 1);
    // Find returns a pointer, which is dereferenced here because the key was set just above.
    EXPECT_EQ(*a.events()[1].params.Find("ad_type"), AnalyticsValue("03_swipe"));
}

}  // namespace
