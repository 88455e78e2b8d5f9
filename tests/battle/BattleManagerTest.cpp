/*
 * Checks the battle from launch to release against the live state of the manager, arrow, teams,
 * camera and hub. The fixture boots the game and takes the first team, so both rosters are filled
 * before a test body begins. A start is not immediate: StartBattle first leaves a launch pending,
 * later frames turn it into a started battle, and a side without living units finishes it. The
 * tests therefore step frames until a flag changes instead of checking straight after the call.
 * Further tests cover the debug buttons, the landing effect and the enemy colours, and one rates
 * arrow offsets without a game.
 */
#include "support/GameHarness.h"

#include "battle/BattleArrow.h"
#include "battle/BattleManager.h"
#include "battle/BattleTable.h"
#include "battle/ColorManager.h"
#include "battle/RobotTeam.h"
#include "config/ConfigManager.h"
#include "grid/RobotGridManager.h"
#include "grid/RobotTeamManager.h"
#include "hub/MainUI.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/DateTime.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Time.h"
#include "platform/render/ParticleEmitter.h"
#include "presentation/CameraManager.h"
#include "presentation/EffectManager.h"

#include <functional>
#include <vector>

using namespace Vantor;

// The bounds run from widest to narrowest and the sign of the offset does not matter. An offset
// must lie strictly inside a bound to earn its rating: 34.9 is below 35 and is perfect, 35 itself
// drops to awesome, and 300 lies inside none of them and is ooops.
TEST(BattleManagerRating, StopOffsetsAreRatedAgainstStrictBoundsOnEitherSide) {
    const std::vector<float> bounds{300, 180, 90, 35};
    struct Case {
        float offset;
        ArrowResult rating;
    };
    for (const Case c :
         {Case{0, ArrowResult::perfect}, Case{34.9f, ArrowResult::perfect},
          Case{-34.9f, ArrowResult::perfect}, Case{35, ArrowResult::awesome}, Case{-35, ArrowResult::awesome},
          Case{89.99f, ArrowResult::awesome}, Case{90, ArrowResult::great}, Case{-179, ArrowResult::great},
          Case{180, ArrowResult::good}, Case{-299.5f, ArrowResult::good}, Case{300, ArrowResult::ooops},
          Case{-420, ArrowResult::ooops}})
        EXPECT_EQ(BattleManager::RateArrow(c.offset, bounds), c.rating) << c.offset;
    EXPECT_EQ(BattleManager::RateArrow(0, {300, 180, 90}), ArrowResult::ooops) << "three bounds cannot rate";
}

namespace {

/// The real game on a fresh account with the first start's reveal taken, standing ready at level 1.
class BattleManagerTest : public GameHarness {
protected:
    void SetUp() override {
        platform::DateTime::SetNowOverride(platform::DateTime(2026, 3, 10, 10, 0, 0));
        GameHarness::SetUp();
        Boot();
        // The click below needs a settled hub. The wait is capped at 120 frames so that a hub that
        // never settles fails the test instead of hanging it.
        for (int i = 0; i < 120 && !MainUI::mInstance->IsSettled(); ++i)
            Frames(1);
        ASSERT_TRUE(Command("click MainUI/GetTeamPanel/Card1/TakeButton").ok);
        Frames(20);
        mBattle = BattleManager::mInstance;
        mRoster = RobotTeamManager::mInstance;
        // A fatal failure in SetUp keeps the test body from running, so the tests can use these
        // pointers and the first entries of both lists without checking again.
        ASSERT_TRUE(mBattle && mRoster && BattleTable::mInstance);
        ASSERT_FALSE(mRoster->mEnemyTeamInBattleList.empty());
        ASSERT_FALSE(mRoster->mTeamInBattleList.empty());
    }
    void TearDown() override {
        GameHarness::TearDown();
        platform::DateTime::SetNowOverride(std::nullopt);
    }

    /// Runs frames until `done` holds (at most `max_frames`); false when it never did.
    static bool FramesUntil(const std::function<bool()>& done, int max_frames = 300) {
        // The condition is tested before each frame, so one that already holds costs no frame. It
        // is evaluated once more for the return value and should therefore have no side effects.
        for (int i = 0; i < max_frames && !done(); ++i)
            Frames(1);
        return done();
    }
    /// Game seconds from now until `done` holds.
    static double SecondsUntil(const std::function<bool()>& done) {
        const double start = platform::Time::time();
        return FramesUntil(done) ? platform::Time::time() - start : -1;
    }
    // References that no longer resolve are dropped, so destroyed teams do not appear in the
    // result. Callers walk this copy and not the roster's own list.
    static std::vector<RobotTeam*> Teams(const std::vector<platform::Ref<RobotTeam>>& list) {
        std::vector<RobotTeam*> out;
        for (const auto& ref : list)
            if (RobotTeam* team = ref.get()) out.push_back(team);
        return out;
    }
    // Kills units directly, without damage, and runs no frame itself, so several calls in a row
    // fall between the same two frames. Units already dead are skipped so that none dies twice.
    void KillEveryUnit(const std::vector<platform::Ref<RobotTeam>>& list) {
        for (RobotTeam* team : Teams(list))
            for (RobotBase* unit : team->Units())
                if (!unit->mIsDead) unit->IAmDead();
    }

    BattleManager* mBattle = nullptr;
    RobotTeamManager* mRoster = nullptr;
};

}  // namespace

TEST_F(BattleManagerTest, TheLaunchRatesTheStopAndStartsBothSidesOnTheGameClock) {
    const ConfigManager* config = ConfigManager::mInstance;
    BattleArrow* arrow = mBattle->mBattleArrow.get();
    ASSERT_TRUE(arrow && config);
    // Fixes where the arrow will stop, so the rating is known in advance: 200 is not below 180 but
    // is below 300, which makes it good.
    arrow->SetNextStop(-200);
    platform::Time::SetTimeScale(1);
    const double start = platform::Time::time();
    mBattle->StartBattle();

    BattleTable* table = BattleTable::mInstance;
    EXPECT_FLOAT_EQ(table->mArrowAngle, -200);
    EXPECT_EQ(table->mArrowResult, ArrowResult::good);
    EXPECT_TRUE(mBattle->IsLaunching());
    EXPECT_FALSE(mBattle->mIsBattleStart);
    mBattle->StartBattle();  // a second press while launching changes nothing
    EXPECT_FLOAT_EQ(table->mArrowAngle, -200);

    // The times below all count from the press of START, not from one another. The teams start at
    // 0.8 seconds, the canvas hides at 0.8 + 0.5 = 1.3 and the camera changes at 0.8 + 1.0 = 1.8.
    // The tolerances are needed because a change is noticed only after a whole frame.
    const auto since = [start] { return platform::Time::time() - start; };
    ASSERT_TRUE(FramesUntil([&] { return mBattle->mIsBattleStart; }));
    EXPECT_NEAR(since(), 0.8, 0.07);
    EXPECT_FALSE(mBattle->mIsBattleFinish);
    for (RobotTeam* team : Teams(mRoster->mTeamInBattleList)) {
        EXPECT_TRUE(team->mIsInBattle && team->mIsSeparated);
        // Good is the second rating, counted from 0, so the player's teams get the power factor at
        // index 1.
        EXPECT_FLOAT_EQ(team->mPowerUpRate, config->mUnitPowerFactor[1]);
        EXPECT_EQ(team->mArrowResult, ArrowResult::good);
    }
    for (RobotTeam* team : Teams(mRoster->mEnemyTeamInBattleList)) {
        EXPECT_TRUE(team->mIsInBattle && team->mIsSeparated);
        EXPECT_FLOAT_EQ(team->mForceFator, config->mUnitSpeed);
    }

    ASSERT_TRUE(FramesUntil([&] { return !mBattle->mBattleCanvas->activeSelf(); }));
    EXPECT_NEAR(since(), 1.3, 0.07) << "the arrow canvas hides half a second after the teams start";
    CameraManager* camera = CameraManager::mInstance;
    ASSERT_TRUE(FramesUntil([&] { return camera->mAnimator->IsInState("Fighting"); }));
    EXPECT_NEAR(since(), 1.8, 0.1) << "the fight camera one second after the teams start";
}

TEST_F(BattleManagerTest, WithNoEnemyTeamLeftTheFightIsWonOnItsFirstFrame) {
    for (RobotTeam* team : Teams(mRoster->mEnemyTeamInBattleList))
        platform::Object::Destroy(&team->gameObject());
    // Gives the destroyed teams a frame to go, so that the launch finds no enemy team.
    Frames(1);
    mBattle->StartBattle();
    ASSERT_TRUE(FramesUntil([&] { return mBattle->mIsBattleStart; }));
    // The frame that starts the battle does not also end it. The check for a beaten side comes one
    // frame later, and a side with no teams counts as all dead.
    EXPECT_FALSE(mBattle->mIsBattleFinish);
    Frames(1);
    ASSERT_TRUE(mBattle->mIsBattleFinish);
    EXPECT_TRUE(mBattle->mLastFinish.mEnemyAllDead);
    EXPECT_FALSE(mBattle->mLastFinish.mPlayerAllDead);
    EXPECT_EQ(mBattle->mLastFinish.mReports, 1);
    EXPECT_TRUE(MainUI::mInstance->mLastOutcome.mIsWin);
}

TEST_F(BattleManagerTest, BothSidesWipedOutInOneFrameIsAWinReportedOnce) {
    mBattle->StartBattle();
    ASSERT_TRUE(FramesUntil([&] { return mBattle->mIsBattleStart; }));
    Frames(2);
    ASSERT_FALSE(mBattle->mIsBattleFinish);
    // No frame runs between the two calls, so the next check finds both sides dead together. With
    // a frame in between, the enemy's defeat could finish the battle while player units still
    // lived.
    KillEveryUnit(mRoster->mEnemyTeamInBattleList);
    KillEveryUnit(mRoster->mTeamInBattleList);
    ASSERT_TRUE(FramesUntil([&] { return mBattle->mIsBattleFinish; }, 5));
    EXPECT_TRUE(mBattle->mLastFinish.mEnemyAllDead);
    EXPECT_TRUE(mBattle->mLastFinish.mPlayerAllDead);
    const BattleOutcome& outcome = MainUI::mInstance->mLastOutcome;
    EXPECT_TRUE(outcome.mFinished && outcome.mIsWin) << "the hub tests the enemy side first";

    // The finished state persists, so further frames must not raise the report count above one.
    Frames(30);
    EXPECT_EQ(mBattle->mLastFinish.mReports, 1);
    EXPECT_TRUE(mBattle->mIsBattleStart) << "finished, not released: the fight camera keeps following";
}

TEST_F(BattleManagerTest, ReleasingCancelsAPendingLaunchAndPutsTheArrowBackToSwing) {
    BattleArrow* arrow = mBattle->mBattleArrow.get();
    mBattle->StartBattle();
    // Ten frames must leave the launch pending, since the release is meant to interrupt it; the
    // next assertion confirms that it does.
    Frames(10);
    ASSERT_TRUE(mBattle->IsLaunching());
    ASSERT_FALSE(arrow->mAnimator->enabled()) << "the stop froze the swing";

    // Releasing goes further than stopping the launch: it clears the battle flags, empties both
    // rosters, shows the arrow canvas again and sets the arrow swinging at its base speed times
    // its coefficient.
    mBattle->ReleaseBattle();
    EXPECT_FALSE(mBattle->mIsBattleStart || mBattle->mIsBattleFinish || mBattle->IsLaunching());
    EXPECT_TRUE(mRoster->mTeamInBattleList.empty());
    EXPECT_TRUE(mRoster->mEnemyTeamInBattleList.empty());
    EXPECT_TRUE(mBattle->mBattleCanvas->activeSelf());
    EXPECT_TRUE(arrow->mAnimator->enabled());
    EXPECT_FLOAT_EQ(arrow->mAnimator->speed(), arrow->ArrowSpeed * arrow->ArrowSpeedCoefficient);
    // Right after the release the trigger is merely set. The animator needs frames to act on it,
    // which is why the Idle state is checked further down.
    EXPECT_TRUE(arrow->mArrowAnimator->IsTriggerSet("Reset"));

    // These frames give a launch that was still pending time to start a battle, and the arrow's
    // animator time to return to Idle.
    Frames(40);
    EXPECT_FALSE(mBattle->mIsBattleStart) << "the released launch never starts a fight";
    EXPECT_TRUE(arrow->mArrowAnimator->IsInState("Idle"));
}

TEST_F(BattleManagerTest, TheDebugButtonsAddATeamAndASlotAndStartAFight) {
    RobotGridManager* grid = RobotGridManager::mInstance;
    ASSERT_NE(grid, nullptr);
    // The debug canvas is switched on first and given a frame, so that its buttons can be clicked.
    mBattle->mDebuCanvas->SetActive(true);
    Frames(1);
    const size_t teams = mRoster->mTeamInBattleList.size();
    const size_t slots = grid->mUnLockGrid.size();
    // A new account's three slots are full: the new slot makes room for the new team.
    ASSERT_TRUE(Command("click BattleDebugCanvas/BattleDebug/Grid").ok);
    EXPECT_EQ(grid->mUnLockGrid.size(), slots + 1);
    ASSERT_TRUE(Command("click BattleDebugCanvas/BattleDebug/Video").ok);
    EXPECT_EQ(mRoster->mTeamInBattleList.size(), teams + 1);
    ASSERT_TRUE(Command("click BattleDebugCanvas/BattleDebug/Fight").ok);
    EXPECT_TRUE(mBattle->IsLaunching());
    EXPECT_EQ(platform::Time::targetFrameRate(), 30);
    EXPECT_EQ(platform::Time::vSyncCount(), 0);
}

TEST_F(BattleManagerTest, ATeamsAppearancePlaysTheLandingEffectOnTheGroundUnderIt) {
    EffectManager* effects = EffectManager::mInstance;
    ASSERT_TRUE(effects && !effects->mTeamShowUpParticle.empty());
    // The emitter may have played before this point, so the test compares with the count taken
    // here and expects exactly one more play.
    platform::ParticleEmitter* landing = effects->mTeamShowUpParticle[0].get();
    RobotTeam* team = mRoster->mTeamInBattleList[0].get();
    const int plays = landing->playCount();
    team->FireTrigger("ShowUp");
    Frames(30);
    EXPECT_EQ(landing->playCount(), plays + 1);
    // Only the horizontal position is taken from the team. Height is checked apart, because the
    // effect belongs on the ground.
    EXPECT_NEAR(landing->lastEmitPosition().x, team->transform().position().x, 1e-4f);
    EXPECT_NEAR(landing->lastEmitPosition().z, team->transform().position().z, 1e-4f);
    EXPECT_LT(landing->lastEmitPosition().y, 0.5f) << "at the ground, not at the team's height";
}

TEST_F(BattleManagerTest, TheColourRegistryHasAnEnemyDotForEveryChapterColour) {
    const ColorManager* colors = ColorManager::mInstance;
    ASSERT_NE(colors, nullptr);
    // Fatal, because the loop below indexes the list from 0 to 4.
    ASSERT_EQ(colors->mEnemyDotMaterial.size(), 5u)
        << "the level tables' colours are the chapter index 0 to 4";
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(colors->EnemyDotMaterial(c), colors->mEnemyDotMaterial[static_cast<size_t>(c)]);
    // A negative index falls back to the first material instead of reaching outside the list.
    EXPECT_EQ(colors->EnemyDotMaterial(-1), colors->mEnemyDotMaterial[0]) << "a table not prepared yet";
    EXPECT_EQ(colors->EnemyDotMaterial(BattleTable::mInstance->mEnemyColor), colors->mEnemyDotMaterial[0]);
    EXPECT_NE(colors->mPlayerDotMaterial, colors->mEnemyDotMaterial[0]);
}
