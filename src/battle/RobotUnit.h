#pragma once

#include "battle/RobotUnitType.h"
#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"

namespace platform {
class Animator;
}

namespace Vantor {

/// One single-unit template of the unit catalogue (separate from the team roster): id (kind * 100 + level),
/// kind, level and base stats. Its animator, on its own object or a child, is found at Awake.
class RobotUnit : public platform::ComponentT<RobotUnit> {
public:
    RobotUnit() = default;
    /// Copies the values; the copy finds its own animator.
    RobotUnit(const RobotUnit& other)
        : ComponentT(other),
          mUnitID(other.mUnitID),
          mRobotUnitType(other.mRobotUnitType),
          mLevel(other.mLevel),
          mHP(other.mHP),
          mDamage(other.mDamage) {}

    int mUnitID = 101;
    RobotUnitType mRobotUnitType = RobotUnitType::StickMan;
    int mLevel = 1;
    platform::Ref<platform::Animator> mAnimator;
    float mHP = 100;
    float mDamage = 20;

    void Awake() override;
};

}  // namespace Vantor
