/*
 * Stores a moment as whole seconds since the start of year 1 and converts it to and from calendar
 * fields through a day count relative to 1970. The clock readers and ParseExact both end in Make,
 * which checks the fields and computes the seconds. Year, Month and Day run the conversion
 * backwards on each call.
 */
#include "save/DateTime.h"

#include <cstdio>
#include <ctime>

namespace game {

namespace {

constexpr std::int64_t kDay = 86400;

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    y -= m <= 2;
    // Division truncates towards zero, so a negative year is shifted first to round down: year -1
    // gives era -1, and yoe stays within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March counts as month 0 and February as 11. 1 April gives (153 * 1 + 2) / 5 + 1 - 1 = 31,
    // the length of March.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01 the era is 4 and doe is 135080, so
    // 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out leap days before dividing by 365. On the last day of an era, doe
    // 146096, this is (146096 - 100 + 4 - 1) / 365 = 399; without the final term it would reach
    // 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2));
}

const std::int64_t kZeroDays = DaysFromCivil(1, 1, 1);

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

DateTime FromTm(const std::tm& t) {
    // tm_sec can be 60 in a leap second. Make would refuse that and the dereference would hit an
    // empty optional, hence the cap at 59.
    return *DateTime::Make(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec > 59 ? 59 : t.tm_sec);
}

}  // namespace

std::optional<DateTime> DateTime::Make(int year, int month, int day, int hour, int minute, int second) {
    // The month is tested before DaysInMonth runs, because it indexes its table with month - 1.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kZeroDays;
    return DateTime(days * kDay + hour * 3600 + minute * 60 + second);
}

DateTime DateTime::UtcNow() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    return FromTm(t);
}

DateTime DateTime::Now() {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return FromTm(t);
}

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(seconds_ / kDay + kZeroDays, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(seconds_ / kDay + kZeroDays, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(seconds_ / kDay + kZeroDays, y, m, d);
    return d;
}

DateTime DateTime::AddSeconds(std::int64_t s) const { return DateTime(seconds_ + s); }

std::string DateTime::Format(bool withSeconds) const {
    char text[32];
    if (withSeconds)
        std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", Month(), Day(), Year(), Hour(), Minute(), Second());
    else
        std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d", Month(), Day(), Year(), Hour(), Minute());
    return text;
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text, bool withSeconds) {
    // "MM/dd/yyyy HH:mm[:ss]": digits at fixed places, separators exactly as written.
    const std::string_view pattern = withSeconds ? "00/00/0000 00:00:00" : "00/00/0000 00:00";
    // Equal lengths keep the indexing of text below in range.
    if (text.size() != pattern.size()) return std::nullopt;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == '0' ? !digit : text[i] != pattern[i]) return std::nullopt;
    }
    auto num = [&](std::size_t at, std::size_t len) {
        int v = 0;
        for (std::size_t i = at; i < at + len; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    // The pattern lets through dates that do not exist, such as 02/30/2024; Make turns those into
    // nullopt.
    return Make(num(6, 4), num(0, 2), num(3, 2), num(11, 2), num(14, 2), withSeconds ? num(17, 2) : 0);
}

}  // namespace game
