/*
 * Gives ranged units a private list of enemies, taken once at the battle's start, and a lock on
 * one of them that goes stale with time. Update in the base runs the cooldown and calls
 * AttackEnemy, which either strikes the locked enemy or spends that turn on a new search.
 */
#include "battle/RobotArcher.h"

#include "battle/RobotTeam.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Random.h"
#include "platform/kernel/Time.h"
#include "presentation/EffectManager.h"

namespace Vantor {

void RobotArcher::BattleStart() {
    mIsAttacking = true;
    mEnemyList.clear();
    if (const RobotTeam* team = mRobotTeam.get())
        for (const auto& enemy_team : team->mEnemyTeamList)
            if (const RobotTeam* enemies = enemy_team.get())
                mEnemyList.insert(mEnemyList.end(), enemies->mRobotList.begin(), enemies->mRobotList.end());
    mCurrentCD = platform::Random::Range(0.1f, 0.3f);
    FindAttackTarget();
    mCurrentCD += 2.0f;
    RobotBase::BattleStart();
}

// Entries removed here are gone for the rest of the battle, and the search loop relies on it: it
// uses every remaining Ref without a null check.
void RobotArcher::FindAttackTarget() {
    // One pass, order kept: the same list as removing the gone from the end one by one.
    std::erase_if(mEnemyList, [](const platform::Ref<RobotBase>& ref) {
        const RobotBase* enemy = ref.get();
        return !enemy || !enemy->IsLiving();
    });
    if (mEnemyList.empty()) {
        mAttackTarget.Reset();
    } else {
        const platform::Vector3 here = UnitTransform().position();
        float best = kLockSearchDistance;
        RobotBase* nearest = nullptr;
        for (const auto& ref : mEnemyList) {
            RobotBase* enemy = ref.get();
            const float d = platform::Vector3::Distance(here, enemy->UnitTransform().position());
            if (d < best) {
                best = d;
                nearest = enemy;
            }
        }
        mAttackTarget = nearest ? nearest : mEnemyList.front().get();
    }
    mLastLockTargetTime = static_cast<float>(platform::Time::time());
}

bool RobotArcher::HasFreshLock() const {
    const RobotBase* target = mAttackTarget.get();
    return target && target->IsLiving() &&
           static_cast<float>(platform::Time::time()) - mLastLockTargetTime <= kLockSeconds;
}

void RobotArcher::AttackEnemy() {
    // A hit does not renew the lock. With an mAttackCD of 1 and a lock at 0 s, the attack near 2.2
    // s hits, the one near 4.2 s finds the lock over 3 s old and re-aims, and the one near 6.2 s
    // hits again.
    mCurrentCD = 2.0f * mAttackCD;
    if (HasFreshLock()) {
        RobotBase& target = *mAttackTarget;
        target.TakeDamage(mDamage);
        FaceTowards(target.transform().position());
    } else {
        FindAttackTarget();
    }
}

void RobotArcher::AddAttackEffect() {
    RobotBase::AddAttackEffect();
    // The flying object carries no damage; AttackEnemy has its own path for that.
    const RobotBase* target = mAttackTarget.get();
    if (target && EffectManager::mInstance)
        EffectManager::mInstance->FireAnArrow(FirePosition(), target->transform().position(), mUnitID,
                                              mIsPlayer);
}

void RobotArcher::ReleaseBattle() {
    mEnemyList.clear();
    RobotBase::ReleaseBattle();
}

platform::Vector3 RobotArcher::FirePosition() const {
    const platform::Transform* point = mFirePoint.get();
    return point ? point->position() : transform().position();
}

void RobotArcher::DropLinks() {
    RobotBase::DropLinks();
    mEnemyList.clear();
    mFirePoint.Reset();
}

void RobotArcher::CollectParts() {
    RobotBase::CollectParts();
    mFirePoint = transform().Find("FirePoint");
}

}  // namespace Vantor
