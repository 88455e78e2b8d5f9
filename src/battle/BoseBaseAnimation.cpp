/*
 * Connects a boss's animation events to the boss's own methods. Awake finds the boss and hangs one
 * handler per event name on the animator of this same object; a fired event then runs the matching
 * method here, which passes it on while the boss still exists.
 */
#include "battle/BoseBaseAnimation.h"

#include "battle/BossBase.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"

namespace Vantor {

void BoseBaseAnimation::BossAttack1Hit() {
    if (BossBase* boss = mBossBase.get()) boss->BossAttack1Hit();
}

void BoseBaseAnimation::BossAttack2Hit() {
    if (BossBase* boss = mBossBase.get()) boss->BossAttack2Hit();
}

void BoseBaseAnimation::BossAttack3Hit() {
    if (BossBase* boss = mBossBase.get()) boss->BossAttack3Hit();
}

void BoseBaseAnimation::BossAttackFinish() {
    if (BossBase* boss = mBossBase.get()) boss->BossAttackFinish();
}

void BoseBaseAnimation::BossDieFinish() {
    if (BossBase* boss = mBossBase.get()) boss->BossDieFinish();
}

// The boss is looked up before the animator check, so the relay methods also work when called
// directly on a model without an animator.
void BoseBaseAnimation::Awake() {
    mBossBase = gameObject().GetComponentInParent<BossBase>();
    platform::Animator* animator = gameObject().GetComponent<platform::Animator>();
    if (!animator) return;
    animator->AddEventHandler("BossAttack1Hit", *this, [this] { BossAttack1Hit(); });
    animator->AddEventHandler("BossAttack2Hit", *this, [this] { BossAttack2Hit(); });
    animator->AddEventHandler("BossAttack3Hit", *this, [this] { BossAttack3Hit(); });
    animator->AddEventHandler("BossAttackFinish", *this, [this] { BossAttackFinish(); });
    animator->AddEventHandler("BossDieFinish", *this, [this] { BossDieFinish(); });
}

// The handlers capture this object's bare pointer, so they must leave the animator before the
// object goes.
void BoseBaseAnimation::OnDestroy() {
    if (auto* animator = gameObject().GetComponent<platform::Animator>())
        animator->RemoveEventHandlers(*this);
}

}  // namespace Vantor
