#pragma once

#include "battle/RobotSoldier.h"

#include <vector>

namespace Vantor {

/// The unit of the spear kind: waits, leaps at the farthest enemy no other dog has chosen, bites it on
/// landing and then fights as a melee unit. On the grid it dangles while held (`mDogZhuaqu`).
class RobotDog : public LinkFreeComponentT<RobotDog, RobotSoldier> {
public:
    std::vector<platform::Ref<RobotBase>> mEnemyList;
    float mLastLockTargetTime = 0;
    std::vector<platform::Ref<RobotBase>> mEnemyPriorityList;
    std::vector<platform::Ref<RobotBase>> mEnemyPriorityList2;

    /// Seconds the dog waits before it leaps, and the leap's own length.
    static constexpr float kLeapDelay = 3;
    static constexpr float kLeapSeconds = 1;
    /// Once more than this many taken enemies were passed over, the dog joins a random one of them, landing
    /// this much further along z.
    static constexpr size_t kCrowdAfter = 4;
    static constexpr float kCrowdOffset = 0.4f;

    void FindAttckTarget(const std::vector<platform::Ref<RobotTeam>>& enemy_team_list,
                         bool is_allow_the_same = true) override;
    void ReleaseBattle() override;
    void BattleStart() override;
    void AttackEnemy() override;

    void RobotDogAttackMove();
    /// Chooses the leap's target (the farthest non-dog enemy no other dog has taken) and leaps.
    void DogFindAttackTarget();
    /// The landing: fights from here on and bites `attack_target`.
    void mAttackBegin(const platform::Ref<RobotBase>& attack_target);

    void DropLinks() override;

private:
    /// Colliders off, and a straight 1 s move to beside where `target` stands now.
    void Leap(RobotBase& target, float offset);
};

}  // namespace Vantor
