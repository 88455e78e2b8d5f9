/*
 * Launches thrown weapons, steps frames until they land, and checks flight, impact effects, damage
 * and push. The first two tests drive one ArcherArrow from the effects object's list directly and
 * read its pose, tilt and trail. The last two go through FireABomb and FireAMagic, which are given
 * the thrower's layer and hurt units of the opposing side. Those units are first detached from
 * their teams, freed from gravity and set to 100 health, so later health and velocity can be read
 * as the blast's work.
 */
#include "RangedFixture.h"

#include "battle/BomberBomb.h"
#include "battle/MagicBall.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TrailRenderer.h"

#include <algorithm>

using namespace Vantor;
using platform::ParticleEmitter;
using platform::Vector3;

TEST_F(RangedTest, AThrownChairArcsHighTipsOverAndLandsWithAnImpact) {
    ArcherArrow& arrow = *mEffects->mArcherArrowList_White[1];
    const Vector3 from{0, 1, 0}, to{0, 1, 10};
    arrow.FireAnArrow(from, to);
    EXPECT_TRUE(arrow.mIsInUse);
    EXPECT_TRUE(arrow.gameObject().activeSelf());
    EXPECT_EQ(arrow.transform().position(), from);
    EXPECT_GT(Vector3::Dot(arrow.transform().forward(), Vector3::forward()), 0.999f);
    // mCurrentFlySpeed serves as the flight's clock here: it starts at 0 and reaches 1 halfway
    // through a mFlyTime of 2.
    EXPECT_FLOAT_EQ(arrow.mFlyTime, 2.0f);
    EXPECT_FLOAT_EQ(arrow.mCurrentFlySpeed, 0.0f);
    ASSERT_TRUE(arrow.mArrawTransform && arrow.mTrailRenderer && arrow.mParticleSystem);
    EXPECT_NEAR(arrow.mArrawTransform->localEulerAngles().x, 20.0f, 1e-3f);

    const ParticleEmitter& impact = *mEffects->mArcherMeleeParticle[0];
    float peak = 0, tilt_at_half = 99;
    bool trail_high = false;
    int frames = 0;
    // The cap of 90 frames is 3 seconds at 30 frames a second, so a projectile that fails to land
    // ends the loop instead of hanging the test.
    while (arrow.mIsInUse && frames < 90) {
        Frames(1);
        ++frames;
        if (!arrow.mIsInUse) break;
        const float y = arrow.transform().position().y;
        peak = std::max(peak, y);
        const bool on = arrow.mTrailRenderer->enabled() && arrow.mTrailRenderer->emitting();
        // The trail is tested from 1.3 upwards, half a unit over the 0.8 height, so frames close
        // to the switching point cannot upset the result.
        if (y > 0.8f + 0.5f) trail_high = trail_high || on;
        // The window is 0.04 wide and a frame lasts about 0.033, so at least one frame falls
        // inside it. If none did, tilt_at_half would keep its 99 and the check after the loop
        // would fail.
        if (std::abs(arrow.mCurrentFlySpeed - 1.0f) < 0.02f) {
            float x = arrow.mArrawTransform->localEulerAngles().x;
            // Euler angles may be reported from 0 to 360, so 359.5 is turned into -0.5 before it
            // is compared with level.
            tilt_at_half = x > 180 ? x - 360 : x;
        }
        EXPECT_FALSE(y > 0.8f + 0.5f && !on) << "the trail shows while high";
    }
    EXPECT_NEAR(frames / 30.0f, 2.0f, 2.5f / 30.0f);
    // The line stays at height 1, so the top of the arc is 1 + 20 = 21.
    EXPECT_NEAR(peak, 21.0f, 0.2f) << "an arc of height 20 over the line";
    EXPECT_TRUE(trail_high);
    EXPECT_NEAR(tilt_at_half, 0.0f, 1.0f) << "level halfway";

    EXPECT_FALSE(arrow.gameObject().activeSelf());
    EXPECT_FALSE(arrow.mParticleSystem->isPlaying());
    EXPECT_EQ(impact.lastEmitCount(), 3);
    EXPECT_EQ(impact.lastEmitPosition(), (to + Vector3{0, 0.8f, 0}));
}

TEST_F(RangedTest, TheTrailHidesWhileTheProjectileIsLow) {
    ArcherArrow& arrow = *mEffects->mArcherArrowList_White[1];
    // A low, flat throw: never above 0.8.
    arrow.mJumpHeight = 0.1f;
    // The line lies at 0.2 and the arc adds 0.1, so the top is about 0.3.
    arrow.FireAnArrow({0, 0.2f, 0}, {0, 0.2f, 5});
    Frames(5);
    ASSERT_TRUE(arrow.mIsInUse);
    EXPECT_FALSE(arrow.mTrailRenderer->enabled());
    EXPECT_FALSE(arrow.mTrailRenderer->emitting());
    EXPECT_LT(arrow.mArrawTransform->localEulerAngles().x, 20.0f) << "tipping forward all the same";
}

TEST_F(RangedTest, ABombLandingAmongBothSidesHurtsAndPushesOnlyTheOtherSide) {
    RobotTeam& enemies =
        EnemyTeam({{"Officer_101", {2, 0, 0}}, {"Officer_101", {0, 0, -5}}, {"Officer_101", {7.5f, 0, 0}}});
    RobotTeam& players = PlayerTeam(101, {{-2, 0, 0}, {0, 0, 3}, {-20, 0, 0}, {-21, 0, 0}, {-22, 0, 0}});
    std::vector<RobotBase*> all = enemies.Units();
    for (RobotBase* u : players.Units())
        all.push_back(u);
    for (RobotBase* u : all) {
        // Detached units without gravity stay put until the blast, which keeps the distances below
        // exact and the velocities free of other motion.
        u->SeperateFromTeam(Vector3::zero());
        u->mRigidbody->SetUseGravity(false);
        u->mCurrentHp = 100;
    }
    // The bomb belongs to the player side. Enemies at distances 2 and 5 are within the radius of 7
    // and drop from 100 to 90, while the players at 2 and 3 are just as close and keep their 100.
    mEffects->FireABomb({-3, 0, -3}, {0, 0, 0}, GameLayers::Player);
    UntilLanded(mEffects->mBomberBombList);
    const ParticleEmitter& blast = *mEffects->mBombExplosion[0];
    EXPECT_EQ(blast.lastEmitPosition(), (Vector3{0, 0.2f, 0}));
    Frames(1);  // the push applies at the next physics step

    const std::vector<RobotBase*> e = enemies.Units();
    const std::vector<RobotBase*> p = players.Units();
    EXPECT_FLOAT_EQ(e[0]->mCurrentHp, 90);
    EXPECT_FLOAT_EQ(e[1]->mCurrentHp, 90);
    EXPECT_FLOAT_EQ(e[2]->mCurrentHp, 100) << "outside the radius of 7";
    EXPECT_FLOAT_EQ(p[0]->mCurrentHp, 100);
    EXPECT_FLOAT_EQ(p[1]->mCurrentHp, 100);
    EXPECT_GT(e[0]->mRigidbody->velocity().x, 1.0f) << "pushed away from the bomb";
    // This enemy stands at z -5, so a push away from the origin gives it a negative z velocity.
    EXPECT_LT(e[1]->mRigidbody->velocity().z, -1.0f);
    EXPECT_LT(std::abs(p[0]->mRigidbody->velocity().x), 0.1f);
    EXPECT_LT(std::abs(e[2]->mRigidbody->velocity().x), 0.1f);
}

TEST_F(RangedTest, AMagicBallDealsItsCarriedDamageToTheOtherSideWithoutAPush) {
    RobotTeam& enemies = EnemyTeam({{"Officer_101", {2, 0, 0}}, {"Officer_101", {0, 0, 8}}});
    RobotTeam& players = PlayerTeam(101, {{-1, 0, 0}, {-20, 0, 0}, {-21, 0, 0}, {-22, 0, 0}, {-23, 0, 0}});
    for (RobotTeam* team : {&enemies, &players})
        for (RobotBase* u : team->Units()) {
            u->SeperateFromTeam(Vector3::zero());
            u->mRigidbody->SetUseGravity(false);
            u->mCurrentHp = 100;
        }
    // The last argument is the damage the ball carries: the enemy 2 away goes from 100 to 67, and
    // the one 8 away is not reached.
    mEffects->FireAMagic({0, 0, -5}, {0, 0, 0}, GameLayers::Player, 33);
    UntilLanded(mEffects->mMagicBallList);
    EXPECT_EQ(mEffects->mMagicExplosion[1]->lastEmitCount(), 6);
    Frames(1);
    EXPECT_FLOAT_EQ(enemies.Units()[0]->mCurrentHp, 67);
    EXPECT_FLOAT_EQ(enemies.Units()[1]->mCurrentHp, 100);
    EXPECT_FLOAT_EQ(players.Units()[0]->mCurrentHp, 100);
    // A bomb gives a unit at this same spot more than 1 of speed, so staying under 0.1 shows that
    // the ball hurts without pushing.
    EXPECT_LT(std::abs(enemies.Units()[0]->mRigidbody->velocity().x), 0.1f);
}
