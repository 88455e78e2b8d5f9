/*
 * Checks the damage curve of a magic attack on its own and then in a fight. The damage is worked
 * out from the squared distance when the ball is thrown, travels with the ball and is taken from
 * the target at the landing. AttackEnemy throws that ball, or merely aims again when the target
 * lock is old. AddAttackEffect throws a harmless arrow instead. The fixture puts the target at a
 * distance where the factor is easy to follow.
 */
#include "RangedFixture.h"

#include "battle/MagicBall.h"
#include "battle/RobotMagic.h"

using namespace Vantor;
using platform::Vector3;

// Between 5 and 15 the factor is 1 - 0.09 * (d2 - 5): at 7.5 that gives 1 - 0.225 = 0.775, and at
// 15 it reaches 0.1. Beyond that it stays at 0.1, so a far target still takes a tenth of the
// damage.
TEST(RobotMagicFallOff, DamageFallsLinearlyWithTheSquaredDistanceFromFiveToFifteen) {
    const struct {
        float d2, factor;
    } cases[] = {{0, 1}, {5, 1}, {7.5f, 0.775f}, {10, 0.55f}, {15, 0.1f}, {16, 0.1f}, {400, 0.1f}};
    for (const auto& c : cases)
        EXPECT_NEAR(RobotMagic::FallOffDamage(80, c.d2), 80 * c.factor, 1e-4f) << c.d2;
    // Just past 5 the falling line starts at the full damage.
    EXPECT_NEAR(RobotMagic::FallOffDamage(80, 5.0001f), 80, 1e-3f);
}

namespace {

/// An enemy magic user against a player officer squad whose nearest unit stands at squared distance 10.
class RobotMagicTest : public RangedTest {
protected:
    void SetUp() override {
        RangedTest::SetUp();
        mEnemies = &EnemyTeam({{"Magic_701", {0, 0, 10}}});
        mMagic = dynamic_cast<RobotMagic*>(mEnemies->mRobotList[0].get());
        ASSERT_NE(mMagic, nullptr);
        // Seen from (0, 0, 10), the first unit is at 1 + 9 = 10 squared. The others are at 136 and
        // 205, which leaves no doubt about the target and keeps them away from the landing.
        mPlayers = &PlayerTeam(101, {{1, 0, 7}, {-6, 0, 0}, {6, 0, 0}, {-6, 0, -3}, {6, 0, -3}});
        Oppose(*mEnemies, *mPlayers);
        mMagic->BattleStart();
        Freeze(*mMagic);
        mTarget = mPlayers->mRobotList[0].get();
        ASSERT_EQ(mMagic->mAttackTarget.get(), mTarget);
        // Ample health lets the target survive the ball, so the loss can be read as a plain
        // subtraction from 1000.
        mTarget->mCurrentHp = 1000;
    }

    RobotTeam* mEnemies = nullptr;
    RobotTeam* mPlayers = nullptr;
    RobotMagic* mMagic = nullptr;
    RobotBase* mTarget = nullptr;
};

}  // namespace

TEST_F(RobotMagicTest, AnAttackThrowsABallThatDealsTheFallOffDamageWhereItLands) {
    // At squared distance 10 the factor is 1 - 0.09 * 5 = 0.55.
    const float damage = mMagic->mDamage * 0.55f;
    // Index 0 is the target and is left out, so others[i - 1] belongs to unit i in the loop at the
    // end.
    std::vector<float> others;
    for (size_t i = 1; i < mPlayers->mRobotList.size(); ++i)
        others.push_back(mPlayers->mRobotList[i]->mCurrentHp);
    mMagic->AttackEnemy();
    EXPECT_FLOAT_EQ(mMagic->mCurrentCD, mMagic->mAttackCD);
    EXPECT_FLOAT_EQ(mTarget->mCurrentHp, 1000) << "nothing is dealt at the attack";
    const std::vector<MagicBall*> balls = Flying(mEffects->mMagicBallList);
    ASSERT_EQ(balls.size(), 1u);
    EXPECT_NEAR(balls[0]->mDamage, damage, 1e-3f);
    // The ball carries the layer of the thrower's side, here the enemy's.
    EXPECT_EQ(balls[0]->mLayer, GameLayers::AI);

    UntilLanded(mEffects->mMagicBallList);
    EXPECT_NEAR(mTarget->mCurrentHp, 1000 - damage, 1e-3f);
    for (size_t i = 1; i < mPlayers->mRobotList.size(); ++i)
        EXPECT_FLOAT_EQ(mPlayers->mRobotList[i]->mCurrentHp, others[i - 1]) << "out of reach";
}

TEST_F(RobotMagicTest, AStaleLockOnlyReAimsAndTheAttackEventThrowsTheArchersPicture) {
    // A lock 3.5 seconds old already counts as stale. AttackEnemy then spends the call on renewing
    // the lock time, and no ball leaves.
    mMagic->mLastLockTargetTime = Now() - 3.5f;
    mMagic->AttackEnemy();
    EXPECT_TRUE(Flying(mEffects->mMagicBallList).empty());
    EXPECT_FLOAT_EQ(mMagic->mLastLockTargetTime, Now());

    mMagic->AddAttackEffect();
    EXPECT_EQ(Flying(mEffects->mArcherArrowList_White).size(), 1u);
    EXPECT_TRUE(Flying(mEffects->mMagicBallList).empty());
    // The arrow is followed to its landing, since checking the health while it is still in flight
    // would prove nothing.
    UntilLanded(mEffects->mArcherArrowList_White);
    EXPECT_FLOAT_EQ(mTarget->mCurrentHp, 1000) << "the picture deals nothing";
}
