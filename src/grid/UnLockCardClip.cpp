/*
 * Turns two animation events into sounds: Awake subscribes to them on the animator of the same
 * object, and each handler plays its clip through GetTeamPanel, passing this object's transform.
 */
#include "grid/UnLockCardClip.h"

#include "grid/GetTeamPanel.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"

namespace Vantor {

void UnLockCardClip::Awake() {
    if (platform::Animator* anim = GetComponent<platform::Animator>()) {
        anim->AddEventHandler("UnLockNew", *this, [this] { UnLockNew(); });
        anim->AddEventHandler("CardBig", *this, [this] { CardBig(); });
    }
}

void UnLockCardClip::UnLockNew() {
    GetTeamPanel::PlayClip(kClip, transform());
}

void UnLockCardClip::CardBig() {
    GetTeamPanel::PlayClip(kBigClip, transform());
}

}  // namespace Vantor
