/*
 * Fights a small bomber squad against two officers and checks the two halves of a bomb attack
 * separately. AttackEnemy turns the unit and restarts its cool-down, while AddAttackEffect, called
 * by hand here in place of the animation event, puts the bomb in flight. Damage shows up once
 * UntilLanded has let the bomb finish. BattleStart has to come first, because it fills the enemy
 * list and picks the target both halves use.
 */
#include "RangedFixture.h"

#include "battle/BomberBomb.h"
#include "battle/RobotBomber.h"
#include "presentation/CameraManager.h"

using namespace Vantor;
using platform::Vector3;

namespace {

/// A player bomber squad at the front of the grid against two enemy officers.
class RobotBomberTest : public RangedTest {
protected:
    void SetUp() override {
        RangedTest::SetUp();
        mPlayers = &PlayerTeam(601, {{0, 0, 0}, {3, 0, 0}});
        mBomber = dynamic_cast<RobotBomber*>(mPlayers->mRobotList[0].get());
        ASSERT_NE(mBomber, nullptr);
        // From the bomber at the origin the squared distances are 16 + 81 = 97 and 81, so the
        // second officer is the nearer one and the expected target, at index 1.
        mEnemies = &EnemyTeam({{"Officer_101", {4, 0, 9}}, {"Officer_101", {0, 0, 9}}});
        Oppose(*mPlayers, *mEnemies);
    }

    RobotTeam* mPlayers = nullptr;
    RobotTeam* mEnemies = nullptr;
    RobotBomber* mBomber = nullptr;
};

}  // namespace

TEST_F(RobotBomberTest, TheStartIsTheArchersAndWidensTheFightFraming) {
    // The camera has to exist before BattleStart, since the widening from 1 to 3 is read back from
    // this instance.
    CameraManager& camera = CameraManager::Create({0, 0, 8});
    ASSERT_FLOAT_EQ(camera.mFightingTargetRadiusOffset, 1.0f);
    mBomber->BattleStart();
    EXPECT_FLOAT_EQ(camera.mFightingTargetRadiusOffset, 3.0f);
    EXPECT_TRUE(mBomber->mIsAttacking);
    EXPECT_EQ(mBomber->mEnemyList.size(), 2u);
    EXPECT_EQ(mBomber->mAttackTarget.get(), mEnemies->mRobotList[1].get());
    EXPECT_GE(mBomber->mCurrentCD, 2.1f);
    EXPECT_LE(mBomber->mCurrentCD, 2.3f);
}

TEST_F(RobotBomberTest, ItsAttackOnlyAimsAndItsEventThrowsABombOnItsLayer) {
    mBomber->BattleStart();
    Freeze(*mBomber);
    RobotBase& target = *mBomber->mAttackTarget;
    const float hp = target.mCurrentHp;
    // The target stands straight ahead on +z, so the bomber is first turned a quarter away.
    // Without this the facing check below would pass even if AttackEnemy did not aim.
    mBomber->transform().SetRotation(platform::Quaternion::Euler(0, -90, 0));

    mBomber->AttackEnemy();
    EXPECT_FLOAT_EQ(mBomber->mCurrentCD, mBomber->mAttackCD) << "no doubled cool-down";
    EXPECT_FLOAT_EQ(target.mCurrentHp, hp) << "the bomb deals the damage, not the attack";
    EXPECT_GT(FacingCos(*mBomber, target.transform().position()), 0.999f);

    // Taken after AttackEnemy, so the comparison covers the effect call alone.
    const int sparks = MeleePlays();
    mBomber->AddAttackEffect();
    EXPECT_EQ(MeleePlays(), sparks) << "no hit effect of its own";
    EXPECT_TRUE(Flying(mEffects->mArcherArrowList_White).empty());
    const std::vector<BomberBomb*> bombs = Flying(mEffects->mBomberBombList);
    ASSERT_EQ(bombs.size(), 1u);
    EXPECT_EQ(bombs[0]->mLayer, GameLayers::Player);
    EXPECT_EQ(bombs[0]->transform().position(), mBomber->transform().position());

    UntilLanded(mEffects->mBomberBombList);
    EXPECT_FLOAT_EQ(target.mCurrentHp, hp - 10.0f);

    // A stale lock re-aims and throws nothing new in the attack itself.
    mBomber->mLastLockTargetTime = Now() - 4.0f;
    mBomber->AttackEnemy();
    EXPECT_FLOAT_EQ(mBomber->mLastLockTargetTime, Now());
    EXPECT_TRUE(Flying(mEffects->mBomberBombList).empty());
}
