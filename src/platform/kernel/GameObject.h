#pragma once

#include "platform/kernel/Object.h"
#include "platform/kernel/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

class Component;
class Scene;
class Transform;

/// A named node of a scene: active flag, layer, tag, a Transform and a list of components.
/// Objects are created with Create or Instantiate and live until destroyed or their scene unloads.
class GameObject : public Object {
public:
    /// Creates an active object in the scene being built (or the active scene), optionally under `parent`
    /// (then in the parent's scene). Owned by the engine; hold a Ref to keep track of it.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    Transform& transform() const { return *mTransform; }

    /// Adds a component. On an active object Awake and OnEnable run before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    /// The first live component of type T (or derived), nullptr when none.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get()); t && Alive(*c)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get()); t && Alive(*c)) out.push_back(t);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    /// Depth-first, this object first; inactive objects skipped unless `include_inactive`.
    template <class T>
    T* GetComponentInChildren(bool include_inactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return mComponents; }

    bool activeSelf() const { return mActiveSelf; }
    /// Active itself, every ancestor active, and in a live scene (templates are never active).
    bool activeInHierarchy() const { return !mDestroyed && mChainActive && mSceneLive; }
    /// Activation runs Awake (first time) and OnEnable on the subtree's enabled components, parent first;
    /// deactivation runs OnDisable, children first, and stops the subtree's routines.
    void SetActive(bool active);

    int layer() const { return mLayer; }
    void SetLayer(int layer) {
        if (layer != mLayer) ++sLayerChanges;
        mLayer = layer;
    }
    /// Counts the layer changes of all objects so far: a reader that saw the same count last time knows no
    /// object changed its layer in between (an object's first layer, from its creation, counts as none).
    static uint64_t layerChanges() { return sLayerChanges; }
    /// Sets the layer on this object and every descendant.
    void SetLayerRecursively(int layer);
    const std::string& tag() const { return mTag; }
    void SetTag(std::string tag) { mTag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return mTag == tag; }

    Scene* scene() const { return mScene; }
    /// The objects of the direct children, in sibling order.
    std::vector<GameObject*> ChildObjects() const;
    /// The parent's object, nullptr for a root.
    GameObject* ParentObject() const;

    /// First active object with that name, or whose path ends with "a/b/c"; nullptr when none.
    static GameObject* Find(std::string_view name_or_path);
    /// Every active object with that tag.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    /// Moves a root object (with its subtree) into the scene that survives every load.
    static void DontDestroyOnLoad(GameObject* object);

    /// Deep copy of `source` (components cloned, children copied) as a new object under `parent`.
    static GameObject* Instantiate(const GameObject& source, Transform* parent = nullptr);
    static GameObject* Instantiate(const GameObject& source, const struct Vector3& position,
                                   const struct Quaternion& rotation, Transform* parent = nullptr);

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

protected:
    void DestroyNow() override;

private:
    friend class Engine;
    friend struct EngineAccess;
    friend class Transform;
    friend class Component;
    friend class SceneManager;
    explicit GameObject(std::string name);
    static bool Alive(const Component& c);
    void Attach(std::unique_ptr<Component> component);
    void SetSceneRecursive(Scene* scene);
    void SetScene(Scene* scene);
    /// Recomputes the cached active chain of this object and its subtree (after SetActive or SetParent).
    void RefreshChainActive();
    void ActivateTree();    // awake + enable, parent first
    void DeactivateTree();  // disable, children first
    void CompactComponents();
    /// Stamps a component joining this object with its place in the frame's order.
    void Enrol(Component& component);
    static GameObject* CopyTree(const GameObject& source, Transform* parent);
    /// The copy of an Instantiate, named and parented, before any callback runs; nullptr for a dead source.
    static GameObject* CopyForInstantiate(const GameObject& source, Transform* parent);

    std::vector<std::unique_ptr<Component>> mComponents;
    Transform* mTransform = nullptr;
    Scene* mScene = nullptr;
    std::string mTag = "Untagged";
    int mLayer = 0;
    static inline uint64_t sLayerChanges = 0;
    /// Creation order; the frame visits objects in this order.
    uint64_t mSequence = 0;
    bool mStartListed = false;
    bool mActiveSelf = true;
    /// Cached: this object and every ancestor active themselves.
    bool mChainActive = true;
    /// Cached: the scene is set and live.
    bool mSceneLive = false;
    bool mDeadComponents = false;
};

}  // namespace platform

#include "platform/kernel/Component.h"

namespace platform {

template <class T>
T* GameObject::GetComponentInChildren(bool include_inactive) const {
    if (!include_inactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : ChildObjects())
        if (T* t = child->GetComponentInChildren<T>(include_inactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool include_inactive) const {
    std::vector<T*> out;
    auto visit = [&](auto&& self, const GameObject& go) -> void {
        if (!include_inactive && !go.activeInHierarchy()) return;
        go.GetComponents(out);
        for (GameObject* child : go.ChildObjects())
            self(self, *child);
    };
    visit(visit, *this);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* go = this; go; go = go->ParentObject())
        if (T* c = go->GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace platform

// Every user of GameObject also needs its Transform.
#include "platform/kernel/Transform.h"
