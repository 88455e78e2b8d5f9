#include "battle/BossMetalon.h"

#include "platform/kernel/GameObject.h"

namespace Vantor {

void BossMetalon::AttackEnemy() {
    if (TargetWithin(kReach)) {
        ++mAttackCount;
        Swing(mAttackCount % 4 == 0 ? "Attack2" : "Attack1");
        return;
    }
    if (!TargetLives()) BossFindATarget(false);
    mCurrentCD = kRecheckSeconds;
}

void BossMetalon::BossAttack1Hit() {
    RobotBase* target = mAttackTarget.get();
    if (!target || !target->IsLiving()) return;
    PushAway(*target, kPush);
    // The blow lands on whoever the boss is after by then.
    Invoke(
        [this] {
            if (RobotBase* victim = mAttackTarget.get(); victim && victim->IsAlive())
                victim->TakeDamage(mDamage);
        },
        kSingleBlowDelay);
}

void BossMetalon::BossAttack2Hit() {
    // Damage may kill and change the contacts; strike a copy.
    const std::vector<platform::Ref<RobotBase>> touching = mEnemyInCollider;
    for (const auto& ref : touching) {
        RobotBase* unit = ref.get();
        if (!unit || !unit->IsLiving()) continue;
        unit->TakeDamage(mDamage);
        PushAway(*unit, kPush);
    }
    VibrateMedium();
}

}  // namespace Vantor
