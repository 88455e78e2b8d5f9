/*
 * Checks seeded random numbers, date and time arithmetic with its text forms, and settings merged
 * from JSON files. No engine frame is run. The random stream, the overridden current time and the
 * settings are shared by the whole process, so each test sets the state it needs, and the override
 * and settings are cleared again after use.
 */
#include "platform/kernel/DateTime.h"
#include "platform/kernel/Random.h"
#include "platform/kernel/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

using namespace platform;

TEST(RandomTest, SeededStreamsRepeatAndRangesHoldTheirBounds) {
    Random::InitState(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(Random::Range(0, 1000));
    // Seeding again with the same number must rewind the stream to its start.
    Random::InitState(42);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Random::Range(0, 1000), first[static_cast<size_t>(i)]);

    // Range(2, 5) can give 2, 3 or 4, so 30000 draws put about 10000 on each. The margin of 500 is
    // some six standard deviations.
    std::map<int, int> counts;
    for (int i = 0; i < 30000; ++i)
        ++counts[Random::Range(2, 5)];
    EXPECT_EQ(counts.size(), 3u) << "max is exclusive";
    for (const auto& [v, n] : counts)
        EXPECT_NEAR(n, 10000, 500) << v;
    // An empty or reversed range returns its lower argument instead of failing.
    EXPECT_EQ(Random::Range(7, 7), 7);
    EXPECT_EQ(Random::Range(7, 3), 7);
    // Starting from the wrong ends lets the first draws replace both values.
    float lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        const float f = Random::Range(2.0f, 5.0f);
        ASSERT_GE(f, 2.0f);
        // The float overload may return its maximum, unlike the integer one.
        ASSERT_LE(f, 5.0f);
        lo = std::min(lo, Random::value());
        hi = std::max(hi, Random::value());
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

TEST(DateTimeTest, StampsFormatAndParseBothWays) {
    // Single-digit parts show where zeros are padded: the hour is "07" in the compact form but "7"
    // in the default one.
    const DateTime t(2026, 12, 23, 7, 5, 9);
    EXPECT_EQ(t.ToString("yyyyMMddHHmmss"), "20261223070509");
    EXPECT_EQ(t.ToString("yyyyMMdd"), "20261223");
    EXPECT_EQ(t.ToString(), "12/23/2026 7:05:09 AM");
    EXPECT_EQ(DateTime::ParseExact("20261223070509", "yyyyMMddHHmmss"), t);
    EXPECT_EQ(DateTime::Parse(t.ToString()), t);
    EXPECT_EQ(DateTime::Parse("12/23/2026 7:05:09 PM"), t.AddHours(12));
    EXPECT_EQ(DateTime::Parse("2026-12-23 07:05:09"), t);
    EXPECT_EQ(DateTime::Parse("20261223"), t.Date());
    // Among these are a stamp one digit short, month 13, February 30, and hour 13 combined with
    // PM.
    for (const char* bad : {"", "2026122307050", "20261323070509", "20260230000000", "abc", "13/01/2026",
                            "12/23/2026 13:00:00 PM"})
        EXPECT_FALSE(DateTime::Parse(bad).has_value()) << bad;
}

TEST(DateTimeTest, ArithmeticCrossesMonthsYearsAndLeapDays) {
    // 2024 is a leap year: one second later is February 29, and two days later is March 1.
    const DateTime t(2024, 2, 28, 23, 59, 59);
    EXPECT_EQ(t.AddSeconds(1).ToString("yyyyMMddHHmmss"), "20240229000000");
    EXPECT_EQ(t.AddDays(2).ToString("yyyyMMdd"), "20240301");
    EXPECT_EQ(DateTime(2026, 12, 31, 23, 0, 0).AddHours(1).ToString("yyyyMMddHHmmss"), "20270101000000");
    EXPECT_EQ(DateTime(2026, 1, 2).SecondsSince(DateTime(2026, 1, 1)), 86400);
    EXPECT_EQ(DateTime(2026, 12, 23).dayOfWeek(), 3);  // a Wednesday
    DateTime::SetNowOverride(t);
    EXPECT_EQ(DateTime::Now(), t);
    // Returns to the real clock, so that later tests do not read the pinned time.
    DateTime::SetNowOverride(std::nullopt);
    EXPECT_GE(DateTime::Now().year(), 2024);
}

TEST(SettingsTest, OverridesReplaceKeyByKeyAndBadFilesAreReported) {
    // The process id keeps test runs at the same time out of each other's files.
    const auto dir =
        std::filesystem::temp_directory_path() / ("quibbet-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The file starts with a UTF-8 byte order mark, which the loader has to skip before parsing.
    std::ofstream(dir / "a.json") << "\xEF\xBB\xBF{\"save_cipher_key\": \"VANTOR01\", \"host\": \"h\"}";
    std::ofstream(dir / "b.json") << R"({"host": "127.0.0.1"})";
    std::ofstream(dir / "bad.json") << R"({"host": ["x"]})";
    Settings::Clear();
    std::string error;
    // The second file replaces host only; the key found in the first file alone must survive.
    ASSERT_TRUE(Settings::Load((dir / "a.json").string(), (dir / "b.json").string(), error)) << error;
    EXPECT_EQ(Settings::Get("save_cipher_key"), "VANTOR01");
    EXPECT_EQ(Settings::Get("host"), "127.0.0.1");
    EXPECT_EQ(Settings::Get("missing", "fallback"), "fallback");
    EXPECT_FALSE(Settings::Load((dir / "bad.json").string(), "", error));
    // The error has to name the setting whose value is not a string.
    EXPECT_NE(error.find("host"), std::string::npos);
    EXPECT_FALSE(Settings::Load((dir / "none.json").string(), "", error));
    Settings::Clear();
    std::filesystem::remove_all(dir);
}
