/*
 * Fixes the clock at one instant and seeds the random generator, so that time stamps, account ids
 * and random text can be compared with exact values. The clock override is set through a static
 * call and would outlive a test, so the fixture clears it again afterwards.
 */
#include "core/StringManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "platform/kernel/DateTime.h"
#include "platform/kernel/Random.h"

namespace Vantor {
namespace {

class StringManagerTest : public ::testing::Test {
protected:
    void SetUp() override { platform::DateTime::SetNowOverride(platform::DateTime(2031, 12, 9, 23, 5, 1)); }
    void TearDown() override { platform::DateTime::SetNowOverride(std::nullopt); }
};

TEST_F(StringManagerTest, StampsAreLocalTimeInTheStoredFormats) {
    EXPECT_EQ(StringManager::getDateString(), "20311209230501");
    EXPECT_EQ(StringManager::getDateDayString(), "20311209");
    const std::string id = StringManager::getAccountID();
    // The 14-digit stamp is followed by 16 more characters, 14 + 16 = 30; of that tail just the
    // length is checked.
    EXPECT_EQ(id.size(), 30u);
    EXPECT_EQ(id.substr(0, 14), "20311209230501");
}

TEST_F(StringManagerTest, RandomTextDrawsFromAllSixtyTwoCharactersAndRepeatsWithTheSeed) {
    EXPECT_EQ(StringManager::getRndomString(0), "");
    EXPECT_EQ(StringManager::getRndomString(-4), "");
    platform::Random::InitState(3);
    // With 6200 draws over 62 characters, about 100 fall on each, so a character missing from the
    // set points to the alphabet and not to chance.
    const std::string text = StringManager::getRndomString(6200);
    ASSERT_EQ(text.size(), 6200u);
    const std::set<char> seen(text.begin(), text.end());
    EXPECT_EQ(seen.size(), 62u);
    for (char c : seen)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
    platform::Random::InitState(3);
    EXPECT_EQ(StringManager::getRndomString(6200), text);
}

}  // namespace
}  // namespace Vantor
