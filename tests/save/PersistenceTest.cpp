// Preference access: the exact date-time texts, JSON-valued preferences and the three toggles.
#include <gtest/gtest.h>

#include "SaveTestSupport.h"
#include "platform/storage/PreferenceStore.h"
#include "save/Persistence.h"
#include "save/PreferenceKeys.h"

using namespace game;
using engine::PreferenceStore;

namespace {

// Checks that times, JSON values and toggles written through Persistence land in PreferenceStore
// in a fixed form and read back the same. Some tests write through Persistence and look at the raw
// stored text; others plant raw text and read it through Persistence. A failed read gives the zero
// time or the caller's default, so the log is what tells a damaged value from a missing one. The
// log grows during a test, which makes the order of its checks matter.
class PersistenceTest : public ::testing::Test {
protected:
    savetest::DataDir dir;
    savetest::LogCapture log;
};

// Make's result is dereferenced without a check, so callers may pass only dates and times that
// exist. Impossible ones, such as 02/30, are tried as text in ParsingIsExact.
DateTime At(int y, int mo, int d, int h, int mi, int s) { return *DateTime::Make(y, mo, d, h, mi, s); }

}  // namespace

TEST_F(PersistenceTest, TimeWithoutSecondsIsStoredAsMinutesAndDoesNotParseWithSeconds) {
    Persistence::SaveTimeToPersist("t", At(2024, 3, 7, 14, 5, 9), false);
    EXPECT_EQ(PreferenceStore::GetString("t"), "03/07/2024 14:05");
    EXPECT_EQ(Persistence::GetTimeFromPersistByKey("t", false), At(2024, 3, 7, 14, 5, 0));
    // This check has to come before the next read, which logs the same message on purpose: 14:05
    // has no seconds, so asking for them fails.
    EXPECT_FALSE(log.Has("Error parsing Time!"));
    EXPECT_TRUE(Persistence::GetTimeFromPersistByKey("t", true).IsZero());
    EXPECT_TRUE(log.Has("Error parsing Time!"));
}

TEST_F(PersistenceTest, TimeWithSecondsRoundTrips) {
    Persistence::SaveTimeToPersist("t", At(1999, 12, 31, 23, 59, 58), true);
    EXPECT_EQ(PreferenceStore::GetString("t"), "12/31/1999 23:59:58");
    EXPECT_EQ(Persistence::GetTimeFromPersistByKey("t", true), At(1999, 12, 31, 23, 59, 58));
    // Without seconds the longer text is not the format either.
    EXPECT_TRUE(Persistence::GetTimeFromPersistByKey("t", false).IsZero());
}

TEST_F(PersistenceTest, ParsingIsExact) {
    struct Case {
        const char* text;
        bool seconds;
        bool ok;
    };
    // 2024 is a leap year and 2023 is not, so 02/29 passes in one and fails in the other. The
    // years 0001 and 9999 pass, while 0000 does not.
    const Case cases[] = {
        {"03/07/2024 14:05", false, true},     {"12/31/9999 23:59:59", true, true},
        {"01/01/0001 00:00:00", true, true},   {"02/29/2024 00:00", false, true},
        {"3/07/2024 14:05", false, false},     {"03/07/2024 14:05 ", false, false},
        {" 03/07/2024 14:05", false, false},   {"03-07-2024 14:05", false, false},
        {"02/30/2024 10:00", false, false},    {"02/29/2023 10:00", false, false},
        {"13/01/2024 00:00", false, false},    {"03/07/2024 24:00", false, false},
        {"03/07/2024 14:60", false, false},    {"03/07/0000 14:05", false, false},
        {"03/07/2024 14:05:60", true, false},  {"03/07/24 14:05", false, false},
        {"03/07/2024 2:05 PM", false, false},  {"0x/07/2024 14:05", false, false},
    };
    for (const auto& c : cases) {
        // An empty log is the only sign of success here. The zero value cannot serve, because
        // 01/01/0001 00:00:00 is a valid text that parses to exactly that value.
        log.lines.clear();
        DateTime t = Persistence::GetTimeFromPersist(c.text, c.seconds);
        bool parsed = log.lines.empty();
        EXPECT_EQ(parsed, c.ok) << c.text;
        if (parsed) EXPECT_EQ(t.Format(c.seconds), c.text);
        else EXPECT_TRUE(t.IsZero()) << c.text;
    }
}

TEST_F(PersistenceTest, MissingOrEmptyTimeIsTheZeroValueWithoutComplaint) {
    EXPECT_TRUE(Persistence::GetTimeFromPersistByKey("never", true).IsZero());
    EXPECT_TRUE(Persistence::GetTimeFromPersist("", false).IsZero());
    EXPECT_TRUE(log.lines.empty());
    DateTime zero;
    EXPECT_EQ(zero.Format(true), "01/01/0001 00:00:00");
    EXPECT_EQ(zero, At(1, 1, 1, 0, 0, 0));
}

TEST_F(PersistenceTest, DateTimeArithmeticAcrossMonthsAndLeapDays) {
    // 28 February to 2 March is three days in 2024, by way of the 29th and the 1st, and two in
    // 2023.
    EXPECT_EQ(SecondsBetween(At(2024, 2, 28, 12, 0, 0), At(2024, 3, 2, 12, 0, 0)), 3 * 86400);
    EXPECT_EQ(SecondsBetween(At(2023, 2, 28, 12, 0, 0), At(2023, 3, 2, 12, 0, 0)), 2 * 86400);
    DateTime t = At(2000, 2, 29, 23, 59, 59).AddSeconds(1);
    EXPECT_EQ(t.Format(true), "03/01/2000 00:00:00");
    EXPECT_LT(At(2024, 1, 1, 0, 0, 0), At(2024, 1, 1, 0, 0, 1));
}

TEST_F(PersistenceTest, EncryptedValuesArePlainJsonText) {
    EXPECT_EQ(Persistence::GetEncrypted<int>(PreferenceKeys::kRateUsResult, 0), 0);
    Persistence::SaveEncrypted(PreferenceKeys::kRateUsResult, -1);
    EXPECT_EQ(Persistence::GetEncrypted<int>(PreferenceKeys::kRateUsResult, 0), -1);
    EXPECT_EQ(PreferenceStore::GetString(PreferenceKeys::kRateUsResult), "-1");
    Persistence::SaveEncrypted(PreferenceKeys::kRateUsLastShow, std::string("03/07/2024 14:05:09"));
    // A string is stored with its JSON quotes, so the raw text is two characters longer than the
    // value GetEncrypted returns.
    EXPECT_EQ(PreferenceStore::GetString(PreferenceKeys::kRateUsLastShow), "\"03/07/2024 14:05:09\"");
    EXPECT_EQ(Persistence::GetEncrypted<std::string>(PreferenceKeys::kRateUsLastShow, ""), "03/07/2024 14:05:09");
    // They survive a restart.
    PreferenceStore::Reload();
    EXPECT_EQ(Persistence::GetEncrypted<int>(PreferenceKeys::kRateUsResult, 0), -1);
}

TEST_F(PersistenceTest, ADamagedEncryptedValueGivesTheDefaultAndALogLine) {
    PreferenceStore::SetString(PreferenceKeys::kRateUsResult, "yes");
    EXPECT_EQ(Persistence::GetEncrypted<int>(PreferenceKeys::kRateUsResult, 7), 7);
    EXPECT_TRUE(log.Has("Preference RateUsResult holds yes")) << log.All();
    // This is valid JSON, but a string; it is not converted to the number 1.
    PreferenceStore::SetString(PreferenceKeys::kRateUsResult, "\"1\"");
    EXPECT_EQ(Persistence::GetEncrypted<int>(PreferenceKeys::kRateUsResult, 7), 7);
    PreferenceStore::SetString(PreferenceKeys::kRateUsResult, "");
    EXPECT_EQ(Persistence::GetEncrypted<int>(PreferenceKeys::kRateUsResult, 7), 7);
}

TEST_F(PersistenceTest, EveryStoredTextReadsAsTheJsonParserReadsIt) {
    // The plain forms are read without the parser; each must give what the parser gives.
    const char* texts[] = {"1",   "-1",     "0",     "-0",   "01",         "+1",     "1.0",          " 1",
                           "12a", "-",      "2147483647", "-2147483648", "2147483648", "\"abc\"", "\"\"",
                           "\"a\\\"b\"", "\"a\\\\b\"", "\"tab\there\"", "\"x", "x\"", "\"", "null"};
    // Gives the expected answer for each text: the type of the fallback picks the conversion, and
    // an exception from either the parse or the conversion gives the fallback itself. For -1 that
    // means -1 as an int and none as a string.
    auto parsed = [](const std::string& text, auto fallback) {
        try {
            return engine::ParseJsonInput(text).get<decltype(fallback)>();
        } catch (const std::exception&) {
            return fallback;
        }
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        PreferenceStore::SetString(PreferenceKeys::kRateUsResult, text);
        EXPECT_EQ(Persistence::GetEncrypted<int>(PreferenceKeys::kRateUsResult, 7), parsed(text, 7));
        EXPECT_EQ(Persistence::GetEncrypted<std::string>(PreferenceKeys::kRateUsResult, "none"),
                  parsed(text, std::string("none")));
    }
}

TEST_F(PersistenceTest, EveryValueIsStoredAsTheJsonLibraryWritesIt) {
    // Compact output without ASCII escaping, so UTF-8 bytes such as those in Zo\xc3\xab stay as
    // they are; the replace handler keeps dump from throwing on invalid UTF-8.
    auto library = [](const auto& v) {
        return nlohmann::json(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    // The smallest int is written as a subtraction because the literal 2147483648 does not fit an
    // int, and the list needs elements of one type.
    for (int v : {0, 1, -1, 42, 2147483647, -2147483647 - 1}) {
        Persistence::SaveEncrypted(PreferenceKeys::kRateUsResult, v);
        EXPECT_EQ(PreferenceStore::GetString(PreferenceKeys::kRateUsResult), library(v)) << v;
    }
    for (std::string v : {"", "03/07/2024 14:05:09", "a \"quote\"", "back\\slash", "tab\there", "Zo\xc3\xab"}) {
        Persistence::SaveEncrypted(PreferenceKeys::kRateUsLastShow, v);
        EXPECT_EQ(PreferenceStore::GetString(PreferenceKeys::kRateUsLastShow), library(v)) << v;
    }
}

TEST_F(PersistenceTest, TogglesHaveTheirDefaultsAndPersist) {
    EXPECT_EQ(Persistence::Vibration(), 0);
    EXPECT_EQ(Persistence::Sounds(), 1);
    EXPECT_EQ(Persistence::BGMusic(), 1);
    // Each toggle is set to the opposite of its default, and the reads after Reload use -1 as
    // their own default, so a lost write cannot pass for a stored 0 or 1.
    Persistence::SetVibration(1);
    Persistence::SetSounds(0);
    Persistence::SetBGMusic(0);
    PreferenceStore::Reload();
    EXPECT_EQ(PreferenceStore::GetInt("VibrOnOff", -1), 1);
    EXPECT_EQ(PreferenceStore::GetInt("SFXOnOff", -1), 0);
    EXPECT_EQ(PreferenceStore::GetInt("BGMusicOnOff", -1), 0);
}
