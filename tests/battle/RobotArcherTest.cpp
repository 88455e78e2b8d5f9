/*
 * Checks one enemy chair thrower against five officers, mostly by calling its methods directly and
 * moving its lock time by hand. BattleStart fills the archer's own enemy list and locks a target;
 * AttackEnemy then either hits that target or, when the lock is old or the target dead, spends the
 * attack on a new search. AddAttackEffect throws the visible chair. Only the last test lets the
 * frame clock drive the attacks, to measure their spacing.
 */
#include "RangedFixture.h"

#include "platform/kernel/Random.h"

using namespace Vantor;
using platform::Ref;
using platform::Vector3;

namespace {

/// An enemy chair thrower at z = 10 facing a player squad of five officers at known places; the
/// nearest officer is the second one.
class RobotArcherTest : public RangedTest {
protected:
    void SetUp() override {
        RangedTest::SetUp();
        mEnemies = &EnemyTeam({{"ChairThrower_201", {0, 0, 10}}});
        mArcher = dynamic_cast<RobotArcher*>(mEnemies->mRobotList[0].get());
        // A fatal failure in SetUp keeps the test body from running, so the tests can use mArcher
        // without a check.
        ASSERT_NE(mArcher, nullptr);
        // Seen from the archer at z = 10 the officers stand about 5, 3.2, 6.1, 4.5 and 7.3 away,
        // so list order and distance order differ.
        mPlayers = &PlayerTeam(101, {{0, 0, 5}, {1, 0, 7}, {-1, 0, 4}, {2, 0, 6}, {-2, 0, 3}});
        Oppose(*mEnemies, *mPlayers);
        mOfficers = mPlayers->Units();
    }

    RobotTeam* mEnemies = nullptr;
    RobotTeam* mPlayers = nullptr;
    RobotArcher* mArcher = nullptr;
    std::vector<RobotBase*> mOfficers;
};

}  // namespace

TEST_F(RobotArcherTest, TheStartLocksTheNearestEnemyAndTheFirstAttackComesTwoSecondsLater) {
    // The first cool-down is drawn at random, hence several seeds. Each restart must also rebuild
    // the enemy list: appending would give 10 entries on the second pass.
    for (int seed = 1; seed <= 8; ++seed) {
        platform::Random::InitState(seed);
        mArcher->BattleStart();
        EXPECT_TRUE(mArcher->mIsAttacking);
        ASSERT_EQ(mArcher->mEnemyList.size(), 5u);
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(mArcher->mEnemyList[i].get(), mOfficers[i]) << "team and unit order";
        EXPECT_EQ(mArcher->mAttackTarget.get(), mOfficers[1]);
        EXPECT_GE(mArcher->mCurrentCD, 2.1f);
        EXPECT_LE(mArcher->mCurrentCD, 2.3f);
        EXPECT_FLOAT_EQ(mArcher->mLastLockTargetTime, Now());
    }
}

TEST_F(RobotArcherTest, SearchesDropTheDeadAndNeverTakeUnitsThatCameLater) {
    mArcher->BattleStart();
    mOfficers[1]->mIsDead = true;
    platform::Object::DestroyImmediate(&mOfficers[3]->gameObject());
    // A latecomer right next to the archer, in the very team the archer fights.
    RobotBase& latecomer = AddEnemy(*mPlayers, "Officer_101", {0, 0, 9.5f});
    // It comes from an enemy template, so it gets the player's layer; its layer then cannot be the
    // reason it is left out.
    latecomer.gameObject().SetLayer(GameLayers::Player);

    mArcher->FindAttackTarget();
    ASSERT_EQ(mArcher->mEnemyList.size(), 3u);
    EXPECT_EQ(mArcher->mEnemyList[0].get(), mOfficers[0]);
    EXPECT_EQ(mArcher->mEnemyList[1].get(), mOfficers[2]);
    EXPECT_EQ(mArcher->mEnemyList[2].get(), mOfficers[4]);
    EXPECT_EQ(mArcher->mAttackTarget.get(), mOfficers[0]);

    // Nobody within 1000: the first of the list.
    for (RobotBase* officer : {mOfficers[0], mOfficers[2], mOfficers[4]})
        officer->transform().SetPosition(officer->transform().position() + Vector3{0, 0, -2000});
    // This officer is now 1015 away and the other two over 2000. A plain nearest search would take
    // it, so getting officer 0 shows that the fallback goes by list order.
    mOfficers[2]->transform().SetPosition({0, 0, -1005});
    mArcher->FindAttackTarget();
    EXPECT_EQ(mArcher->mAttackTarget.get(), mOfficers[0]);

    for (RobotBase* officer : {mOfficers[0], mOfficers[2], mOfficers[4]})
        officer->mIsDead = true;
    mArcher->FindAttackTarget();
    EXPECT_TRUE(mArcher->mEnemyList.empty());
    EXPECT_FALSE(mArcher->mAttackTarget) << "the latecomer is never a target";
}

TEST_F(RobotArcherTest, AFreshLockHitsAtOnceAndAStaleOneOnlyReAims) {
    mArcher->BattleStart();
    RobotBase& target = *mOfficers[1];
    const float damage = mArcher->mDamage;
    ASSERT_GT(damage, 0.0f);
    target.mCurrentHp = 1000;
    // Turned along the x axis, the archer starts with a facing cosine of at most about 0.32 to the
    // target, so the check below can pass only if the attack turns it.
    mArcher->transform().SetRotation(platform::Quaternion::Euler(0, 90, 0));

    mArcher->mLastLockTargetTime = Now() - 2.9f;
    mArcher->AttackEnemy();
    EXPECT_FLOAT_EQ(target.mCurrentHp, 1000 - damage);
    EXPECT_FLOAT_EQ(mArcher->mCurrentCD, 2 * mArcher->mAttackCD);
    EXPECT_GT(FacingCos(*mArcher, target.transform().position()), 0.999f);

    // 3.5 s old: the attack is spent on re-aiming, at the nearest officer again.
    mArcher->mLastLockTargetTime = Now() - 3.5f;
    mArcher->AttackEnemy();
    EXPECT_FLOAT_EQ(target.mCurrentHp, 1000 - damage);
    EXPECT_FLOAT_EQ(mArcher->mCurrentCD, 2 * mArcher->mAttackCD);
    EXPECT_FLOAT_EQ(mArcher->mLastLockTargetTime, Now());
    EXPECT_EQ(mArcher->mAttackTarget.get(), &target);
    // The re-aim renewed the lock time, so this attack finds a fresh lock and hits: two hits from
    // three attacks.
    mArcher->AttackEnemy();
    EXPECT_FLOAT_EQ(target.mCurrentHp, 1000 - 2 * damage);

    // A dead target is re-aimed from, however fresh the lock.
    target.mIsDead = true;
    mArcher->AttackEnemy();
    EXPECT_NE(mArcher->mAttackTarget.get(), &target);
}

TEST_F(RobotArcherTest, TheAttackEventThrowsAChairFromTheFirePointAtTheTarget) {
    mArcher->BattleStart();
    const int sparks = MeleePlays();
    mArcher->AddAttackEffect();
    EXPECT_GT(MeleePlays(), sparks) << "the base hit effect plays first";
    const std::vector<ArcherArrow*> flying = Flying(mEffects->mArcherArrowList_White);
    ASSERT_EQ(flying.size(), 1u);
    const Vector3 from = mArcher->mFirePoint->position();
    EXPECT_EQ(flying[0]->transform().position(), from);
    EXPECT_FLOAT_EQ(flying[0]->mFlyTime,
                    Vector3::Distance(from, mOfficers[1]->transform().position()) / 5.0f);
}

TEST_F(RobotArcherTest, WithEveryEnemyDeadItKeepsReAimingAndNeverThrows) {
    mArcher->BattleStart();
    for (RobotBase* officer : mOfficers)
        officer->mIsDead = true;
    for (int i = 0; i < 3; ++i) {
        // The attack comes before the effect, so the target is already cleared when the throw is
        // asked for.
        mArcher->AttackEnemy();
        mArcher->AddAttackEffect();
        EXPECT_FALSE(mArcher->mAttackTarget);
        EXPECT_FLOAT_EQ(mArcher->mLastLockTargetTime, Now());
    }
    EXPECT_TRUE(Flying(mEffects->mArcherArrowList_White).empty());
}

TEST_F(RobotArcherTest, OnTheClockAnEnemyArcherAttacksEveryTwoSecondsFromTwoPointOneToTwoPointThree) {
    platform::Random::InitState(3);
    ASSERT_FLOAT_EQ(mArcher->mAttackCD, 1.0f);
    // With this much health no officer dies during the run, so the nearest one stays the target
    // throughout.
    for (RobotBase* officer : mOfficers)
        officer->mCurrentHp = 100000;
    const double start = platform::Time::time();
    mArcher->BattleStart();
    std::vector<double> attacks, hits;
    float hp = mOfficers[1]->mCurrentHp;
    float cd = mArcher->mCurrentCD;
    // 210 frames are 7 s: attacks fall near 2.2, 4.2 and 6.2 s, and a fourth would come after 8 s.
    for (int frame = 0; frame < 30 * 7; ++frame) {
        Frames(1);
        const double t = platform::Time::time() - start;
        // The cool-down runs down between attacks, so a rise from one frame to the next marks an
        // attack.
        if (mArcher->mCurrentCD > cd) attacks.push_back(t);
        if (mOfficers[1]->mCurrentHp < hp) hits.push_back(t);
        cd = mArcher->mCurrentCD;
        hp = mOfficers[1]->mCurrentHp;
    }
    ASSERT_EQ(attacks.size(), 3u);
    const double frame = 1.0 / 30.0;
    EXPECT_GE(attacks[0], 2.1 - 1e-4);
    EXPECT_LE(attacks[0], 2.3 + frame + 1e-4);
    for (size_t i = 1; i < attacks.size(); ++i)
        EXPECT_NEAR(attacks[i] - attacks[i - 1], 2.0, frame + 1e-4);
    // The lock taken at the start is 4 s old at the second attack, which re-aims; the third hits again.
    EXPECT_EQ(hits, (std::vector<double>{attacks[0], attacks[2]}));
}
