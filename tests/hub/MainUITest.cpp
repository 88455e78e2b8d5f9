/*
 * Follows the hub from the end of one battle to the start of the next: the headline chosen from
 * the survivors, and the gifts, boss teams, unlocks and hints that a transition hands out. Several
 * tests place a pending value in MainUI and let NextBattle use it up, which shows what one
 * transition does and what it leaves for the following one. The daily gift also depends on the
 * clock, so the date is moved before the transition that should notice it. Restarts are used where
 * the saved record itself is the subject.
 */
#include "hub/HubFixture.h"

#include "battle/BattleTable.h"
#include "battle/RobotTeam.h"
#include "config/ConfigManager.h"
#include "core/DataManager.h"
#include "grid/GetTeamPanel.h"
#include "grid/MainPanel.h"
#include "grid/RobotTeamManager.h"
#include "hub/SaveNoticePanel.h"
#include "platform/kernel/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

#include <filesystem>
#include <fstream>

using namespace Vantor;
using Vantor::testing::HubTest;

// The limits are strict and compared in double, while the ratio is a float. That decides the cases
// lying on a limit: 0.8f becomes about 0.80000001 and counts as above 0.8, but one half is exact
// in both types. On a loss one half therefore gets the same text as the lowest ratios.
TEST(MainUIHeadline, FollowsTheThresholdsWithTheRatioWidenedExceptAgainstOneHalf) {
    struct Case {
        int alive, total;
        const char* normal;
        const char* boss;
        const char* lose;
    };
    const Case cases[] = {
        {10, 10, "Victory", "Awesome", "Almost there"},
        {4, 5, "Victory", "Awesome", "Almost there"},   // 0.8f widened is above 0.8
        {3, 5, "Victory", "Bravo", "Almost there"},     // 0.6f widened is above 0.6
        {1, 2, "Dominating", "Cool", "Dominated"},      // exactly one half is neither above nor below it
        {3, 10, "Dominating", "Cool", "Such A loser"},  // 0.3f widened is above 0.3
        {1, 5, "Close victory", "Cool", "Not even close"},
        {3, 20, "Close victory", "Cool", "Not even close"},  // 0.15f widened is above 0.15
        {1, 10, "Lucky", "Cool", "Dominated"},
        {0, 10, "Lucky", "Cool", "Dominated"},
    };
    for (const Case& c : cases) {
        // Both numbers are cast before dividing: integer division would give 0 for every case but
        // 10/10, and a double result for 4/5 would equal 0.8 and not exceed it.
        const float r = static_cast<float>(c.alive) / static_cast<float>(c.total);
        EXPECT_STREQ(MainUI::WinHeadline(r, false), c.normal) << c.alive << "/" << c.total;
        EXPECT_STREQ(MainUI::WinHeadline(r, true), c.boss) << c.alive << "/" << c.total;
        EXPECT_STREQ(MainUI::LoseHeadline(r), c.lose) << c.alive << "/" << c.total;
    }
}

using MainUIBoot = HubTest;

TEST_F(MainUIBoot, ABattleEndCountsTheSurvivorsAndAMutualWipeOutIsAWin) {
    Boot();
    RobotTeamManager* roster = RobotTeamManager::mInstance;
    MainPanel* panel = MainPanel::mInstance;
    ASSERT_NE(roster, nullptr);
    ASSERT_NE(panel, nullptr);
    const int units = roster->GetTeamNumber();
    ASSERT_GT(units, 0);
    // Claims twice as many units at the start as stand now: with 3 alive it becomes 3 / 6 = 0.5.
    // Both flags are set in the call that follows, and the first one decides the winner.
    panel->mAllyTextNumber = units * 2;
    MainUI::mInstance->BattleFinish(true, true);
    // Refers to the hub's own record, which the next BattleFinish overwrites, so the checks on the
    // win must come before it.
    const BattleOutcome& won = MainUI::mInstance->mLastOutcome;
    EXPECT_TRUE(won.mIsWin);
    EXPECT_FLOAT_EQ(won.mRatio, 0.5f);
    EXPECT_EQ(won.mHeadline, won.mIsBossLevel ? "Cool" : "Dominating");

    // A loss is measured by the enemies left, so here their starting count is doubled.
    panel->mEnemyNumber = roster->GetEnemyNumber() * 2;
    MainUI::mInstance->BattleFinish(false, true);
    const BattleOutcome& lost = MainUI::mInstance->mLastOutcome;
    EXPECT_FALSE(lost.mIsWin);
    EXPECT_EQ(lost.mHeadline, "Dominated") << "half the enemy left (or none at all)";
    EXPECT_EQ(State()["lastBattle"]["headline"], "Dominated");
}

TEST_F(MainUIBoot, TheDailyGiftOpensOnceADayAtTheNextTransitionEvenMinuteTeamsOddMinuteGold) {
    Boot();
    TakeCard1();
    EXPECT_FALSE(State()["panels"]["GetTeamPanel"].get<bool>()) << "a new account's day is already claimed";

    const platform::DateTime day1 = Day0().AddDays(1);  // minute 0: the team offer
    // The transition compares the current date with the claimed one, so the clock must move first.
    SetNow(day1);
    NextBattle();
    nlohmann::json state = State();
    EXPECT_TRUE(state["reveal"]["open"].get<bool>());
    EXPECT_FALSE(state["reveal"]["card1"]["team"].is_null());
    EXPECT_FALSE(state["reveal"]["card2"]["team"].is_null());
    // The claim is stored as a date without a time, which is what limits the gift to one a day.
    EXPECT_EQ(Value(AccountConfig::kClaimTime), day1.ToString("yyyyMMdd"));
    // Closes the team offer, so that an open panel after the next transition could only be a new
    // gift.
    Click("MainUI/GetTeamPanel/Card1/TakeButton");
    Settle();

    NextBattle();
    EXPECT_FALSE(State()["panels"]["GetTeamPanel"].get<bool>()) << "the same day gives nothing more";

    // Day 1 was at 10:00, so this is 10:01 on the day after; the minute picks gold over a team.
    const platform::DateTime day2 = day1.AddDays(1).AddMinutes(1);  // an odd minute: gold
    SetNow(day2);
    NextBattle();
    state = State();
    EXPECT_TRUE(state["panels"]["GetGoldPanel"].get<bool>());
    EXPECT_FALSE(state["panels"]["GetTeamPanel"].get<bool>());
    EXPECT_GE(state["goldGift"]["gold"].get<int>(), 100) << "the amounts were filled 0.1 s after opening";
    EXPECT_EQ(Value(AccountConfig::kClaimTime), day2.ToString("yyyyMMdd"));
}

TEST_F(MainUIBoot, APendingBossTeamHoldsTheDailyGiftBackToTheFollowingTransition) {
    Boot();
    TakeCard1();
    SetNow(Day0().AddDays(1));
    // Team 201 is kind 2 at level 1; -1 stands for no team waiting.
    MainUI::mInstance->mBossWinTeam = 201;
    NextBattle();
    EXPECT_EQ(MainUI::mInstance->mBossWinTeam, -1) << "the boss team was handed over";
    // The stored date must stay at day 0: were it written here, the gift would be lost and not
    // merely postponed.
    EXPECT_EQ(Value(AccountConfig::kClaimTime), Day0().ToString("yyyyMMdd")) << "no gift in this transition";
    ASSERT_TRUE(State()["reveal"]["open"].get<bool>());
    Click("MainUI/GetTeamPanel/ClaimButton");
    Settle();

    // The clock has not moved since, so the gift opens only because no boss team is in the way.
    NextBattle();
    EXPECT_TRUE(State()["reveal"]["open"].get<bool>()) << "the gift opens now";
    EXPECT_EQ(Value(AccountConfig::kClaimTime), Day0().AddDays(1).ToString("yyyyMMdd"));
}

TEST_F(MainUIBoot, ADamagedRecordIsAnnouncedOnceInTheHub) {
    Boot();
    Restart();  // a second good save: the backup is now a valid record too
    // Both files have to be spoiled, since a valid backup could still be loaded. Each stream is a
    // temporary that closes at the end of its statement, so the text is on disk before the
    // restart.
    for (const char* name : {"/Account.dat", "/Account.dat.bak"})
        std::ofstream(SaveFolder() + name, std::ios::trunc) << "not a save";
    Restart();
    ASSERT_EQ(DataManager::mInstance->GetLoadOutcome(), LoadOutcome::DamagedStartedNew);
    nlohmann::json state = State();
    ASSERT_TRUE(state["panels"]["SaveNoticePanel"].get<bool>());
    const auto* notice = MainUI::mInstance->mSaveNoticePanel.get();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->mText->text().empty());
    // Over everything else: the weekly reveal of the new account waits under it.
    Click("MainUI/SaveNoticePanel/OkBut");
    Settle();
    EXPECT_FALSE(State()["panels"]["SaveNoticePanel"].get<bool>());

    // The account created after the damage was saved as a good record, so this start has nothing
    // to announce.
    Restart();
    EXPECT_FALSE(State()["panels"]["SaveNoticePanel"].get<bool>());
}

TEST_F(MainUIBoot, TheLevelTwoTutorialHidesStartThenPointsAtItThroughTheUICamera) {
    Boot();
    TakeCard1();
    EXPECT_EQ(platform::Time::targetFrameRate(), 30);
    EXPECT_EQ(platform::Time::vSyncCount(), 0);
    // Only sets the level; the hub takes it up, tutorial included, in the transition that follows.
    ASSERT_TRUE(Command("test-level 2").ok);
    NextBattle();
    MainUI* hub = MainUI::mInstance;
    MainPanel* panel = MainPanel::mInstance;
    ASSERT_EQ(State()["level"], 2);
    EXPECT_FALSE(panel->StartBut->activeSelf()) << "the start button waits for the hint";

    // Gives the hint time to appear; it brings the start button back along with the pointing
    // image.
    ASSERT_TRUE(Command("wait 3").ok);
    EXPECT_TRUE(panel->StartBut->activeSelf());
    EXPECT_TRUE(panel->BattleBuilderImage->activeSelf());
    EXPECT_TRUE(hub->mMainUICanvas->usesCamera());
    // The UI camera sits exactly where the main camera is while the canvas is drawn through it.
    EXPECT_EQ(hub->mMainUICamera->transform().position(), platform::Camera::main()->transform().position());

    // Starting the battle ends the hint: the canvas leaves the camera again and the image goes.
    Click("MainUI/MainPanel/StartBut");
    EXPECT_FALSE(hub->mMainUICanvas->usesCamera());
    EXPECT_FALSE(panel->BattleBuilderImage->activeSelf());
}

TEST_F(MainUIBoot, APendingUnlockIsAnnouncedAtTheNextTransition) {
    Boot();
    TakeCard1();
    // Sets by hand what a win leaves behind when it unlocks a kind. The transition clears the
    // flag, so the announcement is not repeated.
    MainUI::mInstance->mIsUnlockTeam = true;
    MainUI::mInstance->mUnlockTeamID = 201;
    NextBattle();
    EXPECT_FALSE(MainUI::mInstance->mIsUnlockTeam);
    EXPECT_TRUE(State()["panels"]["UnlockTeamPanel"].get<bool>());
}
