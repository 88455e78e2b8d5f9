/*
 * Checks what happens between the end of a battle and the next one on the ordinary win, boss win
 * and lose screens. BattleFinish picks the screen, a win is recorded at once, a roller then
 * decides the payout, and the Next button appears only after it. Next leads to the transition, at
 * once or after a delay that depends on the screen and the score. The first tests cover the draw
 * and naming rules alone; the others boot the game, set score, level or weights before
 * BattleFinish, and run frames until a condition holds.
 */
#include "hub/HubFixture.h"

#include "battle/BattleTable.h"
#include "config/ConfigManager.h"
#include "grid/RobotTeamManager.h"
#include "hub/BattleLosePanel.h"
#include "hub/BattleWinBossPanel.h"
#include "hub/BattleWinPanel.h"
#include "hub/BossRoller.h"
#include "hub/ScalerRoller.h"
#include "services/AnalyticsLog.h"

#include <algorithm>
#include <functional>

using namespace Vantor;
using Vantor::testing::HubTest;

namespace {

// Compares whole lines, so "FAIL_1" is not satisfied by "FAIL_10".
bool WasSent(const std::string& line) {
    const auto& sent = AnalyticsLog::Sent();
    return std::find(sent.begin(), sent.end(), line) != sent.end();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Rules without a screen

TEST(ResultProgressEvent, NamesEveryLevelUpToTenThenOnlyMultiplesOfTenByBand) {
    // Levels 1 to 10 have their own names; above that only multiples of ten send anything. Each
    // band includes its upper end: 50 is in 20-50, 60 opens the next, and 201 sends nothing
    // although 210 does.
    struct Case {
        int level;
        const char* event;  // the suffix after the prefix; empty for none
    };
    const Case cases[] = {{1, "1"},         {10, "10"},       {11, ""},       {20, "20-50"},
                          {50, "20-50"},    {55, ""},         {60, "60-100"}, {100, "60-100"},
                          {110, "110-200"}, {200, "110-200"}, {201, ""},      {210, "200+"}};
    for (const Case& c : cases)
        for (const char* prefix : {"LEVEL_", "FAIL_"}) {
            // An empty suffix means no event at all, so the prefix must not appear on its own
            // either.
            const std::string expected = *c.event ? std::string(prefix) + c.event : std::string();
            EXPECT_EQ(BattleResultPanel::ProgressEvent(prefix, c.level), expected) << prefix << c.level;
        }
}

TEST(BossRollerDraw, TakesTheFirstPositionWhoseRunningSumReachesTheDrawPlusOne) {
    const std::vector<int> weights{60, 30, 10};
    // The running sums are 60, 90 and 100. Draw 59 looks for 60 and stops at position 0; draw 60
    // looks for 61 and goes on to position 1. Draw 100 looks for 101, which no sum reaches, and
    // falls back to 0.
    const std::pair<int, int> cases[] = {{0, 0}, {59, 0}, {60, 1}, {89, 1}, {90, 2}, {99, 2}, {100, 0}};
    for (auto [x, position] : cases)
        EXPECT_EQ(BossRoller::WeightedPosition(weights, x), position) << x;
    // Adding one to the draw matters here: draw 0 looks for 1, which the sums 0 and 0 do not
    // reach. Without it the first position would win in spite of its zero weight.
    EXPECT_EQ(BossRoller::WeightedPosition({0, 0, 5}, 0), 2) << "zero weights are never drawn";
    EXPECT_EQ(BossRoller::DrawPosition({}), 0);
    EXPECT_EQ(BossRoller::DrawPosition({0, 0}), 0);
    // These draws are random, but one weight holds the whole total, so the position is fixed. A
    // draw as high as the total of 7 would show up as position 0.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(BossRoller::DrawPosition({0, 7, 0}), 1);
}

TEST(BossRollerDraw, ABossCounterPastTheListUsesTheLastEntry) {
    std::vector<ConfigManager::BossRollerConfig> list(3);
    // Marks each entry with its place counted from 1, so the kind read back tells which entry was
    // chosen.
    for (size_t i = 0; i < list.size(); ++i)
        list[i].mTypeSetInt = {static_cast<int>(i) + 1};
    // Returns the number by value, since the config it comes from is a temporary. It needs a
    // non-empty list: for an empty one ConfigFor gives no value, as checked at the end.
    auto kind = [&](int counter) { return BossRoller::ConfigFor(list, counter)->mTypeSetInt[0]; };
    EXPECT_EQ(kind(1), 1);
    EXPECT_EQ(kind(3), 3);
    EXPECT_EQ(kind(4), 3);
    EXPECT_EQ(kind(40), 3);
    EXPECT_EQ(kind(0), 1);
    EXPECT_FALSE(BossRoller::ConfigFor({}, 2).has_value());
}

// ---------------------------------------------------------------------------------------------------------
// The screens in the booted game

class ResultScreens : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        // The log is static, so lines sent by an earlier test would otherwise satisfy WasSent in
        // this one.
        AnalyticsLog::Clear();
    }
    // Like Table, dereferences the instance unchecked, so it may be used only after BootToHub has
    // run.
    static MainUI& Hub() { return *MainUI::mInstance; }
    static BattleTable& Table() { return *BattleTable::mInstance; }
    /// Runs frames until `done` holds; false when it never did within `limit` frames.
    static bool FramesUntil(const std::function<bool()>& done, int limit = 300) {
        // Tests before running a frame, so a condition that already holds costs none; the check
        // after the loop covers a change made by the last frame.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // Takes the weekly team first, because its reveal would cover the buttons the tests press. The
    // panels are checked here since the tests dereference them without asking again.
    void BootToHub() {
        Boot();
        TakeCard1();
        ASSERT_NE(MainUI::mInstance, nullptr);
        ASSERT_NE(BattleTable::mInstance, nullptr);
        ASSERT_NE(Hub().mBattleWinPanel.get(), nullptr);
        ASSERT_NE(Hub().mBattleLosePanel.get(), nullptr);
        ASSERT_NE(Hub().mBattleWinBossPanel.get(), nullptr);
    }
};

TEST_F(ResultScreens, AWinPaysScoreTimesTheRollOnceRecordsTheLevelOnceAndNextWaitsHalfASecond) {
    BootToHub();
    BattleWinPanel& win = *Hub().mBattleWinPanel;
    // Has to be set before BattleFinish, as the payout multiplies this score. With a roll of 3,
    // for example, 40 becomes 120.
    Table().mScore = 40;
    const int money = Money();
    const int level = AccountConfig::GetInt(AccountConfig::kLevel, 0);

    Hub().BattleFinish(true, false);
    EXPECT_TRUE(win.IsShown());
    EXPECT_FALSE(Hub().mBattleWinBossPanel->IsShown());
    EXPECT_FALSE(win.IsNextShown()) << "Next waits for the payout";
    EXPECT_EQ(AccountConfig::GetInt(AccountConfig::kLevel, 0), level + 1) << "the win is recorded at once";
    EXPECT_TRUE(WasSent("LEVEL_" + std::to_string(Table().mLevel)));
    ASSERT_TRUE(FramesUntil([&] { return win.IsNextShown(); }));

    ScalerRoller& roller = *win.mScalerRoller;
    // The multiplier is known only after the roll has ended, so it is read here and not before the
    // wait.
    const int paid = 40 * roller.mNumber;
    EXPECT_EQ(Money(), money + paid);
    // The paid amount replaces the score; a second payout would multiply it again and show in the
    // money.
    EXPECT_EQ(Table().mScore, paid);
    EXPECT_TRUE(win.IsVideoShown());
    // The hand-back after the score display, and a replayed clip event, pay nothing more.
    Frames(90);
    roller.RollFinish();
    EXPECT_EQ(Money(), money + paid);
    EXPECT_EQ(AccountConfig::GetInt(AccountConfig::kLevel, 0), level + 1);
    EXPECT_EQ(State()["result"]["roller"]["paid"], paid);

    Click("MainUI/BattleWinPanel/NextBut");
    EXPECT_TRUE(WasSent("Level_detail type=next"));
    // Ten frames must be too few for the delay and at most twenty more must be enough, which
    // bounds it from both sides.
    Frames(10);
    EXPECT_FALSE(Hub().IsInTransition()) << "the next battle comes half a second after Next";
    ASSERT_TRUE(FramesUntil([&] { return Hub().IsInTransition(); }, 20));
    ASSERT_TRUE(FramesUntil([&] { return !Hub().IsInTransition(); }, 200));
    EXPECT_FALSE(win.IsShown());
    // The record moved on with the win, but the table takes the new level only in the transition.
    EXPECT_EQ(Table().mLevel, level + 1);
}

TEST_F(ResultScreens, ALossWithoutScorePaysNothingCountsTheStreakAndNextContinuesAtOnce) {
    BootToHub();
    BattleLosePanel& lose = *Hub().mBattleLosePanel;
    const int level = Table().mLevel;
    const int money = Money();
    for (int loss = 1; loss <= 2; ++loss) {
        // Set again in each round, because a score above 10 would make Next wait for the coins.
        Table().mScore = 0;
        Hub().BattleFinish(false, false);
        EXPECT_TRUE(lose.IsShown());
        EXPECT_FALSE(Hub().mBattleWinPanel->IsShown());
        EXPECT_EQ(Table().mLoseCount, loss);
        // Losing on the same level twice raises the count to 2 while the remembered level stays
        // the same.
        EXPECT_EQ(Table().mLastLoseLevel, level);
        ASSERT_TRUE(FramesUntil([&] { return lose.IsNextShown(); }));
        EXPECT_EQ(Money(), money);
        Click("MainUI/BattleLosePanel/NextBut");
        EXPECT_TRUE(Hub().IsInTransition()) << "a score of at most 10 goes on without the coins' delay";
        // The transition has to finish before the loop ends the next battle.
        ASSERT_TRUE(FramesUntil([&] { return !Hub().IsInTransition(); }, 200));
        EXPECT_EQ(AccountConfig::GetInt(AccountConfig::kLevel, 0), level) << "a loss records nothing";
    }
    EXPECT_TRUE(WasSent("FAIL_" + std::to_string(level)));
}

TEST_F(ResultScreens, ALossWithAScorePaysItsRollAndWaitsForTheCoins) {
    BootToHub();
    BattleLosePanel& lose = *Hub().mBattleLosePanel;
    Table().mScore = 30;
    const int money = Money();
    Hub().BattleFinish(false, false);
    ASSERT_TRUE(FramesUntil([&] { return lose.IsNextShown(); }));
    // A loss uses the same rule as a win: score 30 with a roll of 2 would pay 60. Being above 10,
    // the score also brings the delay before the transition.
    EXPECT_EQ(Money(), money + 30 * lose.mScalerRoller->mNumber);
    Click("MainUI/BattleLosePanel/NextBut");
    EXPECT_FALSE(Hub().IsInTransition());
    ASSERT_TRUE(FramesUntil([&] { return Hub().IsInTransition(); }, 20));
}

TEST_F(ResultScreens, WinsUnlockEveryKindTheLevelHasReachedAndAnnounceTheLast) {
    BootToHub();
    RobotTeamManager& roster = *RobotTeamManager::mInstance;
    // The shipped unlock levels of kinds 2 to 7.
    ASSERT_EQ(ConfigManager::mInstance->mUnitUnLockLevel, (std::vector<int>{3, 7, 14, 22, 32, 45}));
    struct Case {
        std::vector<int> before;
        int level;
        std::vector<int> unlocked;
    };
    const Case cases[] = {
        {{101}, 2, {}},
        {{101}, 3, {201}},
        {{101}, 5, {201}},       // above the level, the kind still locked
        {{101, 201}, 5, {}},     // already unlocked
        {{101}, 7, {201, 301}},  // two at once
        {{101, 201, 301}, 60, {401, 501, 601, 701}},
    };
    // UnlockForWin changes the shared roster and the hub's pending flag, so both are reset before
    // each case; otherwise a kind unlocked by one case would be missing from the next.
    for (const Case& c : cases) {
        roster.mUnlockTeam = c.before;
        Hub().mIsUnlockTeam = false;
        Hub().mUnlockTeamID = 0;
        // Kinds whose level has been reached and that are not in the roster are added in order,
        // each at level 1. Level 7 meets the limits 3 and 7, giving 201 and 301; the hub keeps
        // only the later one for the announcement.
        EXPECT_EQ(BattleWinPanel::UnlockForWin(c.level), c.unlocked) << "level " << c.level;
        EXPECT_EQ(Hub().mIsUnlockTeam, !c.unlocked.empty()) << "level " << c.level;
        if (!c.unlocked.empty()) {
            EXPECT_EQ(Hub().mUnlockTeamID, c.unlocked.back()) << "the last one is announced";
            EXPECT_EQ(Value(AccountConfig::kUnLockTeam), roster.GetUnlockTeamString());
        }
    }

    // Through the screen: a win at level 7 on a fresh roster, the announcement left for the transition.
    roster.mUnlockTeam = {101};
    // No transition follows, because it would clear the flag checked below.
    Command("test-level 7");
    Hub().BattleFinish(true, false);
    EXPECT_TRUE(Hub().mIsUnlockTeam);
    EXPECT_EQ(Hub().mUnlockTeamID, 301);
    EXPECT_EQ(Value(AccountConfig::kUnLockTeam), "101,201,301");
}

TEST_F(ResultScreens, TheSecondChapterUnlocksOnceAtTheLevelBeforeItsUnlockLevel) {
    BootToHub();
    // With all seven kinds known, the returned list can contain nothing but the chapter.
    RobotTeamManager::mInstance->mUnlockTeam = {101, 201, 301, 401, 501, 601, 701};
    Table().mUnlockChapter02Level = 99;
    // The unlock level is 99, so a win at 98 opens the chapter just in time for it, and one at 97
    // is still too early.
    EXPECT_TRUE(BattleWinPanel::UnlockForWin(97).empty());
    EXPECT_EQ(Value(AccountConfig::kUnLockChapter), "<missing>");
    EXPECT_EQ(BattleWinPanel::UnlockForWin(98), std::vector<int>{MainUI::kUnlockChapter2ID});
    EXPECT_EQ(Hub().mUnlockTeamID, MainUI::kUnlockChapter2ID);
    EXPECT_EQ(Value(AccountConfig::kUnLockChapter), "1");
    EXPECT_TRUE(BattleWinPanel::UnlockForWin(98).empty()) << "once only";
}

TEST_F(ResultScreens, ABossLevelWinOpensTheBossScreenWhoseSingleRerollUsesTheRerollWeights) {
    BootToHub();
    Command("test-level 7");
    // The table learns its level and its place in the chapter from the transition, and the choice
    // of the boss screen needs them.
    NextBattle();
    ASSERT_EQ(Table().mChapterLevel, 7);
    ConfigManager& config = *ConfigManager::mInstance;
    // Certain draws: kind 4; two stars on the first roll, five on the re-roll.
    ConfigManager::BossRollerConfig certain;
    certain.mTypeSetInt = {2, 4};
    // A weight of zero is never drawn, so kind 4 is certain. The star weights work the same way:
    // {10, 0} gives 2 stars and {0, 10} gives 5.
    certain.mTypeRateInt = {0, 10};
    certain.mStarSetInt = {2, 5};
    certain.mFirstRateInt = {10, 0};
    certain.mRerollRateInt = {0, 10};
    // Twelve equal entries make the boss counter irrelevant, and a counter past the end uses the
    // last one. This has to happen before BattleFinish opens the screen.
    config.mBossRollerConfigList.assign(12, certain);
    const int money = Money();
    Table().mScore = 50;

    BattleWinBossPanel& boss = *Hub().mBattleWinBossPanel;
    Hub().BattleFinish(true, false);
    EXPECT_TRUE(boss.IsShown());
    EXPECT_FALSE(Hub().mBattleWinPanel->IsShown()) << "never both screens: each records the win";
    EXPECT_TRUE(Hub().mLastOutcome.mIsBossLevel);
    EXPECT_EQ(AccountConfig::GetInt(AccountConfig::kLevel, 0), 8);
    EXPECT_FALSE(boss.IsNextShown());
    EXPECT_FALSE(boss.IsVideoShown());

    BossRoller& roller = *boss.mBossRoller;
    ASSERT_TRUE(FramesUntil([&] { return boss.IsNextShown(); }));
    EXPECT_EQ(roller.mRollTime, 1);
    EXPECT_EQ(roller.mResultRobot, 4);
    EXPECT_EQ(roller.mStarResult, 2);
    EXPECT_TRUE(boss.IsVideoShown()) << "the re-roll is offered after the first roll";

    boss.PlayVideoSuccess();  // the video's reward
    EXPECT_FALSE(boss.IsNextShown());
    EXPECT_FALSE(boss.IsVideoShown());
    ASSERT_TRUE(FramesUntil([&] { return boss.IsNextShown(); }));
    EXPECT_EQ(roller.mRollTime, 2);
    EXPECT_EQ(roller.mStarResult, 5) << "the re-roll draws with the re-roll weights";
    EXPECT_FALSE(boss.IsVideoShown()) << "one re-roll only";
    // A second reward must not start a third roll: the count stays at 2.
    boss.PlayVideoSuccess();
    EXPECT_EQ(roller.mRollTime, 2);
    EXPECT_EQ(Money(), money) << "the boss screen pays a team, not gold";

    Click("MainUI/BattleWinBossPanel/NextBut");
    // Kind 4 with 5 stars becomes 4 * 100 + 5. The team waits in the hub until the transition
    // places it and sets the field back to -1.
    EXPECT_EQ(Hub().mBossWinTeam, 405);
    Frames(30);
    EXPECT_FALSE(Hub().IsInTransition()) << "the next battle comes 1.5 s after Next";
    ASSERT_TRUE(FramesUntil([&] { return Hub().IsInTransition(); }, 30));
    ASSERT_TRUE(FramesUntil([&] { return !Hub().IsInTransition(); }, 200));
    EXPECT_EQ(Hub().mBossWinTeam, -1) << "the transition placed the team";
    EXPECT_EQ(AccountConfig::GetInt(AccountConfig::kLevel, 0), 8) << "recorded once";
}

TEST_F(ResultScreens, AnOrdinaryLevelOfABossChapterOpensTheOrdinaryWinScreen) {
    BootToHub();
    // Level 8 directly follows the boss level 7 used above, so a rule that looked at the chapter
    // alone would open the wrong screen here.
    Command("test-level 8");
    NextBattle();
    Hub().BattleFinish(true, false);
    EXPECT_TRUE(Hub().mBattleWinPanel->IsShown());
    EXPECT_FALSE(Hub().mBattleWinBossPanel->IsShown());
    EXPECT_FALSE(Hub().mLastOutcome.mIsBossLevel);
}
