#pragma once

#include "platform/kernel/Contact.h"
#include "platform/kernel/Object.h"
#include "platform/kernel/Routine.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

class GameObject;
class Transform;

/// Base of every behaviour attached to a game object. Callbacks follow the phone engine's order:
/// Awake and OnEnable when the object becomes active (Awake once), Start once just before the first
/// Update (on the frame after it was enabled at the earliest), then Update / FixedUpdate / LateUpdate
/// every frame while active and enabled, OnDisable when deactivated, OnDestroy once when destroyed.
class Component : public Object {
public:
    Component() = default;
    /// Copies the enabled flag only; ownership and lifecycle state belong to the new instance.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject& gameObject() const { return *mOwner; }
    Transform& transform() const;
    /// Tag and layer of the owning object.
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    bool enabled() const { return mEnabled; }
    /// Enabling runs OnEnable (and Awake first if needed) when the object is active; disabling runs
    /// OnDisable.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    /// Deep copy used by Instantiate; ComponentT implements it.
    virtual std::unique_ptr<Component> Clone() const = 0;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Contact&) {}
    virtual void OnCollisionExit(const Contact&) {}
    virtual void OnTriggerEnter(const Contact&) {}
    virtual void OnTriggerExit(const Contact&) {}

    /// Runs `routine` now up to its first wait; it then lives until it finishes, is stopped, or this
    /// component's object is destroyed or deactivated. Returns an id for StopCoroutine (0 if it ended at
    /// once).
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();
    /// Calls `action` after `delay_seconds` of game time (a routine owned by this component).
    RoutineId Invoke(std::function<void()> action, float delay_seconds);

    template <class T>
    T* GetComponent() const;

    // Lifecycle state, for the engine and for tests.
    bool awoken() const { return mAwoken; }
    bool started() const { return mStarted; }
    /// OnEnable has run and OnDisable has not since.
    bool live() const { return mLive; }

protected:
    void DestroyNow() override;

private:
    friend class GameObject;
    friend class Engine;
    void RunAwake();
    void RunEnable();
    void RunDisable();
    bool ReadyToStart(int frame) const { return mLive && !mStarted && mEnabledFrame < frame; }

    GameObject* mOwner = nullptr;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mStarted = false;
    bool mLive = false;
    int mEnabledFrame = 0;
};

/// Gives a component its Clone by copy construction: `class Foo : public ComponentT<Foo> {...}`.
/// A deeper hierarchy passes its base: `class Bar : public ComponentT<Bar, Foo>`.
template <class Derived, class Base = Component>
class ComponentT : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace platform

#include "platform/kernel/GameObject.h"

namespace platform {
template <class T>
T* Component::GetComponent() const {
    return mOwner ? mOwner->GetComponent<T>() : nullptr;
}
}  // namespace platform
