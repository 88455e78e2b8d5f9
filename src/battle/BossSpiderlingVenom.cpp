#include "battle/BossSpiderlingVenom.h"

namespace Vantor {

// Filled by the bosses issue: the attack choice and the blows.
void BossSpiderlingVenom::AttackEnemy() {}
void BossSpiderlingVenom::BossAttack1Hit() {}

void BossSpiderlingVenom::DropLinks() {
    BossBase::DropLinks();
    mFrontArea.Reset();
}

void BossSpiderlingVenom::CollectParts() {
    BossBase::CollectParts();
    mFrontArea = FindPoint("FrontArea");
}

}  // namespace Vantor
