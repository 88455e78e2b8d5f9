/*
 * Ties an animation event to the effect manager from `Awake` until `OnDestroy`; without an
 * animator nothing is registered, and without a manager the event passes silently.
 */
#include "battle/RobotShowUpEffect.h"

#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "presentation/EffectManager.h"

namespace Vantor {

void RobotShowUpEffect::RobotTeamShowUp() {
    EffectManager* fx = EffectManager::mInstance;
    if (!fx) return;
    platform::Vector3 at = transform().position();
    at.y = 0;
    fx->RobotTeamShowUp(at);
}

void RobotShowUpEffect::Awake() {
    if (auto* animator = gameObject().GetComponent<platform::Animator>())
        animator->AddEventHandler("RobotTeamShowUp", *this, [this] { RobotTeamShowUp(); });
}

void RobotShowUpEffect::OnDestroy() {
    // The handler captures `this`, so it must not outlive the component.
    if (auto* animator = gameObject().GetComponent<platform::Animator>())
        animator->RemoveEventHandlers(*this);
}

}  // namespace Vantor
