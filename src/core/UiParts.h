#pragma once

#include "platform/kernel/GameObject.h"
#include "platform/kernel/Ref.h"
#include "platform/kernel/Transform.h"

#include <string_view>

namespace Vantor {

/// Short-hands for reaching and toggling the parts of a widget tree that a panel built: paths are
/// slash-separated names below the root ("Card1/Name"), as `Transform::Find` takes them.
class UiParts {
public:
    /// The object at `path` below `root`, or nullptr.
    static platform::GameObject* Child(const platform::GameObject& root, std::string_view path);
    /// The object at `path` below `root`, or nullptr (also for no root).
    static platform::GameObject* Child(const platform::GameObject* root, std::string_view path);

    /// The `T` on the object at `path` below `root`, or nullptr.
    template <class T>
    static T* ChildComponent(const platform::Transform& root, std::string_view path) {
        platform::Transform* t = root.Find(path);
        return t ? t->gameObject().GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* ChildComponent(const platform::GameObject& root, std::string_view path) {
        return ChildComponent<T>(root.transform(), path);
    }
    template <class T>
    static T* ChildComponent(const platform::GameObject* root, std::string_view path) {
        return root ? ChildComponent<T>(*root, path) : nullptr;
    }

    /// Activates or deactivates the object; nothing when it is gone.
    static void SetShown(const platform::Ref<platform::GameObject>& object, bool shown);
    /// The object exists and is active in the hierarchy.
    static bool IsActive(const platform::Ref<platform::GameObject>& object);
    /// The component exists and its object is active in the hierarchy.
    static bool IsActive(const platform::Component* component);
};

}  // namespace Vantor
