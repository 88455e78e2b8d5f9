/*
 * Drives a screen's showing and hiding through animator triggers. Awake supplies whatever the
 * object lacks and ties the end of the hide animation to OnHideFinish, which switches the object
 * off.
 */
#include "core/BasePanel.h"

#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace Vantor {

void BasePanel::Awake() {
    platform::GameObject& go = gameObject();
    if (!go.GetComponent<platform::CanvasGroup>()) go.AddComponent<platform::CanvasGroup>();
    platform::Animator* anim = go.GetComponent<platform::Animator>();
    if (!anim) {
        anim = &go.AddComponent<platform::Animator>();
        // Only an animator added here gets the shared controller; one already on the object keeps
        // its own.
        anim->SetController("Panel");
    }
    anim->AddEventHandler("OnHideFinish", *this, [this] { OnHideFinish(); });
}

platform::Animator* BasePanel::animator() const { return gameObject().GetComponent<platform::Animator>(); }

void BasePanel::ShowPanel() {
    gameObject().SetActive(true);
    if (platform::Animator* anim = animator()) anim->SetTrigger("Show");
}

void BasePanel::HidePanel() {
    if (!gameObject().activeInHierarchy()) return;
    // Without an animator no end event would arrive, so the panel is deactivated at once.
    if (platform::Animator* anim = animator()) anim->SetTrigger("Hide");
    else OnHideFinish();
}

void BasePanel::OnHideFinish() { gameObject().SetActive(false); }

bool BasePanel::IsShown() const { return gameObject().activeInHierarchy(); }

}  // namespace Vantor
