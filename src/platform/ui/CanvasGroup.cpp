/*
 * Combines the settings of the canvas groups that cover an object. ForEachGroup walks from the
 * object up through its parents, and each query folds the enabled groups into one value, computed
 * afresh per call; with no group the result is 1 or true.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/Mathf.h"
#include "platform/ui/ExactComponent.h"

namespace platform {
namespace {

template <class F>
void ForEachGroup(const GameObject& object, F&& f) {
    // Several groups on one object are all visited, not just the first.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (IsExactly<CanvasGroup>(typeid(*c)) && c->IsAlive() && c->enabled())
                f(static_cast<const CanvasGroup&>(*c));
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
    mAlpha = Mathf::Clamp01(alpha);
}

float CanvasGroup::GroupAlpha(const GameObject& object) {
    float a = 1.0f;
    // Two nested groups at 0.5 give 0.25.
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.mAlpha; });
    return a;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject& object) {
    bool allow = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { allow = allow && g.mInteractable; });
    return allow;
}

bool CanvasGroup::GroupsBlockRaycasts(const GameObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g.mBlocksRaycasts; });
    return blocks;
}

}  // namespace platform
