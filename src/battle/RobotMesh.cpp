/*
 * Passes animation events up to the unit through a reference found once in `Awake`; with no unit
 * above, the events do nothing.
 */
#include "battle/RobotMesh.h"

#include "battle/RobotBase.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"

namespace Vantor {

void RobotMesh::PlayAnimatorWalk() {
    if (RobotBase* unit = EventAnim.get()) unit->PlayAnimatorWalk();
}

void RobotMesh::AddAttackEffect() {
    if (RobotBase* unit = EventAnim.get()) unit->AddAttackEffect();
}

void RobotMesh::Awake() {
    EventAnim = gameObject().GetComponentInParent<RobotBase>();
    if (auto* animator = gameObject().GetComponent<platform::Animator>()) {
        animator->AddEventHandler("PlayAnimatorWalk", *this, [this] { PlayAnimatorWalk(); });
        animator->AddEventHandler("AddAttackEffect", *this, [this] { AddAttackEffect(); });
    }
}

void RobotMesh::OnDestroy() {
    // The handlers capture `this`, so they have to leave the animator before this component is
    // gone.
    if (auto* animator = gameObject().GetComponent<platform::Animator>())
        animator->RemoveEventHandlers(*this);
}

}  // namespace Vantor
