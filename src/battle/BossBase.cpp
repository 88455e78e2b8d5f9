#include "battle/BossBase.h"

#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "platform/nav/NavMeshAgent.h"

namespace Vantor {

// Filled by the bosses issue: the start, steering, damage, death and the random target choice.
void BossBase::BattleStart() {}
void BossBase::TakeDamage(float) {}
void BossBase::IAmDead() {}
void BossBase::BossAttack1Hit() {}
void BossBase::BossAttack2Hit() {}
void BossBase::BossAttack3Hit() {}
void BossBase::BossAttackFinish() {}
void BossBase::BossDieFinish() {}
void BossBase::BossFindATarget(bool) {}

void BossBase::DropLinks() {
    RobotBase::DropLinks();
    mAnimator.Reset();
    mRobotFindList.clear();
}

void BossBase::CollectParts() {
    RobotBase::CollectParts();
    mAnimator = mMeshAnimator;
}

void BossBase::InitAtCreation() {
    // Roster registration, the enemy dot material and the health bar: filled by the bosses issue.
    mBossForceFactor = mForceFator;
    mIsPlayer = false;
    mCurrentHp = mHP;
    if (auto* agent = mNavMesh.get()) agent->SetEnabled(false);
}

platform::Ref<platform::Transform> BossBase::FindPoint(const char* name) const {
    return transform().Find(name);
}

platform::Ref<platform::GameObject> BossBase::FindPart(const char* name) const {
    platform::Transform* t = transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace Vantor
