/*
 * Implements a boss with two fist blows that differ only in hand and radius. On the player's side
 * it has an extra start step after BossBase's, which refills its health and shows or hides the
 * signs of a perfect result. Its attack rule is its own and does not use the base's reach helpers.
 */
#include "battle/BossRobot.h"

#include "battle/ArrowResult.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/kernel/GameObject.h"
#include "presentation/EffectManager.h"

namespace Vantor {

void BossRobot::BattleStart() {
    // The base start must come first: it restores mForceFator, which BattleStartGame then copies.
    BossBase::BattleStart();
    if (OnPlayerLayer()) BattleStartGame();
}

void BossRobot::BattleStartGame() {
    // Takes mHP as it stands now, which may differ from the value copied at creation.
    mCurrentHp = mHP;
    mCurrentForceFator = mForceFator;
    // The unit animator's "walk", for a model that has one (the boss controllers walk on "Walk").
    if (platform::Animator* animator = mMeshAnimator.get())
        if (const platform::AnimatorController* controller = animator->controller();
            controller && controller->FindParameter("walk") >= 0)
            animator->SetTrigger("walk");
    if (mArrowResult == ArrowResult::perfect) {
        if (EffectManager* fx = EffectManager::mInstance) fx->PerfectRobotEffect(transform().position());
    } else if (platform::GameObject* tail = mPerfectTail.get()) {
        tail->SetActive(false);
    }
    mIsDead = false;
}

void BossRobot::AttackEnemy() {
    const RobotBase* target = mAttackTarget.get();
    if (target && DistanceTo(*target) >= kReach) {
        // Waits a full cooldown, not the short recheck. A target at exactly 5 is already too far
        // here, while TargetWithin would accept it. Without a target the boss swings anyway.
        mCurrentCD = mAttackCD;
        return;
    }
    Swing("Attack");
}

void BossRobot::BossAttack1Hit() {
    StrikeArea(PointOrSelf(mLeftPoint.get()), Punch(2));
    VibrateMedium();
    PlayParticle(mEffect_01.get());
}

void BossRobot::BossAttack2Hit() {
    StrikeArea(PointOrSelf(mRightPoint.get()), Punch(1.5f));
    VibrateMedium();
    PlayParticle(mEffect_02.get());
}

BossBase::AreaBlow BossRobot::Punch(float radius) {
    AreaBlow punch(radius, 250, 0.5f);
    // With mDamage 20 a punch takes 10 from an ordinary unit and 40 from a boss.
    punch.boss_multiplier = 2.0f;
    return punch;
}

void BossRobot::DropLinks() {
    BossBase::DropLinks();
    mLeftPoint.Reset();
    mRightPoint.Reset();
    mEffect_01.Reset();
    mEffect_02.Reset();
}

void BossRobot::CollectParts() {
    BossBase::CollectParts();
    mLeftPoint = FindPoint("LeftPoint");
    mRightPoint = FindPoint("RightPoint");
    mEffect_01 = FindPart("Effect_01");
    mEffect_02 = FindPart("Effect_02");
}

}  // namespace Vantor
