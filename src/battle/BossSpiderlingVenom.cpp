/*
 * Implements a boss whose single attack picks up to four living units around its front area and
 * bites them in turn. The bite event chooses the victims at once, but the later bites run from
 * timers, so each victim is held as a Ref and looked up again when its turn comes.
 */
#include "battle/BossSpiderlingVenom.h"

#include <algorithm>
#include <vector>
#include "platform/kernel/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace Vantor {

void BossSpiderlingVenom::AttackEnemy() {
    if (TargetWithin(kReach)) {
        Swing("Attack1");
        return;
    }
    // A target out of reach is kept and walked towards; a new one is sought here only when there
    // is none.
    if (!mAttackTarget) BossFindATarget(false);
    mCurrentCD = kRecheckSeconds;
}

void BossSpiderlingVenom::BossAttack1Hit() {
    std::vector<platform::Collider*> colliders;
    platform::Physics::OverlapSphere(PointOrSelf(mFrontArea.get()), kBiteRadius,
                                     platform::Physics::kDefaultRaycastLayers, colliders);
    std::vector<platform::Ref<RobotBase>> victims;
    for (platform::Collider* collider : colliders) {
        // The first four units in query order are taken, not the nearest. Units of the boss's own
        // side use up places too, though Bite only pushes them.
        if (static_cast<int>(victims.size()) >= kBitesPerAttack) break;
        RobotBase* unit = collider->gameObject().GetComponent<RobotBase>();
        if (!unit || unit == this || !unit->IsLiving()) continue;
        const platform::Handle handle = unit->handle();
        if (std::any_of(victims.begin(), victims.end(),
                        [handle](const auto& v) { return v.handle() == handle; }))
            continue;
        victims.emplace_back(unit);
    }
    for (size_t i = 0; i < victims.size(); ++i) {
        if (i == 0) {
            Bite(victims[i]);
        } else {
            // The timer outlives the local list, so the callback carries its own Ref. Four victims
            // are bitten at 0, 0.1, 0.2 and 0.3 seconds.
            platform::Ref<RobotBase> victim = victims[i];
            Invoke([this, victim] { Bite(victim); }, kBiteInterval * static_cast<float>(i));
        }
    }
}

void BossSpiderlingVenom::Bite(const platform::Ref<RobotBase>& victim) {
    RobotBase* unit = victim.get();
    if (!unit) return;
    PushAway(*unit, kBitePush);
    // With mDamage 10 a bite takes 20.
    if (unit->gameObject().layer() != mLayer) unit->TakeDamage(mDamage * kBiteMultiplier);
}

void BossSpiderlingVenom::DropLinks() {
    BossBase::DropLinks();
    mFrontArea.Reset();
}

void BossSpiderlingVenom::CollectParts() {
    BossBase::CollectParts();
    mFrontArea = FindPoint("FrontArea");
}

}  // namespace Vantor
