/*
 * Exercises the battle's effects through one manager: pooled projectiles and ground marks,
 * particle bursts, and effects that run over time. Each test starts from a reset engine with a
 * battle table and a fresh manager, calls the manager directly, then reads its public lists and
 * emitter counters. Throws are counted without ticking the engine, so nothing lands and frees a
 * slot in the middle of a count. Flights, fireworks and the copy that removes itself are tested by
 * ticking in steps of 1/30 s.
 */
#include "battle/ArcherArrow.h"
#include "battle/BattleTable.h"
#include "battle/BomberBomb.h"
#include "battle/DeadDot.h"
#include "battle/MagicBall.h"
#include "core/GameLayers.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Random.h"
#include "platform/render/FloatingText.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/PrimitiveRenderer.h"
#include "presentation/EffectManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Vantor;
using platform::GameObject;
using platform::ParticleEmitter;
using platform::Vector3;

namespace {

class EffectManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Engine::Reset();
        GameLayers::Define();
        mTable = &GameObject::Create("BattleTable")->AddComponent<BattleTable>();
        mEffects = &EffectManager::Create();
    }
    void TearDown() override { platform::Engine::Reset(); }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            platform::Engine::Tick(1.0f / 30.0f);
    }
    // Counts the entries that still exist and are marked as taken. A reference to a destroyed
    // object tests false and adds nothing.
    template <class T>
    static int InUse(const std::vector<platform::Ref<T>>& pool) {
        int n = 0;
        for (const auto& e : pool)
            n += e && e->mIsInUse;
        return n;
    }
    // Goes by the object's own active flag, which is separate from mIsInUse, so a test can check
    // hiding and freeing apart.
    template <class T>
    static int Shown(const std::vector<platform::Ref<T>>& pool) {
        int n = 0;
        for (const auto& e : pool)
            n += e && e->gameObject().activeSelf();
        return n;
    }
    /// Play counts of every melee emitter.
    std::vector<int> MeleePlays() const {
        // The position in the result is the emitter's index, so two snapshots around a call show
        // which emitters it played.
        std::vector<int> out;
        for (const auto& e : mEffects->mMeleeParticle)
            out.push_back(e->playCount());
        return out;
    }
    // No frame passes between the throws, so each arrow stays in the air and keeps its slot.
    void Fire(int n) {
        for (int i = 0; i < n; ++i)
            mEffects->FireAnArrow({0, 0, 0}, {0, 0, 10}, 201, true);
    }

    // Both objects belong to the engine and are gone after a reset; a test that destroys the
    // manager itself must not use mEffects afterwards.
    BattleTable* mTable = nullptr;
    EffectManager* mEffects = nullptr;
};

}  // namespace

TEST_F(EffectManagerTest, RegistersItselfAndStartsWithWarmPools) {
    EXPECT_EQ(EffectManager::mInstance, mEffects);
    // Each size is the template at index 0 plus its warm copies: 60 arrows, 20 bombs, 20 magic
    // balls and 100 marks.
    EXPECT_EQ(mEffects->mArcherArrowList_White.size(), 61u);
    EXPECT_EQ(mEffects->mBomberBombList.size(), 21u);
    EXPECT_EQ(mEffects->mMagicBallList.size(), 21u);
    EXPECT_EQ(mEffects->mDeadDotList.size(), 101u);
    EXPECT_EQ(Shown(mEffects->mArcherArrowList_White) + Shown(mEffects->mDeadDotList), 0);
    // The spark tests index this list up to 14.
    EXPECT_GE(mEffects->mMeleeParticle.size(), 15u);
    // Copies hang under the template's parent.
    const auto& arrows = mEffects->mArcherArrowList_White;
    EXPECT_EQ(arrows[7]->transform().parent(), arrows[0]->transform().parent());

    platform::Object::DestroyImmediate(&mEffects->gameObject());
    EXPECT_EQ(EffectManager::mInstance, nullptr);
}

TEST_F(EffectManagerTest, ArrowsComeFromIndexOneAndThePoolStopsGrowingAtOneHundred) {
    const auto& arrows = mEffects->mArcherArrowList_White;
    Fire(1);
    EXPECT_FALSE(arrows[0]->mIsInUse) << "the template never flies";
    EXPECT_TRUE(arrows[1]->mIsInUse);

    Fire(60);  // 60 warm copies, so the 61st throw grows the pool
    EXPECT_EQ(arrows.size(), 62u);
    // 61 arrows are flying; 37 more make 98, and the template brings the pool to 99.
    Fire(37);
    ASSERT_EQ(arrows.size(), 99u);
    EXPECT_EQ(InUse(arrows), 98);
    Fire(1);  // 99 in the pool: one more copy
    EXPECT_EQ(arrows.size(), 100u);
    EXPECT_EQ(InUse(arrows), 99);
    Fire(1);  // 100 in the pool, every launchable one flying: dropped
    EXPECT_EQ(arrows.size(), 100u);
    EXPECT_EQ(InUse(arrows), 99);

    // A landed arrow is free again and is the one taken next.
    arrows[5]->Recall();
    // The pool is full, so this throw can only fly by reusing index 5.
    Fire(1);
    EXPECT_TRUE(arrows[5]->mIsInUse);
    EXPECT_EQ(arrows.size(), 100u);
}

TEST_F(EffectManagerTest, BombAndMagicPoolsStopAtFiftyAndCarryTheThrowersData) {
    // Both pools grow from 21 entries to 50, template included, so 49 of the 60 throws fly and the
    // last 11 are dropped.
    for (int i = 0; i < 60; ++i) {
        mEffects->FireABomb({0, 0, 0}, {0, 0, 8}, GameLayers::AI);
        mEffects->FireAMagic({0, 0, 0}, {0, 0, 8}, GameLayers::Player, 7.5f);
    }
    EXPECT_EQ(mEffects->mBomberBombList.size(), 50u);
    EXPECT_EQ(mEffects->mMagicBallList.size(), 50u);
    EXPECT_EQ(InUse(mEffects->mBomberBombList), 49);
    EXPECT_EQ(InUse(mEffects->mMagicBallList), 49);
    // Index 30 lies past the warm copies 1 to 20, so this reads a copy made while the pool grew.
    EXPECT_EQ(mEffects->mBomberBombList[30]->mLayer, GameLayers::AI);
    EXPECT_EQ(mEffects->mMagicBallList[30]->mLayer, GameLayers::Player);
    EXPECT_FLOAT_EQ(mEffects->mMagicBallList[30]->mDamage, 7.5f);
}

TEST_F(EffectManagerTest, ReleaseRebuildsEveryPoolWarmWhateverItHeld) {
    // The arrows stretch their pool to 81 entries and the marks theirs to 130, so the release has
    // to shrink both.
    Fire(80);
    for (int i = 0; i < 130; ++i)
        mEffects->CreateDeadDot({0, 0, 0}, UnitLook::DeadMaterial());
    mEffects->FireABomb({0, 0, 0}, {0, 0, 8}, GameLayers::AI);
    // These references turn false when their object is destroyed, which shows that the copy goes
    // while the template stays.
    platform::Ref<ArcherArrow> old_copy = mEffects->mArcherArrowList_White[3];
    platform::Ref<DeadDot> dot_template = mEffects->mDeadDotList[0];
    ASSERT_TRUE(dot_template->mIsInUse) << "ground marks are taken from index 0";

    mEffects->ReleaseBattle();
    EXPECT_EQ(mEffects->mArcherArrowList_White.size(), 61u);
    EXPECT_EQ(mEffects->mDeadDotList.size(), 101u);
    EXPECT_EQ(mEffects->mBomberBombList.size(), 21u);
    EXPECT_EQ(mEffects->mMagicBallList.size(), 21u);
    EXPECT_EQ(mEffects->mDeadDotList[0], dot_template);
    EXPECT_FALSE(dot_template->mIsInUse);
    EXPECT_EQ(InUse(mEffects->mArcherArrowList_White) + InUse(mEffects->mDeadDotList) +
                  InUse(mEffects->mBomberBombList),
              0);
    EXPECT_EQ(Shown(mEffects->mArcherArrowList_White) + Shown(mEffects->mDeadDotList) +
                  Shown(mEffects->mBomberBombList) + Shown(mEffects->mMagicBallList),
              0);
    // One frame lets pending destruction finish before the reference and the children are read.
    Frames(1);
    EXPECT_FALSE(old_copy) << "the battle's copies are destroyed";
    // The template and 60 new copies; an old copy left behind would raise the count.
    EXPECT_EQ(mEffects->mArcherArrowList_White[0]->gameObject().ParentObject()->ChildObjects().size(), 61u);
}

TEST_F(EffectManagerTest, GroundMarksTakeTheFirstFreeFromIndexZeroWithoutLimit) {
    const UnitMaterial enemy{"EnemyDot", platform::Color::FromRgb(0x5c1d1d)};
    mEffects->CreateDeadDot({1, 0, 2}, enemy);
    DeadDot& first = *mEffects->mDeadDotList[0];
    EXPECT_TRUE(first.mIsInUse);
    EXPECT_TRUE(first.gameObject().activeSelf());
    EXPECT_EQ(first.transform().position(), (Vector3{1, 0.01f, 2}));
    EXPECT_EQ(first.mMaterial, enemy);
    EXPECT_EQ(first.mRenderer->color(), enemy.mColor);

    // With the first mark this makes 151: the 101 warm ones are used up and 50 more are added,
    // with no cap like that of the projectiles.
    for (int i = 0; i < 150; ++i)
        mEffects->CreateDeadDot({0, 0, 0}, enemy);
    EXPECT_EQ(mEffects->mDeadDotList.size(), 151u);
    EXPECT_EQ(InUse(mEffects->mDeadDotList), 151);

    mEffects->HideDeadDot();
    EXPECT_EQ(Shown(mEffects->mDeadDotList), 0);
}

TEST_F(EffectManagerTest, GolfBossHitsPlayTheBigSparkEveryThirdCall) {
    // Plays one hit and returns the emitter whose count rose, 7 being the big spark, or -1 if
    // neither did.
    auto golf = [&] {
        const std::vector<int> before = MeleePlays();
        mEffects->MeleeHitGaoErFu_Boss({0, 0, 0});
        const std::vector<int> after = MeleePlays();
        for (int i : {6, 7})
            if (after[i] > before[i]) return i;
        return -1;
    };
    std::vector<int> played;
    for (int i = 0; i < 5; ++i)
        played.push_back(golf());
    // The big spark falls on calls 2 and 5, so the cycle of three does not begin with it.
    EXPECT_EQ(played, (std::vector<int>{6, 7, 6, 6, 7}));

    // The release restarts the cycle. Had it run on, calls 6 to 8 would give 6, 6, 7.
    mEffects->ReleaseBattle();
    played.clear();
    for (int i = 0; i < 3; ++i)
        played.push_back(golf());
    EXPECT_EQ(played, (std::vector<int>{6, 7, 6}));
}

TEST_F(EffectManagerTest, MeleeSparksPlayTheirEmittersAtTheirOffset) {
    // Each row holds a method, the emitters it must play in ascending order and their height above
    // the hit point. std::function accepts a member pointer with the manager as first argument, so
    // one loop can drive them all.
    struct Case {
        const char* name;
        std::function<void(EffectManager&, const Vector3&)> hit;
        std::vector<int> emitters;
        float lift;
    };
    const std::vector<Case> cases = {
        {"MeleeHit", &EffectManager::MeleeHit, {0, 1, 2}, 0.8f},
        {"MeleeHit2", &EffectManager::MeleeHit2, {0, 1, 2}, 0.8f},
        {"MeleeHitPangZi", &EffectManager::MeleeHitPangZi, {3, 4}, 0.8f},
        {"MeleeHitGaoErFu", &EffectManager::MeleeHitGaoErFu, {5}, 0.8f},
        {"MeleeHitGaoErFuBoss2", &EffectManager::MeleeHitGaoErFuBoss2, {7}, 0.8f},
        {"MeleeHitPangZi_Boss", &EffectManager::MeleeHitPangZi_Boss, {8, 9}, 1.5f},
        {"MeleeHit_Boss", &EffectManager::MeleeHit_Boss, {10, 11, 12}, 1.5f},
        {"MeleeHit_Office", &EffectManager::MeleeHit_Office, {13}, 0.8f},
        {"MeleeHit_Office_boss", &EffectManager::MeleeHit_Office_boss, {14}, 0.8f},
    };
    const Vector3 at{2, 0, 5};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows share emitters, as MeleeHit and MeleeHit2 do, so only the rise across this one call
        // tells what it played.
        const std::vector<int> before = MeleePlays();
        c.hit(*mEffects, at);
        const std::vector<int> after = MeleePlays();
        std::vector<int> played;
        for (size_t i = 0; i < after.size(); ++i)
            if (after[i] > before[i]) played.push_back(static_cast<int>(i));
        EXPECT_EQ(played, c.emitters);
        for (int i : c.emitters)  // the group rides on its first emitter
            EXPECT_EQ(mEffects->mMeleeParticle[i]->transform().position(), (at + Vector3{0, c.lift, 0}));
    }
}

TEST_F(EffectManagerTest, BurstsEmitTheirCountsAtTheirOffset) {
    // The list is a reference into the manager, so a row is valid only while the manager lives.
    // The counts run parallel to the list.
    struct Case {
        const char* name;
        std::function<void(EffectManager&, const Vector3&)> burst;
        const std::vector<EffectManager::Emitter>& list;
        std::vector<int> counts;
        float lift;
    };
    EffectManager& m = *mEffects;
    const std::vector<Case> cases = {
        {"PlayDeathEffect", &EffectManager::PlayDeathEffect, m.mDeathParticleList, {8, 20, 10}, 0.0f},
        {"ArcherHit", &EffectManager::ArcherHit, m.mArcherMeleeParticle, {3, 2}, 0.8f},
        {"BombExplosion", &EffectManager::BombExplosion, m.mBombExplosion, {5, 5, 5, 3}, 0.2f},
        {"MagicExplosion", &EffectManager::MagicExplosion, m.mMagicExplosion, {1, 6, 3}, 0.4f},
        {"GetScore", &EffectManager::GetScore, m.mGetScore, {1, 5}, 2.0f},
    };
    const Vector3 at{-3, 0, 7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.burst(m, at);
        // Keeps the indexing below in range; emitters beyond the listed counts are not checked.
        ASSERT_GE(c.list.size(), c.counts.size());
        // For MagicExplosion, emitters 0 to 2 must have emitted 1, 6 and 3 particles at (-3, 0.4,
        // 7).
        for (size_t i = 0; i < c.counts.size(); ++i) {
            EXPECT_EQ(c.list[i]->lastEmitCount(), c.counts[i]) << i;
            EXPECT_EQ(c.list[i]->lastEmitPosition(), (at + Vector3{0, c.lift, 0})) << i;
        }
    }

    m.RobotTeamShowUp(at);
    for (const auto& e : m.mTeamShowUpParticle) {
        EXPECT_EQ(e->playCount(), 1);
        EXPECT_EQ(e->transform().position(), (at + Vector3{0, 0.1f, 0}));
    }
    m.BossDieEffect(at);
    EXPECT_EQ(m.mBossDieParticle->playCount(), 1);
    EXPECT_EQ(m.mBossDieParticle->transform().position(), (at + Vector3{0, 0.1f, 0}));
}

TEST_F(EffectManagerTest, TheMergeGlowShowsUntilItIsShot) {
    ParticleEmitter& glow = *mEffects->mRobotCompoundParticle[0];
    EXPECT_FALSE(glow.gameObject().activeSelf());
    mEffects->RobotCompoundEffect({1, 0, -9});
    EXPECT_TRUE(glow.gameObject().activeSelf());
    EXPECT_TRUE(glow.isPlaying());
    EXPECT_EQ(glow.transform().position(), (Vector3{1, 0.1f, -9}));
    mEffects->RobotCompoundEffectShot();
    EXPECT_FALSE(glow.gameObject().activeSelf());
    EXPECT_FALSE(glow.isPlaying());
}

TEST_F(EffectManagerTest, ThePerfectBurstIsACopyThatPlaysAndThenRemovesItself) {
    // The copy is placed beside its template, so the shared parent gains one child, and the newest
    // child is the last.
    const size_t before = mEffects->mPerfectPrefabs->ParentObject()->ChildObjects().size();
    mEffects->PerfectRobotEffect({2, 0, -8});
    std::vector<GameObject*> children = mEffects->mPerfectPrefabs->ParentObject()->ChildObjects();
    ASSERT_EQ(children.size(), before + 1);
    platform::Ref<GameObject> copy = children.back();
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->transform().position(), (Vector3{2, 0.1f, -8}));
    int playing = 0;
    for (GameObject* child : copy->ChildObjects())
        playing += child->GetComponent<ParticleEmitter>()->playCount();
    EXPECT_EQ(playing, 3);
    EXPECT_FALSE(mEffects->mPerfectPrefabs->activeSelf()) << "the template stays hidden";

    Frames(90);  // three seconds
    EXPECT_FALSE(copy);
}

TEST_F(EffectManagerTest, TheScoreSparkleFollowsTheChapter) {
    mTable->mChapter = "01";
    mEffects->CheckChapter();
    EXPECT_EQ(mEffects->mGetScoreRenderer->color(), mEffects->mGetScoreChapter[0].mColor);
    mTable->mChapter = "02";
    mEffects->CheckChapter();
    EXPECT_EQ(mEffects->mGetScoreRenderer->color(), mEffects->mGetScoreChapter[1].mColor);
    // Without this, the checks above would also pass if the colour stayed the same in both
    // chapters.
    EXPECT_NE(mEffects->mGetScoreChapter[0].mColor, mEffects->mGetScoreChapter[1].mColor);
}

TEST_F(EffectManagerTest, GoldTextRisesFromTheGivenTransform) {
    GameObject* unit = GameObject::Create("Unit");
    unit->transform().SetPosition({3, 0, 6});
    mEffects->mGetScoreUp("22", unit->transform());
    const auto shown = mEffects->mFloatingText->Active();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->text, "22");
    EXPECT_EQ(shown[0]->position, (Vector3{3, 0, 6}));
}

TEST_F(EffectManagerTest, FireworksVisitThePointsInOrderWithPausesOfAtMostOneSecond) {
    // A fixed seed makes the random pauses repeat from run to run.
    platform::Random::InitState(7);
    ParticleEmitter& firework = *mEffects->mFirwork;
    std::vector<Vector3> visited;
    mEffects->PlayFireWork();
    for (int frame = 0; frame < 30 * 12; ++frame) {
        // Taken before the tick, so a burst is noted in the frame it starts, while the firework
        // still stands at that point.
        const int plays = firework.playCount();
        Frames(1);
        if (firework.playCount() > plays) visited.push_back(firework.transform().position());
    }
    // At least one burst every second, at most one every 0.4 s.
    ASSERT_GE(visited.size(), 11u);
    // Twelve seconds hold 30 gaps of 0.4 s, hence 31 bursts at most.
    ASSERT_LE(visited.size(), 31u);
    for (size_t i = 0; i < visited.size(); ++i)
        EXPECT_EQ(visited[i], mEffects->mFirworkPoint[i % mEffects->mFirworkPoint.size()]) << i;

    mEffects->ShotFireWork();
    EXPECT_FALSE(firework.isPlaying());
}

TEST_F(EffectManagerTest, ShootingTheArrowsCallsEveryFlightOff) {
    Fire(3);
    // Five frames are a sixth of a second, so the arrows are still on their way when they are
    // called off.
    Frames(5);
    const auto& hits = mEffects->mArcherMeleeParticle;
    const int impacts = hits[0]->emittedCount();
    mEffects->ShotAllmArcherList();
    EXPECT_EQ(InUse(mEffects->mArcherArrowList_White), 0);
    EXPECT_EQ(Shown(mEffects->mArcherArrowList_White), 0);
    Frames(30 * 3);  // longer than the two-second flights
    EXPECT_EQ(hits[0]->emittedCount(), impacts) << "a called-off arrow never lands";
    Fire(1);
    Frames(30 * 3);
    // ArcherHit's first emitter gives 3 particles a hit, so a rise of 3 means exactly one landing.
    EXPECT_EQ(hits[0]->emittedCount(), impacts + 3) << "a new throw lands as ever";
}
