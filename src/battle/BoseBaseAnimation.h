#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"

namespace Vantor {

class BossBase;

/// Sits on a boss's animated model and relays the events of its animations to the boss, one to one:
/// "BossAttack1Hit", "BossAttack2Hit", "BossAttack3Hit", "BossAttackFinish" and "BossDieFinish".
class BoseBaseAnimation : public platform::ComponentT<BoseBaseAnimation> {
public:
    BoseBaseAnimation() = default;
    /// A copy serves the boss it finds above itself, not the source's.
    BoseBaseAnimation(const BoseBaseAnimation& other) : ComponentT(other) {}

    /// The boss this model belongs to: the nearest BossBase on this object or above it, found at Awake.
    platform::Ref<BossBase> mBossBase;

    void BossAttack1Hit();
    void BossAttack2Hit();
    void BossAttack3Hit();
    void BossAttackFinish();
    void BossDieFinish();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Vantor
