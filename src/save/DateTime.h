#pragma once
// A calendar date and time to the second, years 1 to 9999, without a time zone (the caller knows
// whether it is UTC or local). The zero value is 1 January of year 1, 00:00:00.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class DateTime {
public:
    DateTime() = default;  // the zero value
    // nullopt for a date or time that does not exist (30 February, 24:00, year 0).
    static std::optional<DateTime> Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static DateTime UtcNow();
    static DateTime Now();  // local time

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(seconds_ / 3600 % 24); }
    int Minute() const { return static_cast<int>(seconds_ / 60 % 60); }
    int Second() const { return static_cast<int>(seconds_ % 60); }
    bool IsZero() const { return seconds_ == 0; }
    std::int64_t SecondsSinceZero() const { return seconds_; }
    DateTime AddSeconds(std::int64_t s) const;

    // Invariant-culture texts: "MM/dd/yyyy HH:mm" or, with seconds, "MM/dd/yyyy HH:mm:ss".
    std::string Format(bool withSeconds) const;
    std::string ToString() const { return Format(true); }  // the invariant default form
    // Exact parse of one of those formats: every digit present, nothing before or after.
    static std::optional<DateTime> ParseExact(std::string_view text, bool withSeconds);

    auto operator<=>(const DateTime&) const = default;

private:
    explicit DateTime(std::int64_t seconds) : seconds_(seconds) {}
    std::int64_t seconds_ = 0;
};

// Seconds from `a` to `b` (negative when b is earlier).
inline std::int64_t SecondsBetween(const DateTime& a, const DateTime& b) {
    return b.SecondsSinceZero() - a.SecondsSinceZero();
}

}  // namespace game
