#include "battle/RobotDog.h"

#include "battle/RobotTeam.h"
#include "battle/TargetCandidates.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Random.h"
#include "platform/kernel/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"

#include <algorithm>

namespace Vantor {
namespace {

/// Index of the candidate farthest from `from`; the first one wins among equals. Candidates are never empty.
size_t Farthest(const std::vector<platform::Ref<RobotBase>>& candidates, const platform::Vector3& from) {
    size_t best = 0;
    float best_distance = -1;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const float d = platform::Vector3::Distance(from, candidates[i]->transform().position());
        if (d > best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

}  // namespace

void RobotDog::BattleStart() {
    RobotSoldier::BattleStart();
    mIsAttacking = true;
    mEnemyList.clear();
    if (const RobotTeam* team = mRobotTeam.get())
        for (const auto& enemy_team : team->mEnemyTeamList)
            if (const RobotTeam* enemies = enemy_team.get())
                for (RobotBase* unit : enemies->Units())
                    mEnemyList.emplace_back(unit);
    mCurrentCD = platform::Random::Range(0.1f, 0.3f);
    mAttackTarget.Reset();
    Invoke([this] { RobotDogAttackMove(); }, kLeapDelay);
}

void RobotDog::RobotDogAttackMove() {
    DogFindAttackTarget();
}

void RobotDog::DogFindAttackTarget() {
    if (mEnemyList.empty()) return;
    mEnemyPriorityList.clear();
    mEnemyPriorityList2.clear();
    // Only the living: the list was taken at the start, and a flung corpse falls through the ground for
    // ever, so the farthest candidate would soon be a corpse far below the stage and the dog would dive
    // after it out of the world.
    for (const auto& unit : mEnemyList)
        if (const RobotBase* robot = unit.get();
            robot && robot->IsLiving() && robot->mRobotUnitType != RobotUnitType::spear)
            mEnemyPriorityList.push_back(unit);

    const platform::Vector3 here = transform().position();
    platform::Ref<RobotBase> chosen;
    float offset = 0;
    if (mEnemyPriorityList.empty()) {
        // Only dogs on the other side: leap at whatever the team's targeting gave us, if it still lives.
        if (!mAttackTarget || !mAttackTarget->IsLiving()) return;
        chosen = mAttackTarget;
    } else {
        size_t pick = Farthest(mEnemyPriorityList, here);
        chosen = mEnemyPriorityList[pick];
        // Another dog has it: pass it over for the next farthest, or crowd a taken one once enough were
        // passed.
        while (chosen->mIsDogAttacked) {
            mEnemyPriorityList2.push_back(chosen);
            if (mEnemyPriorityList.size() <= 1) {
                chosen = mEnemyPriorityList.front();
                break;
            }
            mEnemyPriorityList.erase(mEnemyPriorityList.begin() + static_cast<std::ptrdiff_t>(pick));
            if (mEnemyPriorityList2.size() > kCrowdAfter) {
                chosen = mEnemyPriorityList2[static_cast<size_t>(
                    platform::Random::Range(0, static_cast<int>(mEnemyPriorityList2.size())))];
                offset = kCrowdOffset;
                break;
            }
            pick = Farthest(mEnemyPriorityList, here);
            chosen = mEnemyPriorityList[pick];
        }
    }

    RobotBase* target = chosen.get();
    target->mIsDogAttacked = true;
    mAttackTarget = chosen;
    mLastLockTargetTime = static_cast<float>(platform::Time::time());
    Leap(*target, offset);
}

void RobotDog::Leap(RobotBase& target, float offset) {
    if (platform::Collider* collider = mCollider.get()) collider->SetEnabled(false);
    if (RobotTeam* team = mRobotTeam.get())
        if (platform::Collider* block = team->mCollider.get()) block->SetEnabled(false);
    // The body rides the tween; it turns dynamic again on landing.
    if (platform::Rigidbody* body = mRigidbody.get()) body->SetIsKinematic(true);
    const platform::Vector3 at = target.transform().position();
    const platform::Ref<RobotBase> victim(&target);
    platform::Tween::Move(transform(), {at.x - 0.3f, at.y, at.z + offset}, kLeapSeconds)
        .OnComplete([this, victim] { mAttackBegin(victim); });
}

void RobotDog::mAttackBegin(const platform::Ref<RobotBase>& attack_target) {
    // A dog killed in the air lands as a corpse.
    if (mIsDead) return;
    IsBattle = true;
    RobotBase* target = attack_target.get();
    if (platform::NavMeshAgent* agent = mNavMesh.get()) {
        agent->SetEnabled(true);
        if (!mIsRunAway && target) agent->SetDestination(target->transform().position());
    }
    if (platform::Collider* collider = mCollider.get()) collider->SetEnabled(true);
    mDogAttack = true;
    if (target) {
        FaceTowards(target->transform().position());
        target->TakeDamage(mDamage);
    }
    if (platform::Rigidbody* body = mRigidbody.get()) body->SetIsKinematic(false);
}

void RobotDog::AttackEnemy() {
    mDogAttackFrist = true;
    RobotSoldier::AttackEnemy();
}

void RobotDog::FindAttckTarget(const std::vector<platform::Ref<RobotTeam>>& enemy_team_list,
                               bool is_allow_the_same) {
    if (mIsDead) return;
    RobotBase* target = mAttackTarget.get();
    RobotBase* first = nullptr;
    if (is_allow_the_same || !target) first = TargetCandidates(enemy_team_list, nullptr).First();
    if (!first) {
        if (target) target->mIsAttacked = true;
        mLastFindTargetTime = static_cast<float>(platform::Time::time());
        return;
    }
    const bool still_good = target && (target->mCurrentHp > 0 || (!mDogAttack && !target->mIsDead));
    if (still_good) return;
    mAttackTarget = first;
    first->mIsAttacked = true;
    mLastFindTargetTime = static_cast<float>(platform::Time::time());
}

void RobotDog::ReleaseBattle() {
    mEnemyList.clear();
    RobotSoldier::ReleaseBattle();
}

void RobotDog::DropLinks() {
    RobotSoldier::DropLinks();
    mEnemyList.clear();
    mEnemyPriorityList.clear();
    mEnemyPriorityList2.clear();
}

}  // namespace Vantor
