// The save file's encoding: round trips, the fixtures the independent implementation made, both
// directions against that implementation live, and damaged files.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "SaveTestSupport.h"
#include "save/GameDataCodec.h"
#include "save/GameDataJson.h"
#include "save/LoaderData.h"

using namespace game;
using savetest::Fixture;
using savetest::ReadFile;

namespace {

// The library name stored in the files made by the independent implementation. Reading those
// fixtures must report it, and byte comparisons must write with it, since the name is part of the
// output.
const char* kMonoLibrary = "SaveTool, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Expected records come from JSON and not from the codec, so a mistake made alike in its reading
// and writing cannot hide.
GameData FromJsonFile(const std::string& path) {
    return GameDataJson::FromJson(nlohmann::json::parse(ReadFile(path)), GameDataJson::Mode::Strict);
}

GameData Progress() { return FromJsonFile(Fixture("progress.json")); }

// Records that exercise arrays, nested records and every way an array can be absent.
std::vector<std::pair<std::string, GameData>> Records() {
    std::vector<std::pair<std::string, GameData>> r;
    r.push_back({"first run", LoaderData::FirstRunRecord()});
    r.push_back({"empty", GameData{}});
    r.push_back({"progress", Progress()});
    GameData mixed = Progress();
    // One null and one empty parts array in the same record: the two must stay distinct through
    // the encoding.
    mixed.skins[2].parts.SetNull();
    mixed.skins[4].parts = SaveArray<bool>::Empty();
    mixed.weapons = SaveArray<bool>::Empty();
    mixed.selectedSkin.selectedParts.SetNull();
    // The ends of the 32-bit range, -2147483648 and 2147483647, show that no bits or sign are
    // lost.
    mixed.money = INT32_MIN;
    mixed.level = INT32_MAX;
    mixed.interPart = {-1, 14};
    r.push_back({"null and empty arrays", mixed});
    GameData big = LoaderData::FirstRunRecord();
    // 300 elements exceed 255, so a length kept in a single byte would come back wrong.
    big.weapons = SaveArray<bool>(300, true);
    big.skins = SaveArray<Skin>(40, Skin{SaveArray<bool>(15, true)});
    r.push_back({"long arrays", big});
    return r;
}

}  // namespace

TEST(GameDataCodecTest, RoundTripKeepsEveryFieldArrayAndNullArray) {
    for (const auto& [name, record] : Records()) {
        std::string bytes = GameDataCodec::Write(record);
        EXPECT_EQ(GameDataCodec::Read(bytes), record) << name;
        // Comparing bytes as well as records catches a difference that record equality might not
        // see.
        EXPECT_EQ(GameDataCodec::Write(GameDataCodec::Read(bytes)), bytes) << name;
    }
}

// Players' save files hold what this writer wrote before: every record, under every library name
// (none: system classes), gives the bytes checked in under fixtures/written, into a writer and a
// buffer kept from one record to the next as into fresh ones.
TEST(GameDataCodecTest, WritesTheCheckedInBytesWithAKeptWriterAndBuffer) {
    const std::pair<const char*, std::string> libraries[] = {
        {"default", GameDataCodec::kDefaultLibrary}, {"mono", kMonoLibrary}, {"system", ""}};
    GameDataCodec::Writer writer;
    std::string kept;
    // On the second pass the writer and buffer have already handled every record under every
    // library name, so anything left over from a longer or different record would show.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [suffix, library] : libraries)
            for (const auto& [name, record] : Records()) {
                // The record name and suffix form the file name: "first run" with "default" gives
                // written/first-run-default.gd.
                std::string file = name;
                std::replace(file.begin(), file.end(), ' ', '-');
                file = Fixture("written/" + file + "-" + suffix + ".gd");
                const std::string expected = ReadFile(file);
                writer.Write(record, library, kept);
                // The form of mismatch with both ends stops at the shorter string. If one is a
                // prefix of the other, the offset is the shorter one's length.
                const auto at = std::mismatch(kept.begin(), kept.end(), expected.begin(), expected.end()).first - kept.begin();
                EXPECT_EQ(kept, expected) << file << ", pass " << pass << ": first difference at byte " << at;
                // The same record through the one-shot call, which uses neither the kept writer
                // nor the kept buffer.
                EXPECT_EQ(GameDataCodec::Write(record, library), expected) << file;
            }
}

TEST(GameDataCodecTest, ReadsTheFixturesOfTheIndependentImplementation) {
    for (const char* name : {"progress", "empty", "null-arrays", "shared-parts"}) {
        std::string library;
        // The library name comes back through the optional second argument; other calls leave it
        // out.
        GameData read = GameDataCodec::Read(ReadFile(Fixture(std::string(name) + ".gd")), &library);
        EXPECT_EQ(read, FromJsonFile(Fixture(std::string(name) + ".json"))) << name;
        EXPECT_EQ(library, kMonoLibrary) << name;
    }
    // An empty record has no arrays at all: they stay null, not empty.
    GameData empty = GameDataCodec::Read(ReadFile(Fixture("empty.gd")));
    EXPECT_TRUE(empty.skins.isNull());
    EXPECT_TRUE(empty.weapons.isNull());
    EXPECT_TRUE(empty.selectedSkin.selectedParts.isNull());
}

TEST(GameDataCodecTest, WritesTheSameBytesAsTheIndependentImplementation) {
    // Same library name, same record: the layout (ids, inline value types, metadata reuse, array
    // order) matches the platform serializer byte for byte.
    for (const char* name : {"progress", "empty", "null-arrays"}) {
        std::string expected = ReadFile(Fixture(std::string(name) + ".gd"));
        EXPECT_EQ(GameDataCodec::Write(FromJsonFile(Fixture(std::string(name) + ".json")), kMonoLibrary), expected)
            << name;
    }
}

TEST(GameDataCodecTest, EveryTruncationIsAReportedErrorNeverARecord) {
    const std::string bytes = GameDataCodec::Write(Progress());
    // Runs from the empty file to one that lacks only its last byte; the whole file is left out
    // because it must be accepted.
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        try {
            GameDataCodec::Read(std::string_view(bytes).substr(0, k));
            ADD_FAILURE() << "a file cut at byte " << k << " was accepted";
        } catch (const SaveFormatError& e) {
            // Catching only SaveFormatError matters: another exception type escapes the loop and
            // fails the test. The text must also give an offset.
            EXPECT_NE(std::string(e.what()).find("offset"), std::string::npos) << e.what();
        }
    }
}

TEST(GameDataCodecTest, FlippedBytesAreReadOrRejectedButNeverCrash) {
    const std::string bytes = ReadFile(Fixture("progress.gd"));
    int rejected = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        for (unsigned char mask : {0x01, 0xff}) {
            // Each byte is damaged alone in a new copy. For 0x05, mask 0x01 gives 0x04 and mask
            // 0xff gives 0xfa.
            std::string damaged = bytes;
            damaged[i] = static_cast<char>(damaged[i] ^ mask);
            try {
                // Returning a record is acceptable here, since a changed byte inside a number
                // still forms a valid file. Only a crash or another exception type fails.
                GameDataCodec::Read(damaged);
            } catch (const SaveFormatError&) {
                ++rejected;
            }
        }
    // Guards against a loop that passes because the damage never reaches the reader.
    EXPECT_GT(rejected, 0);
}

namespace {

// The edit is a plain function pointer, so the lambdas in the table must not capture anything. It
// takes its string by value and leaves the caller's bytes alone.
struct Damage {
    const char* name;
    std::string (*apply)(std::string);
    const char* message;  // part of the error text
};

// Changes the first occurrence only. If the pattern is absent the test fails, and the bytes return
// unchanged, so a changed fixture cannot pass for a damaged one.
std::string Replace(std::string bytes, const std::string& from, const std::string& to) {
    auto at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << "fixture pattern not found";
    if (at != std::string::npos) bytes.replace(at, from.size(), to);
    return bytes;
}

}  // namespace

TEST(GameDataCodecTest, DamageIsReportedWithWhereAndWhat) {
    using namespace std::string_literals;
    // Patterns with zero bytes need the s suffix, or the string would end at the first zero. The
    // replacements keep the length: \x05 is the length of the name that follows, and honey has
    // five letters like money, so the reader gets past the name and objects to the member itself.
    // In the same way 0x63 is the 99 and 0x13 the 19 of the messages.
    const Damage cases[] = {
        {"not a save at all", [](std::string) { return "{\"level\": 3}"s; }, "not an object-graph stream"},
        {"another root type", [](std::string b) { return Replace(b, "Saves.GameData", "Saves.GameDatX"); },
         "root: expected a Saves.GameData, found a Saves.GameDatX"},
        {"a member renamed", [](std::string b) { return Replace(b, "\x05money", "\x05honey"); },
         "has no member 'money'"},
        // weapons: ArraySinglePrimitive id 4, 6 elements, Boolean -> Byte
        {"weapons of the wrong type",
         [](std::string b) { return Replace(b, "\x0f\x04\0\0\0\x06\0\0\0\x01"s, "\x0f\x04\0\0\0\x06\0\0\0\x02"s); },
         "GameData.weapons[0]: expected a Boolean, found a Byte"},
        // skins: MemberReference to id 3 -> 99
        {"a dangling reference", [](std::string b) { return Replace(b, "\x09\x03\0\0\0"s, "\x09\x63\0\0\0"s); },
         "MemberReference to object id 99"},
        {"an unknown record type", [](std::string b) { return Replace(b, "\x0f\x04\0\0\0"s, "\x13\x04\0\0\0"s); },
         "found unknown record (19)"},
        {"no MessageEnd", [](std::string b) { return b.substr(0, b.size() - 1); }, "ends before its MessageEnd"},
    };
    const std::string bytes = ReadFile(Fixture("progress.gd"));
    for (const auto& c : cases) {
        try {
            // Every case starts from the intact fixture, since apply works on its own copy.
            GameDataCodec::Read(c.apply(bytes));
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const SaveFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

// ---------------------------------------------------------------- live, against mono

TEST(GameDataCodecTest, TheIndependentImplementationReadsOurFilesEqual) {
    // Comes before the tool is fetched, because the rest of the test depends on mono.
    REQUIRE_MONO();
    const auto& tool = savetest::MonoTool::Get();
    for (const auto& [name, record] : Records()) {
        std::string file = tool.dir() + "/ours.gd";
        savetest::WriteFile(file, GameDataCodec::Write(record));
        savetest::Run r = tool.Invoke("read " + file);
        // Stops the test here, because after a failed run the output need not be JSON and the
        // parse below would throw.
        ASSERT_EQ(r.status, 0) << name << ": " << r.out;
        // Both sides are plain json values, whose objects compare by content, so the order of keys
        // and the spacing do not matter.
        EXPECT_EQ(nlohmann::json::parse(r.out), nlohmann::json(GameDataJson::ToJson(record))) << name;
    }
}

TEST(GameDataCodecTest, WeReadTheIndependentImplementationsFilesEqual) {
    REQUIRE_MONO();
    const auto& tool = savetest::MonoTool::Get();
    for (const auto& [name, record] : Records())
        for (const char* option : {"", " --share-parts"}) {
            std::string json = tool.dir() + "/record.json", file = tool.dir() + "/theirs.gd";
            savetest::WriteFile(json, GameDataJson::ToJson(record).dump());
            savetest::Run r = tool.Invoke("write " + json + " " + file + option);
            ASSERT_EQ(r.status, 0) << name << ": " << r.out;
            EXPECT_EQ(GameDataCodec::Read(ReadFile(file)), record) << name << option;
        }
}
