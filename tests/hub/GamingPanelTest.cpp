/*
 * Covers the battle HUD, from its pure text helpers to complete battles played through clicks and
 * frames. Most tests boot, free the hub, choose a level if they need one and press start, then
 * read the HUD either as reported state or from its widgets. The battle table supplies score and
 * level and the roster supplies units and bosses, so tests change those shared objects and check
 * that the HUD follows. Timed behaviour is measured in game time from a noted start.
 */
#include "hub/HubFixture.h"

#include "battle/BattleManager.h"
#include "battle/BattleTable.h"
#include "battle/BossBase.h"
#include "battle/RobotBase.h"
#include "battle/RobotTeam.h"
#include "grid/RobotTeamManager.h"
#include "hub/GamingPanel.h"
#include "hub/GamingPanelResultScore.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <vector>

using namespace Vantor;
using Vantor::testing::HubTest;

namespace {

class GamingPanelTest : public HubTest {
protected:
    static GamingPanel& Hud() {
        GamingPanel* hud = GamingPanel::Current();
        // An ASSERT cannot be used in a function that returns a value, so this only reports a
        // missing panel; callers need one to exist before they ask.
        EXPECT_NE(hud, nullptr);
        return *hud;
    }
    static nlohmann::json HudState() { return State()["hud"]; }
    static BattleTable& Table() { return *BattleTable::mInstance; }
    /// Boots a new account and frees the hub of the weekly team's reveal.
    void BootToHub() {
        Boot();
        TakeCard1();
    }
    /// Moves to `level` (its battle is built by the transition).
    static void GoToLevel(int level) {
        ASSERT_TRUE(Command("test-level " + std::to_string(level)).ok);
        NextBattle();
    }
    /// Runs frames until `seconds` of game time have passed since `start`.
    static void RunUntil(double start, double seconds) {
        // Time counts from the given start and not from the call, so calls can be chained: 1.4 and
        // then 1.6 run only 0.2 s more the second time. It may overshoot by up to one frame.
        while (platform::Time::time() - start < seconds)
            Frames(1);
    }
    // Dead units are included as well, which lets the countdown test check that a fallen one does
    // not flee.
    static std::vector<RobotBase*> EnemyUnits() {
        std::vector<RobotBase*> units;
        for (const auto& ref : RobotTeamManager::mInstance->mEnemyTeamInBattleList)
            if (RobotTeam* team = ref.get())
                for (RobotBase* unit : team->Units())
                    units.push_back(unit);
        return units;
    }
};

TEST(GamingPanelTexts, RatingsAndBossHealth) {
    // The last entry casts a number outside the ratings named here and expects the same text as
    // the best one.
    const std::pair<ArrowResult, const char*> ratings[] = {
        {ArrowResult::ooops, "Ooops !"},   {ArrowResult::good, "Good"},
        {ArrowResult::great, "Great"},     {ArrowResult::awesome, "Awesome"},
        {ArrowResult::perfect, "Perfect"}, {static_cast<ArrowResult>(7), "Perfect"},
    };
    for (const auto& [result, text] : ratings)
        EXPECT_STREQ(GamingPanel::ArrowResultText(result), text) << static_cast<int>(result);

    // Both numbers are cut to whole ones, not rounded: 749.9 reads 749 and 1800.5 reads 1800. A
    // boss with 0.99 health left therefore already reads 0.
    EXPECT_EQ(GamingPanel::BossHpText(749.9f, 1000.0f), "749/1000");
    EXPECT_EQ(GamingPanel::BossHpText(0.99f, 1800.5f), "0/1800");
    EXPECT_EQ(GamingPanel::BossHpText(116900.0f, 116900.0f), "116900/116900");
}

TEST_F(GamingPanelTest, TheTugOfWarHidesBothGroupsWhenASideHasNoUnitLeft) {
    Boot();
    GamingPanel& hud = Hud();
    struct Case {
        int ally, enemy;
        bool shown;
        float fill;
    };
    // The fill is the allied share of all units: 3 / (3 + 1) = 0.75 and 1 / (1 + 4) = 0.2. With no
    // units at all the share would be 0 / 0, so that case must give 0 and not NaN. Both groups
    // show only while each side has someone left.
    const Case cases[] = {{0, 5, false, 0.0f},
                          {3, 0, false, 1.0f},
                          {0, 0, false, 0.0f},
                          {3, 1, true, 0.75f},
                          {1, 4, true, 0.2f}};
    for (const Case& c : cases) {
        hud.UpdateVsNumber(c.ally, c.enemy);
        const std::string at = std::to_string(c.ally) + " vs " + std::to_string(c.enemy);
        EXPECT_EQ(hud.mVsNumberRoot->activeSelf(), c.shown) << at;
        EXPECT_EQ(hud.mBlockNumberRoot->activeSelf(), c.shown) << at;
        const float fill = hud.mVsNumberBar->fillAmount();
        ASSERT_FALSE(std::isnan(fill)) << at;
        EXPECT_FLOAT_EQ(fill, c.fill) << at;
        const float span = hud.BarR->anchoredPosition().x - hud.BarL->anchoredPosition().x;
        // The icon travels with the fill between the bar's two ends: over a span of 400, a fill of
        // 0.75 puts it at 300 plus the fixed offset.
        EXPECT_FLOAT_EQ(hud.mVsIcon->anchoredPosition().x, c.fill * span + GamingPanel::kVsIconOffset) << at;
    }
}

TEST_F(GamingPanelTest, StartShowsTheHudWithTheRatingWhichHidesAfterOneAndAHalfSeconds) {
    BootToHub();
    EXPECT_FALSE(HudState()["shown"].get<bool>()) << "hidden in the hub";
    // Set before the press, because the banner that start brings up already shows the rating of
    // this launch.
    ASSERT_TRUE(Command("arrow 0").ok);
    Click("MainUI/MainPanel/StartBut");
    const double start = platform::Time::time();
    nlohmann::json hud = HudState();
    EXPECT_TRUE(hud["shown"].get<bool>());
    EXPECT_TRUE(hud["backButton"].get<bool>());
    EXPECT_EQ(hud["score"], "0");
    EXPECT_EQ(hud["level"], "Level " + std::to_string(Table().mChapterLevel));
    EXPECT_EQ(hud["ally"], std::to_string(RobotTeamManager::mInstance->GetTeamNumber()));
    EXPECT_EQ(hud["enemy"], std::to_string(RobotTeamManager::mInstance->GetEnemyNumber()));
    EXPECT_TRUE(hud["vsBar"].get<bool>());
    EXPECT_FALSE(hud["bossBar"]["shown"].get<bool>()) << "level 1 has no boss";
    EXPECT_EQ(hud["banner"], (nlohmann::json{{"shown", true}, {"text", "Perfect"}}));

    // The two checks lie 0.1 s on either side of the expected 1.5 s, which leaves room for whole
    // frames.
    RunUntil(start, 1.4);
    EXPECT_TRUE(HudState()["banner"]["shown"].get<bool>());
    RunUntil(start, 1.6);
    EXPECT_FALSE(HudState()["banner"]["shown"].get<bool>());
}

TEST_F(GamingPanelTest, ASecondAddScoreRestartsThePulseFromTheCurrentScale) {
    BootToHub();
    Click("MainUI/MainPanel/StartBut");
    GamingPanel& hud = Hud();
    platform::Transform& score = *hud.mMoneyTextTran;
    // The table has to hold the new total before AddScore is called, as the text is taken from
    // there.
    Table().mScore = 40;
    hud.AddScore(40);
    // Two frames bring the pulse part of the way up, so the next AddScore interrupts it while it
    // is still growing; the two assertions make sure of that.
    Frames(2);
    const float rising = score.localScale().x;
    ASSERT_GT(rising, 1.0f);
    ASSERT_LT(rising, GamingPanel::kPulseScale);

    Table().mScore = 65;
    hud.AddScore(25);
    Frames(1);
    EXPECT_GE(score.localScale().x, rising) << "the new pulse starts where the old one stopped";
    Frames(9);  // 0.3 s: the second pulse is over
    EXPECT_FLOAT_EQ(score.localScale().x, 1.0f);
    EXPECT_EQ(hud.mMoneyText->text(), "65") << "the table's total, not the amounts";
    EXPECT_EQ(platform::Tween::Kill(GamingPanel::kAddScoreId), 0) << "no pulse left running";
    EXPECT_TRUE(hud.mHorizontalLayoutGroup->enabled()) << "the pulse ends with a re-layout";
}

TEST_F(GamingPanelTest, TheCountdownEndsThirtySecondsAfterItStartsAndEveryLivingEnemyFlees) {
    BootToHub();
    GamingPanel& hud = Hud();
    hud.ShowPanel();
    std::vector<RobotBase*> enemies = EnemyUnits();
    ASSERT_GE(enemies.size(), 2u);
    RobotBase* fallen = enemies.front();
    // Killed before the countdown so that the final check can tell living enemies from dead ones.
    fallen->IAmDead();

    hud.SetRunAwayTime();
    const double start = platform::Time::time();
    EXPECT_EQ(HudState()["countdown"], (nlohmann::json{{"shown", true}, {"text", "30"}, {"seconds", 30}}));
    RunUntil(start, 29.9);
    // The number drops once per full second: after 29 whole seconds, 30 - 29 = 1 is left.
    EXPECT_EQ(hud.mRunAwayTime, 1);
    EXPECT_EQ(hud.RunAwayTime->text(), "1");
    for (const RobotBase* unit : EnemyUnits())
        EXPECT_FALSE(unit->mIsRunAway);

    RunUntil(start, 30.0);
    // The last tick falls due at the very moment the loop stops, so one more frame lets it be
    // handled.
    Frames(1);
    EXPECT_EQ(hud.mRunAwayTime, 0);
    EXPECT_FALSE(HudState()["countdown"]["shown"].get<bool>());
    for (const RobotBase* unit : EnemyUnits())
        EXPECT_EQ(unit->mIsRunAway, unit != fallen) << unit->gameObject().name();
}

TEST_F(GamingPanelTest, TheBonusEnemyStartsTheCountdownWhenTheBattleStarts) {
    BootToHub();
    // This level brings the bonus enemy, whose presence is what starts the countdown.
    GoToLevel(10);
    Click("MainUI/MainPanel/StartBut");
    EXPECT_FALSE(HudState()["countdown"]["shown"].get<bool>()) << "not before the teams start";
    // The teams set off some time after the press; 60 frames allow two seconds for it.
    for (int i = 0; i < 60 && !BattleManager::mInstance->mIsBattleStart; ++i)
        Frames(1);
    ASSERT_TRUE(BattleManager::mInstance->mIsBattleStart);
    EXPECT_EQ(HudState()["countdown"], (nlohmann::json{{"shown", true}, {"text", "30"}, {"seconds", 30}}));
}

TEST_F(GamingPanelTest, TheBossBarShowsTheBossesHealthAndFollowsEveryHit) {
    BootToHub();
    GoToLevel(7);
    Click("MainUI/MainPanel/StartBut");
    const auto& bosses = RobotTeamManager::mInstance->mBossList;
    ASSERT_EQ(bosses.size(), 1u);
    BossBase& boss = *bosses.front().get();
    const int full = static_cast<int>(boss.mHP);
    nlohmann::json bar = HudState()["bossBar"];
    EXPECT_TRUE(bar["shown"].get<bool>());
    EXPECT_EQ(bar["text"], std::to_string(full) + "/" + std::to_string(full));

    boss.TakeDamage(250.7f);
    bar = HudState()["bossBar"];
    const float left = boss.mCurrentHp;
    // The expected text comes from the boss's own remaining health and not from full - 250.7, so
    // the test does not depend on how much of the hit gets through. The fraction in the damage
    // makes the cut to whole numbers matter.
    EXPECT_EQ(bar["text"], std::to_string(static_cast<int>(left)) + "/" + std::to_string(full));
    EXPECT_NEAR(bar["fill"].get<double>(), left / boss.mHP, 0.001);
    EXPECT_TRUE(Hud().mBossHpAnimator->IsTriggerSet("Damage") || Hud().mBossHpAnimator->IsInState("Damage"));
}

TEST_F(GamingPanelTest, AbandoningKeepsTheLevelAndPaysNothing) {
    BootToHub();
    const int level = Table().mLevel;
    const int money = Money();
    Click("MainUI/MainPanel/StartBut");
    // Two seconds, enough for the battle to be under way, so that a running fight is abandoned and
    // not one still being prepared.
    Frames(60);
    ASSERT_TRUE(BattleManager::mInstance->mIsBattleStart);
    Table().mScore = 50;  // gold the battle would have paid

    Click("MainUI/GamingPanel/BackBut");
    EXPECT_FALSE(BattleManager::mInstance->mIsBattleStart);
    // The battle stops at the press, but the hub returns only after the transition, so the
    // remaining checks wait for its end.
    ASSERT_TRUE(MainUI::mInstance->IsInTransition());
    Frames(80);
    ASSERT_FALSE(MainUI::mInstance->IsInTransition());

    const nlohmann::json state = State();
    EXPECT_EQ(state["level"], level);
    // The saved account is checked besides the live state, since an abandoned battle must not move
    // the level on in either.
    EXPECT_EQ(Value("Account.Level"), std::to_string(level));
    EXPECT_EQ(Money(), money);
    EXPECT_FALSE(state["hud"]["shown"].get<bool>());
    EXPECT_TRUE(state["panels"]["MainPanel"].get<bool>());
    EXPECT_EQ(Table().mScore, 0) << "the same level is built again";
}

TEST_F(GamingPanelTest, AVideoPaysTwiceTheScoreOnTopAndTheScoreBecomesThreefold) {
    BootToHub();
    GamingPanel& hud = Hud();
    const int money = Money();
    Table().mScore = 70;
    hud.VideoPlaySuccess();
    // Twice the score goes to the account, 2 x 70 = 140, while the table's score grows to 3 x 70 =
    // 210. The result display keeps the original 70 and shows the factor beside it.
    EXPECT_EQ(Money(), money + 140);
    EXPECT_EQ(Table().mScore, 210);
    GamingPanelResultScore& result = *hud.mGamingPanelResultScore;
    EXPECT_EQ(result.mMoney, 70);
    EXPECT_EQ(platform::Object::Resolve(result.mScalerRoller.handle()), nullptr) << "no roller started it";
    EXPECT_EQ(result.mSaclerText->text(), "X2");
    EXPECT_EQ(result.mMoneyText->text(), "70");

    // Paid into the saved record: a restart (which adds its start gold) reads it back.
    Restart();
    EXPECT_EQ(Money(), money + 140 + MainUI::kStartGold);
}

}  // namespace

// The target flees when the countdown ends and the battle ends when it is through the exit, however much
// health it has left. Players crowding it once held it in place, and the fight ran on until they wore it
// down.
TEST_F(GamingPanelTest, ABonusTargetTooStrongToBeatFleesWhenTheCountdownEndsAndTheBattleEnds) {
    BootToHub();
    GoToLevel(10);
    Click("MainUI/MainPanel/StartBut");
    for (int i = 0; i < 60 && !BattleManager::mInstance->mIsBattleStart; ++i)
        Frames(1);
    ASSERT_TRUE(BattleManager::mInstance->mIsBattleStart);
    RobotBase* target = nullptr;
    for (RobotBase* unit : EnemyUnits())
        if (unit->IsBonusTarget()) target = unit;
    ASSERT_NE(target, nullptr);
    // Both values are raised together so that the target stays at full health by its own measure.
    target->mHP = target->mCurrentHp = 1e7f;  // far beyond what the team can take off in the time
    const double start = platform::Time::time();

    // Stops one second short of the countdown's end, when nobody may have fled and the fight must
    // still be going.
    RunUntil(start, GamingPanel::kRunAwaySeconds - 1);
    ASSERT_FALSE(BattleManager::mInstance->mIsBattleFinish);
    EXPECT_FALSE(target->mIsRunAway);
    // Without this the target could leave unhindered, and the test would pass without covering the
    // crowded case it is meant for.
    EXPECT_FALSE(target->mEnemyInCollider.empty()) << "the team is at it, so it is hemmed in when it flees";

    // Up to 10 seconds at 30 frames a second: the last second of the countdown and the run to the
    // exit have to fit into it.
    for (int i = 0; i < 30 * 10 && !BattleManager::mInstance->mIsBattleFinish; ++i)
        Frames(1);
    ASSERT_TRUE(BattleManager::mInstance->mIsBattleFinish) << "it is through the exit within seconds";
    EXPECT_TRUE(target->mIsRunAway);
    EXPECT_TRUE(target->mIsDead) << "the exit's \"die\" trigger takes it";
    // The dead flag is set in either case, so the position is what tells an escape from a defeat.
    EXPECT_GT(target->transform().position().z, 15) << "it left, it was not beaten";
    // A target that got away still counts as an enemy side with nobody left, so the battle
    // finishes in the players' favour.
    EXPECT_TRUE(BattleManager::mInstance->mLastFinish.mEnemyAllDead);
    EXPECT_FALSE(BattleManager::mInstance->mLastFinish.mPlayerAllDead);
}
