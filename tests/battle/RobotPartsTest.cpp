/*
 * Tests the small helpers attached to units and models: the relay from animation events to the
 * unit, the choice of hit sparks, the ground shadow, the arrival burst and the bonus target.
 * Events are raised by letting real animations run for a set time. Effects are observed through
 * the play counts of shared emitters, so a test takes a count first, acts, and compares
 * afterwards.
 */
#include "UnitFixture.h"

#include "battle/RobotAwardBoss.h"
#include "battle/RobotMesh.h"
#include "battle/RobotShadow.h"
#include "battle/RobotShowUpEffect.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/Quaternion.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/ParticleEmitter.h"

using namespace Vantor;
using platform::Vector3;
using Vantor::testing::UnitTest;

namespace {

// An empty slot is recorded as -1 instead of being skipped, so positions here match those in
// mMeleeParticle. Being -1 both before and after, such a slot does not count as played.
std::vector<int> MeleePlays(const EffectManager& fx) {
    std::vector<int> out;
    for (const auto& e : fx.mMeleeParticle)
        out.push_back(e ? e->playCount() : -1);
    return out;
}

/// The melee spark emitters that one call played.
std::vector<size_t> Played(const std::vector<int>& before, const std::vector<int>& after) {
    // Both lists must come from the same effect manager, because after is read at the indexes of
    // before without a size check.
    std::vector<size_t> out;
    for (size_t i = 0; i < before.size(); ++i)
        if (after[i] != before[i]) out.push_back(i);
    return out;
}

}  // namespace

TEST_F(UnitTest, TheModelRelaysTheReadyAndAttackEventsToItsUnit) {
    RobotBase* unit = PlayerTeam(101, {0, 0, -8})->Units()[0];
    RobotMesh* mesh = unit->gameObject().GetComponent<RobotMesh>();
    ASSERT_NE(mesh, nullptr) << "the unit templates carry the relay";
    EXPECT_EQ(mesh->EventAnim.get(), unit);

    unit->BattleStart();
    // The two waits bracket the end of the ready animation: still unfinished at 0.4 seconds, over
    // by 0.7. A single longer wait would not show that the walk held off until the event.
    Seconds(0.4f);
    EXPECT_FALSE(unit->IsBattle);
    Seconds(0.3f);
    EXPECT_TRUE(unit->IsBattle) << "the end of the ready animation started the walk";

    // Counted after the ready phase, so any sparks from the start of the battle are left out of
    // the comparison.
    const std::vector<int> before = MeleePlays(*mEffects);
    unit->FireTrigger("attack");
    Seconds(0.7f);
    EXPECT_EQ(Played(before, MeleePlays(*mEffects)), (std::vector<size_t>{0, 1, 2, 13}))
        << "an office worker's blow: the spark and the office spark";
}

TEST_F(UnitTest, AttackEffectsFollowTheKindAndTheIdLevel) {
    using T = RobotUnitType;
    // Id and level are set separately because an officer's sparks depend on more than one value.
    // Officer 101 at level 6 plays 0, 1 and 2 like officer 103, but ends with 14 like officer 107
    // instead of 13.
    struct Case {
        T kind;
        int id, level;
        std::vector<size_t> emitters;
    } const cases[] = {
        {T::Fatty, 302, 2, {3, 4}},          {T::Fatty, 306, 6, {8, 9}},
        {T::StickMan, 501, 1, {5}},          {T::StickMan, 507, 7, {6}},
        {T::Officer, 103, 3, {0, 1, 2, 13}}, {T::Officer, 107, 7, {10, 11, 12, 14}},
        {T::Officer, 101, 6, {0, 1, 2, 14}}, {T::magic, 707, 7, {10, 11, 12}},
    };
    RobotBase* unit = EnemyTeam("Officer_101", {{0, 0, 6}})->Units()[0];
    for (const Case& c : cases) {
        // One unit is rewritten for each row and its effect is called directly, so kind, id and
        // level are the inputs that change and no animation has to run.
        unit->mRobotUnitType = c.kind;
        unit->mUnitID = c.id;
        unit->mLevel = c.level;
        // Play counts keep growing from row to row, so each row needs a fresh starting count.
        const std::vector<int> before = MeleePlays(*mEffects);
        unit->AddAttackEffect();
        EXPECT_EQ(Played(before, MeleePlays(*mEffects)), c.emitters) << "id " << c.id << " level " << c.level;
    }
}

TEST_F(UnitTest, AShadowStaysFlatUnderItsUnitWhateverTheUnitDoes) {
    RobotBase* unit = EnemyTeam("Officer_101", {{0, 0, 6}})->Units()[0];
    platform::GameObject* shadow = platform::GameObject::Create("Shadow", &unit->transform());
    shadow->AddComponent<RobotShadow>();
    unit->transform().SetPosition({1, 2.5f, 3});
    // As a child, the shadow would inherit this tilt and height. The expected pose ignores both:
    // it lies flat at kHeight with a yaw of 60 while the unit has 75, and its 0.2 shift runs along
    // world z, since x stays exactly 1.
    unit->transform().SetRotation(platform::Quaternion::Euler(30, 75, 10));
    // The shadow corrects its pose during a frame, so reading it straight after moving the unit
    // would show the inherited one.
    Frames(1);
    const Vector3 at = shadow->transform().position();
    EXPECT_NEAR(at.x, 1, 1e-4);
    EXPECT_NEAR(at.y, RobotShadow::kHeight, 1e-5);
    EXPECT_NEAR(at.z, 3.2f, 1e-4);
    const Vector3 euler = shadow->transform().eulerAngles();
    EXPECT_NEAR(euler.x, 0, 1e-3);
    EXPECT_NEAR(euler.y, 60, 1e-3);
    EXPECT_NEAR(euler.z, 0, 1e-3);
}

TEST_F(UnitTest, TheShowUpEventPlaysTheArrivalBurstOnTheGround) {
    platform::GameObject* model = platform::GameObject::Create("Model");
    // The height of 1.5 makes the check useful: the burst has to keep the model's x of 2 but
    // appear at y = 0.1, not at the model's own height.
    model->transform().SetPosition({2, 1.5f, -3});
    auto& animator = model->AddComponent<platform::Animator>();
    ASSERT_TRUE(animator.SetController("Team"));
    model->AddComponent<RobotShowUpEffect>();
    ASSERT_FALSE(mEffects->mTeamShowUpParticle.empty());
    platform::ParticleEmitter& burst = *mEffects->mTeamShowUpParticle.front();
    // The emitter is shared through the effect manager, so the test expects one more play than
    // before instead of a fixed count.
    const int plays = burst.playCount();
    animator.SetTrigger("ShowUp");
    Seconds(0.5f);
    EXPECT_EQ(burst.playCount(), plays + 1);
    EXPECT_NEAR(burst.transform().position().y, 0.1f, 1e-4) << "height 0 plus the arrival lift";
    EXPECT_NEAR(burst.transform().position().x, 2, 1e-4);
}

TEST_F(UnitTest, TheBonusTargetNeverAttacksAndSpeedsUpAsItWeakens) {
    // The limits belong to the slower step: exactly 0.5 still gives 1 and exactly 0.3 still gives
    // 2. The speed rises only once the health share is below them.
    EXPECT_EQ(RobotAwardBoss::AnimationSpeedFor(1.0f), 1);
    EXPECT_EQ(RobotAwardBoss::AnimationSpeedFor(0.5f), 1);
    EXPECT_EQ(RobotAwardBoss::AnimationSpeedFor(0.49f), 2);
    EXPECT_EQ(RobotAwardBoss::AnimationSpeedFor(0.3f), 2);
    EXPECT_EQ(RobotAwardBoss::AnimationSpeedFor(0.29f), 3);

    RobotTeam* bonus_team = EnemyTeam("AwardBoss_Bonus01", {{0, 0, 6}});
    RobotBase* bonus = bonus_team->Units()[0];
    RobotBase* officer = PlayerTeam(101, {0, 0, 5})->Units()[0];
    ASSERT_NE(dynamic_cast<RobotAwardBoss*>(bonus), nullptr);
    // From here the bonus target gets what an attack would call for: a target, that target within
    // reach, the attacking flag and a spent cool-down. An officer left unhurt then shows that the
    // unit itself does not attack.
    bonus->mAttackTarget = officer;
    bonus->mEnemyInCollider.emplace_back(officer);
    bonus->mIsAttacking = true;
    bonus->mCurrentCD = 0;
    const float hp = officer->mCurrentHp;
    // A share of 0.4 lies between 0.3 and 0.5, so the animator is expected to run at speed 2 after
    // the wait.
    bonus->mCurrentHp = bonus->mHP * 0.4f;
    Seconds(1);
    EXPECT_EQ(officer->mCurrentHp, hp) << "it has no cycle of its own";
    EXPECT_EQ(bonus->mMeshAnimator->speed(), 2);

    // Running away still works: its agent takes it off the field.
    bonus->RunAway();
    EXPECT_TRUE(bonus->mIsRunAway);
    EXPECT_TRUE(bonus->mNavMesh->enabled());
}
