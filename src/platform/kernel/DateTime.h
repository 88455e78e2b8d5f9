#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// A local wall-clock date and time to the second, as the game stores it. Arithmetic is on the wall
/// clock (no time zone), which is what the stored stamps mean.
class DateTime {
public:
    DateTime() = default;
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    /// The local time now (or the test override).
    static DateTime Now();
    /// Tests and console levers: make Now() return `value` until cleared.
    static void SetNowOverride(std::optional<DateTime> value);

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    /// 0 = Sunday.
    int dayOfWeek() const;
    /// Seconds since 0001-01-01 00:00:00 on the wall clock.
    int64_t totalSeconds() const { return mSeconds; }
    DateTime Date() const;

    DateTime AddSeconds(int64_t s) const { return FromSeconds(mSeconds + s); }
    DateTime AddMinutes(int64_t m) const { return AddSeconds(m * 60); }
    DateTime AddHours(int64_t h) const { return AddSeconds(h * 3600); }
    DateTime AddDays(int64_t d) const { return AddSeconds(d * 86400); }
    /// this - other, in seconds.
    int64_t SecondsSince(const DateTime& other) const { return mSeconds - other.mSeconds; }
    auto operator<=>(const DateTime&) const = default;

    /// Formats with the tokens yyyy MM dd HH mm ss (other characters are copied): "yyyyMMddHHmmss".
    std::string ToString(std::string_view format) const;
    /// The platform's general text form: "M/d/yyyy h:mm:ss AM" (en-US).
    std::string ToString() const;
    /// Strict parse of digits in the given token format; nullopt when the text does not fit or the date is
    /// invalid.
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view format);
    /// Lenient parse: the general form, "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyyMMddHHmmss",
    /// "yyyyMMdd", "M/d/yyyy" (with optional time and AM/PM); nullopt otherwise.
    static std::optional<DateTime> Parse(std::string_view text);

    static DateTime FromSeconds(int64_t seconds);

private:
    int64_t mSeconds = 0;
};

}  // namespace platform
