// `ragfall save dump` and `ragfall save write`, called as the app's main calls them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "SaveTestSupport.h"
#include "save/GameDataCodec.h"
#include "save/GameDataJson.h"

#include "SaveCommand.h"
#include "platform/storage/Files.h"

using namespace game;
using savetest::Fixture;
using savetest::ReadFile;

namespace {

// Runs the save command in process and checks its status, output and error text. Command turns a
// list of arguments and an input string into the call, and Result carries back what the command
// returned and printed. The round trips use pairs of fixtures, a .gd save and the .json text it
// stands for, and compare the JSON byte for byte. Bad input must give status 2, a message on err
// and nothing on out.
struct Result {
    int status;
    std::string out, err;
};

// args is taken by value because argv needs writable pointers into its strings; they stay valid
// since args is not changed after the loop. The command name goes in front first, so the callee
// sees save as argv[0] and dump or write as argv[1].
Result Command(std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), "save");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    std::istringstream in(input);
    std::ostringstream out, err;
    int status = RunSaveCommand(static_cast<int>(argv.size()), argv.data(), in, out, err);
    return {status, out.str(), err.str()};
}

class SaveCommandTest : public ::testing::Test {
protected:
    savetest::DataDir dir;
    savetest::LogCapture log;
};

}  // namespace

TEST_F(SaveCommandTest, DumpPrintsExactlyTheRecordTheIndependentImplementationPutIn) {
    for (const char* name : {"progress", "empty", "null-arrays", "shared-parts"}) {
        Result r = Command({"dump", Fixture(std::string(name) + ".gd")});
        EXPECT_EQ(r.status, 0) << name << r.err;
        EXPECT_EQ(r.out, ReadFile(Fixture(std::string(name) + ".json"))) << name;
    }
}

TEST_F(SaveCommandTest, WriteMakesTheFileAndDumpGivesTheObjectBack) {
    const std::string json = ReadFile(Fixture("null-arrays.json"));
    const std::string file = dir.path + "/out.gd";
    // A source of - makes write read the JSON from the input stream.
    Result w = Command({"write", "-", file}, json);
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_EQ(Command({"dump", file}).out, json);
    // From a file path, over an existing save.
    ASSERT_EQ(Command({"write", Fixture("progress.json"), file}).status, 0);
    EXPECT_EQ(Command({"dump", file}).out, ReadFile(Fixture("progress.json")));
}

TEST_F(SaveCommandTest, TheIndependentImplementationReadsWhatWriteMade) {
    REQUIRE_MONO();
    // Get compiles the tool on first use, so it must come after REQUIRE_MONO, which skips the test
    // when the compiler is absent.
    const auto& tool = savetest::MonoTool::Get();
    for (const char* name : {"progress", "empty", "null-arrays"}) {
        const std::string file = tool.dir() + "/written.gd";
        ASSERT_EQ(Command({"write", Fixture(std::string(name) + ".json"), file}).status, 0);
        savetest::Run r = tool.Invoke("read " + file);
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out, ReadFile(Fixture(std::string(name) + ".json"))) << name;
    }
}

TEST_F(SaveCommandTest, BadInputSaysWhatAndWhereWithStatusTwo) {
    const std::string good = ReadFile(Fixture("progress.gd"));
    const std::string cut = dir.path + "/cut.gd", junk = dir.path + "/junk.gd";
    savetest::WriteFile(cut, good.substr(0, 700));
    savetest::WriteFile(junk, "PK\3\4 not a save");
    nlohmann::json noMoney = nlohmann::json::parse(ReadFile(Fixture("progress.json")));
    noMoney.erase("money");
    nlohmann::json badPart = nlohmann::json::parse(ReadFile(Fixture("progress.json")));
    // A number in the place of a boolean, two arrays deep, to check that the path in the message
    // names both indexes.
    badPart["skins"][1]["parts"][3] = 7;
    nlohmann::json extra = nlohmann::json::parse(ReadFile(Fixture("empty.json")));
    extra["gems"] = 5;
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string message;
    };
    const std::string out = dir.path + "/never.gd";
    // Each message is only a part of the expected error text, so the cut file has two rows. It
    // keeps bytes 0 to 699, so a 4-byte read at offset 699 finds 1. 1e400 is beyond a double,
    // whose largest value is about 1.8e308, while 1e39 is a good double and fails only as a 32-bit
    // integer.
    const Case cases[] = {
        {{"dump", cut}, "", "offset 699, top level > BinaryArray (id 3) > element 4 > ClassWithId 'Structs.Skin'"},
        {{"dump", cut}, "", "member 'parts': expected 4 more bytes, the stream has 1"},
        {{"dump", junk}, "", "offset 0"},
        {{"dump", dir.path + "/missing.gd"}, "", "cannot read"},
        {{"dump", Fixture("probe.gd")}, "", "expected a Saves.GameData, found a Probe.Node"},
        {{"write", "-", out}, "{\"level\": 1,", "not JSON: byte"},
        {{"write", "-", out}, noMoney.dump(), "$.money: missing field"},
        {{"write", "-", out}, badPart.dump(), "$.skins[1].parts[3]: expected true or false, found 7"},
        {{"write", "-", out}, extra.dump(), "$.gems: unknown field"},
        // Hostile input: nesting that would overflow a recursive walk, numbers beyond double range.
        {{"write", "-", out}, std::string(100000, '[') + std::string(100000, ']'), "not a save record: $[0][0]"},
        {{"write", "-", out}, R"({"level": 1e400})", "not a save record: $.level: a number beyond the range of numbers"},
        {{"write", "-", out}, R"({"level": 1e39})", "$.level: expected a 32-bit integer, found 1e+39"},
        {{"write", "-", out}, R"({"level": -99999999999999999999999})", "$.level: expected a 32-bit integer"},
        {{"write", dir.path + "/missing.json", out}, "", "cannot read"},
        {{"dump"}, "", "usage"},
        {{"frobnicate", "x"}, "", "usage"},
    };
    for (const auto& c : cases) {
        Result r = Command(c.args, c.input);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.message << "\n" << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // The failing writes share this path, so one check after the loop shows that none of them left
    // a file.
    EXPECT_FALSE(engine::Files::Exists(out));
}
