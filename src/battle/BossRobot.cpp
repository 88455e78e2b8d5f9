#include "battle/BossRobot.h"

namespace Vantor {

// Filled by the bosses issue: the attack choice and the blows.
void BossRobot::BattleStart() {}
void BossRobot::AttackEnemy() {}
void BossRobot::BossAttack1Hit() {}
void BossRobot::BossAttack2Hit() {}
void BossRobot::BattleStartGame() {}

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
