/*
 * Checks how the camera manager frames the two phases of a battle. While getting ready, it targets
 * the unlocked grid slots and the enemy, with a radius that depends on the number of slots. In the
 * fight, one target follows the centre of the live teams and its radius eases towards their spread
 * plus an offset. The tests write team centres and the offset directly and call the update after
 * each frame, because the easing uses the frame time.
 */
#include "battle/BattleSetupFixture.h"

#include "battle/RobotTeam.h"
#include "grid/RobotGrid.h"
#include "grid/RobotGridManager.h"
#include "presentation/CameraTargetGroup.h"

#include <cmath>

using namespace Vantor;
using platform::GameObject;
using Vantor::testing::BattleSetupTest;

namespace {

class CameraManagerTest : public BattleSetupTest {
protected:
    void SetUp() override {
        BattleSetupTest::SetUp();
        BuildScene();
    }
    /// A team in battle on the player's or the enemy's side whose living units stand around `center`.
    RobotTeam& TeamAt(bool player, const platform::Vector3& center, bool all_dead = false) {
        // Only the centre and the all-dead flag are set, and the team goes straight into its
        // side's battle list, so no robots are needed.
        RobotTeam& team = GameObject::Create("Team")->AddComponent<RobotTeam>();
        team.mTeamMemberCenter = center;
        team.mIsAllDead = all_dead;
        (player ? mRoster->mTeamInBattleList : mRoster->mEnemyTeamInBattleList).emplace_back(&team);
        return team;
    }
    float FightRadius() const { return mCamera->mFightingTargtGroup->mTargets.front().mRadius; }
    /// `n` frames of the fight, the framing refreshed after each as the battle manager does.
    void Fight(int n) {
        for (int i = 0; i < n; ++i) {
            Frames(1);
            mCamera->UpdateCameraFightingTarget();
        }
    }
};

}  // namespace

TEST_F(CameraManagerTest, TheReadyRadiusShrinksWithEveryUnlockedSlot) {
    // The radius is 4.675 - 0.075 per slot: 3 slots give 4.45 and 40 give 1.675.
    EXPECT_FLOAT_EQ(CameraManager::ReadyTargetRadius(3), 4.45f);
    EXPECT_FLOAT_EQ(CameraManager::ReadyTargetRadius(40), 1.675f);
    EXPECT_EQ(CameraManager::ReadyTargetRadius(40), 4.675f - 0.075f * 40.0f);  // single precision
}

TEST_F(CameraManagerTest, TheReadyFramingHoldsTheUnlockedSlotsInGridOrderThenTheEnemy) {
    RobotGridManager* grid = RobotGridManager::mInstance;
    // 203 is put before 106 on purpose: the targets must come out in grid order, not in the order
    // of unlocking.
    grid->mUnLockGrid = {103, 104, 105, 203, 106};
    grid->UpdateGrid(false);
    mCamera->UpdateCameraReadyTarget();
    const auto& targets = mCamera->mReadyFightingTargetGroup->mTargets;
    ASSERT_EQ(targets.size(), 6u);
    std::vector<int> ids;
    // Stops one short of the end, because the last target is the enemy, which is checked by itself
    // below.
    for (size_t i = 0; i + 1 < targets.size(); ++i)
        ids.push_back(targets[i].mTarget->gameObject().GetComponent<RobotGrid>()->mGridID);
    EXPECT_EQ(ids, (std::vector<int>{103, 104, 105, 106, 203}));
    EXPECT_EQ(targets.back().mTarget.get(), mCamera->mReadyFightingEnemyTarget.get());
    for (const CameraTarget& t : targets) {
        EXPECT_FLOAT_EQ(t.mWeight, 1.0f);
        // The radius counts the five unlocked slots, not the six targets: 4.675 - 0.375 = 4.3, and
        // the enemy's target shares it.
        EXPECT_FLOAT_EQ(t.mRadius, 4.675f - 0.075f * 5);
    }
}

TEST_F(CameraManagerTest, OnLevelsThirtyOneAndFortyTwoGettingReadyNeitherFramesNorOffersATrade) {
    GivenRecord({{"Level", "31"}, {"RobotTeamGrid", "101:103"}});
    GridSceneBuilder::ReadSave();
    int offers = 0;
    mRoster->mShowTradeOffer = [&](const TeamTradeOffer&) { ++offers; };
    // Level 30 comes last as the ordinary case: it frames the slots, clears the replacement flag
    // and makes the single offer counted at the end.
    for (int level : {31, 42, 30}) {
        mTable->mLevel = level;
        mRoster->mIsTeamRemplacement = true;
        // Flag and targets are set anew for each level, so nothing left from the level before can
        // pass for a result.
        mCamera->mReadyFightingTargetGroup->mTargets.clear();
        mCamera->ReadyToFight();
        Frames(1);
        EXPECT_TRUE(mCamera->mAnimator->IsInState("ReadyToFight")) << level;
        const bool framed = !mCamera->mReadyFightingTargetGroup->mTargets.empty();
        EXPECT_EQ(framed, level == 30) << level;
        EXPECT_EQ(mRoster->mIsTeamRemplacement, level != 30) << level;
    }
    EXPECT_EQ(offers, 1);
}

TEST_F(CameraManagerTest, TheFightCentreFollowsTheLiveTeamsAndTheRadiusTheirSpread) {
    TeamAt(true, {0, 0, -6});
    TeamAt(false, {0, 0, 6});
    TeamAt(false, {0, 0, 40}, true);  // wiped out: left out
    mCamera->BattleStart();
    EXPECT_TRUE(mCamera->mAnimator->IsTriggerSet("fighting"));
    // The live teams at z -6 and 6 centre on 0; any pull from the dead team at 40 would show here.
    EXPECT_NEAR(mCamera->mFightingCenter->position().z, 0.0f, 1e-5f);
    // Each frame closes 1/60 of the gap to the wanted radius, so after 600 frames less than 0.01%
    // of it is left, well within the tolerance.
    Fight(600);
    EXPECT_NEAR(FightRadius(), 6.0f + mCamera->mFightingTargetRadiusOffset, 0.05f);
    EXPECT_EQ(mCamera->mFightingTargtGroup->mTargets.front().mTarget.get(), mCamera->mFightingCenter.get());
}

TEST_F(CameraManagerTest, TeamsCloseTogetherFrameAtOnePlusTheOffsetAndTheRadiusMovesByHalfTheFrameTime) {
    // Both teams stand about 0.18 from their common centre, far below 1, so the smallest spread of
    // 1 applies and the radius aims at 1 + 3 = 4.
    TeamAt(true, {1.2f, 0, 0.1f});
    TeamAt(false, {1.0f, 0, -0.2f});
    mCamera->mFightingTargetRadiusOffset = 3;
    Frames(1);
    // Read after the frame and just before a single update, so the difference is one easing step:
    // 1/30 s times 0.5, or 1/60 of the gap.
    const float before = FightRadius();
    mCamera->UpdateCameraFightingTarget();
    const float target = 1.0f + 3.0f;
    EXPECT_NEAR(FightRadius(), before + (target - before) * (1.0f / 30.0f) * 0.5f, 1e-5f);
    Fight(900);
    EXPECT_NEAR(FightRadius(), target, 0.01f);
}

TEST_F(CameraManagerTest, WithNoLiveTeamTheCentreIsTheOrigin) {
    TeamAt(true, {5, 0, 5}, true);
    // Moved away first, so that a centre at the origin can only come from the update.
    mCamera->mFightingCenter->SetPosition({3, 3, 3});
    mCamera->UpdateCameraFightingTarget();
    EXPECT_NEAR(mCamera->mFightingCenter->position().magnitude(), 0.0f, 1e-6f);
}

TEST_F(CameraManagerTest, LoadingASceneResetsTheOffsetToTwo) {
    EXPECT_FLOAT_EQ(mCamera->mFightingTargetRadiusOffset, 1.0f);
    mCamera->mFightingTargetRadiusOffset = 4;
    mCamera->SceneLoad();
    // The offset changes at once, while the animator enters its state only when the next frame
    // runs.
    EXPECT_FLOAT_EQ(mCamera->mFightingTargetRadiusOffset, 2.0f);
    Frames(1);
    EXPECT_TRUE(mCamera->mAnimator->IsInState("SceneLoad"));
}
