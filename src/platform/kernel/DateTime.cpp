/*
 * Keeps a wall-clock time as one count of seconds since 0001-01-01 and derives everything else
 * from it. The constructor turns the calendar date into days and adds the time of day; the getters
 * floor the count to whole days, hours or minutes, and the date getters convert those days back on
 * each call. Both parsers check the fields they read before constructing, so text gives a real
 * date or nullopt. Now() looks at the override before the system clock.
 */
#include "platform/kernel/DateTime.h"

#include <fmt/format.h>
#include <cctype>
#include <ctime>

namespace platform {
namespace {

std::optional<DateTime>& Override() {
    static std::optional<DateTime> value;
    return value;
}

// Days from 0001-01-01 for a proleptic Gregorian date (H. Hinnant's civil algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Counts years from March, so January and February belong to the year before and a leap day
    // falls at the year's end.
    y -= m <= 2;
    // Rounds down for negative years too: -1 gives (-1 - 399) / 400 = -1, not 0, so yoe stays
    // within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Months are numbered from March = 0, and (153 * month + 2) / 5 gives the days before that
    // month: April is 1, so 155 / 5 = 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 0001-01-01, y is 0 and doe is 306, and 306 - 719468 + 719162 = 0, the first day of the
    // count.
    return era * 146097 + static_cast<int64_t>(doe) - 719468 + 719162;  // shift epoch 1970 -> 0001
}

void CivilFromDays(int64_t days, int& y, int& m, int& d) {
    // Exact inverse of DaysFromCivil: the two shifts are undone first, so day 0 becomes 306.
    int64_t z = days - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365, so the last day of a leap year does not
    // spill into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Turns the March-based month back: 0 to 9 become March to December, 10 and 11 become January
    // and February, which then add one to the year below.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2024 and 2000 have 29 days in February, 1900 has 28.
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return days[m - 1];
}

bool Valid(int y, int mo, int d, int h, int mi, int s) {
    // The month is tested before DaysInMonth, which uses it as an array index.
    return y >= 1 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= DaysInMonth(y, mo) && h >= 0 &&
           h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60;
}

// Reads up to `max` digits (at least `min`) at `pos`.
bool Digits(std::string_view t, size_t& pos, size_t min, size_t max, int& out) {
    size_t n = 0;
    int v = 0;
    while (pos + n < t.size() && n < max && std::isdigit(static_cast<unsigned char>(t[pos + n]))) {
        v = v * 10 + (t[pos + n] - '0');
        ++n;
    }
    // On failure neither pos nor out has been touched.
    if (n < min) return false;
    pos += n;
    out = v;
    return true;
}

}  // namespace

// Does no range check: a second of 75 simply carries into the next minute. 0001-01-02 00:00:00 is
// day 1, so 86400.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second)
    : mSeconds(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
               hour * 3600 + minute * 60 + second) {}

DateTime DateTime::FromSeconds(int64_t seconds) {
    DateTime dt;
    dt.mSeconds = seconds;
    return dt;
}

DateTime DateTime::Now() {
    if (Override()) return *Override();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0.
    return DateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                    local.tm_sec);
}

void DateTime::SetNowOverride(std::optional<DateTime> value) {
    Override() = value;
}

namespace {
int64_t FloorDiv(int64_t a, int64_t b) {
    // Rounds towards minus infinity where plain division rounds towards zero. With -1 second, -1 /
    // 86400 is 0 but the result is -1, so the time reads as 23:59:59 of the day before.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
}  // namespace

int DateTime::year() const {
    int y, m, d;
    CivilFromDays(FloorDiv(mSeconds, 86400), y, m, d);
    return y;
}
int DateTime::month() const {
    int y, m, d;
    CivilFromDays(FloorDiv(mSeconds, 86400), y, m, d);
    return m;
}
int DateTime::day() const {
    int y, m, d;
    CivilFromDays(FloorDiv(mSeconds, 86400), y, m, d);
    return d;
}
int DateTime::hour() const {
    return static_cast<int>((mSeconds - FloorDiv(mSeconds, 86400) * 86400) / 3600);
}
int DateTime::minute() const {
    return static_cast<int>((mSeconds - FloorDiv(mSeconds, 3600) * 3600) / 60);
}
int DateTime::second() const {
    return static_cast<int>(mSeconds - FloorDiv(mSeconds, 60) * 60);
}
int DateTime::dayOfWeek() const {
    // 0001-01-01 was a Monday.
    const int64_t days = FloorDiv(mSeconds, 86400);
    // Day 0 gives (0 + 7 + 1) % 7 = 1, Monday. Adding 7 keeps the remainder positive for days
    // before the start: -1 gives 0, Sunday.
    return static_cast<int>(((days % 7) + 7 + 1) % 7);
}
DateTime DateTime::Date() const {
    return FromSeconds(FloorDiv(mSeconds, 86400) * 86400);
}

std::string DateTime::ToString(std::string_view format) const {
    std::string out;
    size_t i = 0;
    // Moves past the token only when it matches at i, so a failed test leaves the position for the
    // next one. Matching is case-sensitive, which tells MM (month) from mm (minute).
    auto take = [&](std::string_view token) {
        if (format.substr(i, token.size()) != token) return false;
        i += token.size();
        return true;
    };
    while (i < format.size()) {
        if (take("yyyy"))
            out += fmt::format("{:04}", year());
        else if (take("MM"))
            out += fmt::format("{:02}", month());
        else if (take("dd"))
            out += fmt::format("{:02}", day());
        else if (take("HH"))
            out += fmt::format("{:02}", hour());
        else if (take("mm"))
            out += fmt::format("{:02}", minute());
        else if (take("ss"))
            out += fmt::format("{:02}", second());
        else
            out += format[i++];
    }
    return out;
}

std::string DateTime::ToString() const {
    const int h = hour();
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    return fmt::format("{}/{}/{:04} {}:{:02}:{:02} {}", month(), day(), year(), h12, minute(), second(),
                       h < 12 ? "AM" : "PM");
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view format) {
    // Fields absent from the format keep these values, so "yyyyMMdd" gives midnight.
    int y = 1, mo = 1, d = 1, h = 0, mi = 0, s = 0;
    size_t ti = 0, fi = 0;
    auto token = [&](std::string_view tok) {
        if (format.substr(fi, tok.size()) != tok) return false;
        fi += tok.size();
        return true;
    };
    while (fi < format.size()) {
        bool ok = true;
        if (token("yyyy"))
            ok = Digits(text, ti, 4, 4, y);
        else if (token("MM"))
            ok = Digits(text, ti, 2, 2, mo);
        else if (token("dd"))
            ok = Digits(text, ti, 2, 2, d);
        else if (token("HH"))
            ok = Digits(text, ti, 2, 2, h);
        else if (token("mm"))
            ok = Digits(text, ti, 2, 2, mi);
        else if (token("ss"))
            ok = Digits(text, ti, 2, 2, s);
        else {
            // Any character outside a token must appear in the text exactly as it is.
            ok = ti < text.size() && text[ti] == format[fi];
            ++ti;
            ++fi;
        }
        if (!ok) return std::nullopt;
    }
    // Leftover text fails, as does a date such as 30 February.
    if (ti != text.size() || !Valid(y, mo, d, h, mi, s)) return std::nullopt;
    return DateTime(y, mo, d, h, mi, s);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // Each format must consume the whole text, so "yyyyMMdd" cannot accept the front of a longer
    // stamp.
    for (std::string_view f : {"yyyyMMddHHmmss", "yyyyMMdd", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss",
                               "yyyy-MM-dd", "yyyy/MM/dd HH:mm:ss"})
        if (auto v = ParseExact(text, f)) return v;
    // M/d/yyyy [h:mm[:ss]] [AM|PM]
    size_t p = 0;
    int mo, d, y, h = 0, mi = 0, s = 0;
    if (!Digits(text, p, 1, 2, mo) || p >= text.size() || text[p++] != '/') return std::nullopt;
    if (!Digits(text, p, 1, 2, d) || p >= text.size() || text[p++] != '/') return std::nullopt;
    if (!Digits(text, p, 4, 4, y)) return std::nullopt;
    while (p < text.size() && text[p] == ' ')
        ++p;
    // The time is optional; without it the result is midnight.
    if (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p]))) {
        if (!Digits(text, p, 1, 2, h) || p >= text.size() || text[p++] != ':') return std::nullopt;
        if (!Digits(text, p, 2, 2, mi)) return std::nullopt;
        if (p < text.size() && text[p] == ':') {
            ++p;
            if (!Digits(text, p, 2, 2, s)) return std::nullopt;
        }
        while (p < text.size() && text[p] == ' ')
            ++p;
        std::string_view rest = text.substr(p);
        if (rest == "AM" || rest == "am" || rest == "PM" || rest == "pm") {
            if (h < 1 || h > 12) return std::nullopt;
            const bool pm = rest[0] == 'P' || rest[0] == 'p';
            // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15. Without a marker the hour is
            // taken as 24-hour.
            h = h % 12 + (pm ? 12 : 0);
            p = text.size();
        }
    }
    // p reaches the end only if everything was understood, so an unknown word after the time is
    // rejected here.
    if (p != text.size() || !Valid(y, mo, d, h, mi, s)) return std::nullopt;
    return DateTime(y, mo, d, h, mi, s);
}

}  // namespace platform
