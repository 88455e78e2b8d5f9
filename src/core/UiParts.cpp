/*
 * Finds the parts of a widget tree by path and shows, hides or tests them. A missing object means
 * nothing to do or not active, so callers of SetShown and IsActive need no null check.
 */
#include "core/UiParts.h"

namespace Vantor {

platform::GameObject* UiParts::Child(const platform::GameObject& root, std::string_view path) {
    platform::Transform* t = root.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

platform::GameObject* UiParts::Child(const platform::GameObject* root, std::string_view path) {
    return root ? Child(*root, path) : nullptr;
}

void UiParts::SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* go = object.get()) go->SetActive(shown);
}

bool UiParts::IsActive(const platform::Ref<platform::GameObject>& object) {
    const platform::GameObject* go = object.get();
    // The parents count too: an object switched on below a hidden parent reads as not active.
    return go && go->activeInHierarchy();
}

bool UiParts::IsActive(const platform::Component* component) {
    return component && component->gameObject().activeInHierarchy();
}

}  // namespace Vantor
