/*
 * Finds the unit's animator at `Awake`, searching inactive children as well.
 */
#include "battle/RobotUnit.h"

#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"

namespace Vantor {

void RobotUnit::Awake() {
    mAnimator = gameObject().GetComponentInChildren<platform::Animator>(true);
}

}  // namespace Vantor
