/*
 * Covers the main panel's battle speed, its timed bonus and the gold shop behind it. The bonus is
 * derived from a stored time stamp and the clock, which is why the tests fix the clock and restart
 * the game instead of waiting. The start button applies the speed chosen by the switch, and the
 * panel's refresh sets it back to one for the hub.
 */
#include "hub/HubFixture.h"

#include "grid/GoldPanel.h"
#include "grid/MainPanel.h"
#include "grid/RobotGridManager.h"
#include "platform/kernel/Time.h"
#include "platform/ui/Text.h"

using namespace Vantor;
using Vantor::testing::HubTest;

using MainPanelHub = HubTest;

TEST_F(MainPanelHub, TheSpeedBonusResumesAfterARestartAndRunsOutLeavingThePermanentSwitchOn) {
    Boot();
    // The bonus lasts 120 seconds, so a stamp 50 seconds old leaves 70. The clock is fixed, so the
    // restart itself uses up none of them.
    ASSERT_TRUE(
        Command("set Account.2XSpeedTime " + std::string("\"") + Day0().AddSeconds(-50).ToString() + "\"")
            .ok);
    Restart();
    MainPanel* panel = MainPanel::mInstance;
    ASSERT_TRUE(panel->mIsCountdown);
    EXPECT_EQ(panel->second, 70);
    EXPECT_EQ(panel->m2XSpeedText->text(), "01:10");

    // The wait is slightly longer than the two seconds left, so the countdown passes its end.
    panel->second = 2;  // rather than 70 seconds of frames
    ASSERT_TRUE(Command("wait 2.1").ok);
    EXPECT_FALSE(panel->mIsCountdown);
    EXPECT_TRUE(panel->mIs2XSpeed) << "the permanent benefit keeps the switch";
    EXPECT_FALSE(panel->m2XSpeed_Video->activeSelf());
}

TEST(MainPanelSpeed, CountdownTextAndTheBonusLeftOfAStamp) {
    EXPECT_EQ(MainPanel::CountdownText(120), "02:00");
    EXPECT_EQ(MainPanel::CountdownText(70), "01:10");
    EXPECT_EQ(MainPanel::CountdownText(5), "00:05");
    platform::DateTime::SetNowOverride(platform::DateTime(2026, 1, 1, 12, 0, 0));
    // 50 of 120 seconds have gone, leaving 70; at exactly 120 nothing is left, and a text that is
    // no date also counts as 0.
    EXPECT_EQ(MainPanel::RemainingBonusSeconds(platform::DateTime(2026, 1, 1, 11, 59, 10).ToString()), 70);
    EXPECT_EQ(MainPanel::RemainingBonusSeconds(platform::DateTime(2026, 1, 1, 11, 58, 0).ToString()), 0);
    EXPECT_EQ(MainPanel::RemainingBonusSeconds("yesterday"), 0);
    // The override is static and this test has no fixture to clear it, so a leftover would fix the
    // clock for later tests in the same process.
    platform::DateTime::SetNowOverride(std::nullopt);
}

TEST_F(MainPanelHub, StartRunsTheBattleFastWithTheSwitchAndTheRefreshBringsSpeedOneBack) {
    Boot();
    TakeCard1();
    MainPanel* panel = MainPanel::mInstance;
    Click("MainUI/MainPanel/StartBut");
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.6f);
    EXPECT_FALSE(RobotGridManager::mInstance->enabled()) << "no grid input in battle";
    // The count taken at the start is what the result later divides the survivors by, so it must
    // be above zero.
    EXPECT_EQ(panel->mAllyTextNumber, State()["counts"]["mAllyTextNumber"].get<int>());
    EXPECT_GT(panel->mAllyTextNumber, 0);
    // The panel hides with an animation; its state is read only after that has ended.
    Settle();
    EXPECT_FALSE(State()["panels"]["MainPanel"].get<bool>());

    panel->UpdatePanelInfo();
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
    NextBattle();
    EXPECT_TRUE(State()["panels"]["MainPanel"].get<bool>());
    EXPECT_TRUE(RobotGridManager::mInstance->enabled());

    // The switch is on after a start, so one press turns it off and the next battle runs at normal
    // speed.
    Click("MainUI/MainPanel/SpeedSwitch");
    EXPECT_FALSE(panel->mIs2XSpeed);
    Click("MainUI/MainPanel/StartBut");
    EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1.0f);
}

TEST_F(MainPanelHub, GoldPacksAddTheirGoldAndTheLastOneSkipsTheFirstDrawTutorial) {
    Boot();
    TakeCard1();
    Click("MainUI/MainPanel/TopBar/GoldArea/GoldBut");
    Settle();
    ASSERT_TRUE(State()["panels"]["GoldPanel"].get<bool>());
    int money = Money();
    for (int pack = 1; pack <= 4; ++pack) {
        Click("MainUI/GoldPanel/Pack" + std::to_string(pack) + "/Button");
        // Packs count from 1 in the button paths and from 0 in the table: pack 4 reads index 3.
        // The sum runs on, so each purchase is checked on top of the earlier ones.
        money += GoldPanel::kPackGold[static_cast<size_t>(pack - 1)];
        EXPECT_EQ(Money(), money) << "pack " << pack;
        // The key must be absent after packs 1 to 3 and present after pack 4.
        EXPECT_EQ(AccountConfig::HasKey(AccountConfig::kCourceShow), pack == 4) << "pack " << pack;
    }
    EXPECT_EQ(MainPanel::mInstance->mGoldText->text(), std::to_string(money));
    Click("MainUI/GoldPanel/BackBut");
    Settle();
    EXPECT_FALSE(State()["panels"]["GoldPanel"].get<bool>());
}
