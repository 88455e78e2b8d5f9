#pragma once

#include "platform/kernel/Contact.h"
#include "platform/kernel/Object.h"
#include "platform/kernel/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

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

    /// The per-frame callbacks, as bits: the frame only visits components whose type overrides them.
    enum Phase : uint8_t { kUpdatePhase = 1, kFixedUpdatePhase = 2, kLateUpdatePhase = 4, kAllPhases = 7 };
    /// Which per-frame callbacks this type overrides; every one unless ComponentT can tell.
    virtual uint8_t Phases() const { return kAllPhases; }
    /// The phases `T` overrides, found at compile time. A callback that cannot be named from here (hidden,
    /// overloaded) counts as overridden.
    template <class T>
    static constexpr uint8_t PhasesOf() {
        uint8_t phases = 0;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; })
            phases |= kUpdatePhase;
        if constexpr (!requires {
                          requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
                      })
            phases |= kFixedUpdatePhase;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; })
            phases |= kLateUpdatePhase;
        return phases;
    }
    /// Phases() for a Clone-giving template like ComponentT: PhasesOf<Derived>, unless `self` is of a further
    /// subclass, which may override anything.
    template <class Derived>
    static uint8_t PhasesFor(const Component& self) {
        return typeid(self) == typeid(Derived) ? PhasesOf<Derived>() : static_cast<uint8_t>(kAllPhases);
    }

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
    friend struct EngineAccess;
    void RunAwake();
    void RunEnable();
    void RunDisable();
    bool ReadyToStart(int frame) const { return mLive && !mStarted && mEnabledFrame < frame; }
    /// Due its per-frame callbacks: started and live (live implies enabled, alive and active in the
    /// hierarchy, which are checked as well as a guard that costs no extra look at the owner).
    bool Running() const { return mLive && mStarted && mEnabled && !mDestroyed; }

    GameObject* mOwner = nullptr;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mStarted = false;
    bool mLive = false;
    uint8_t mPhases = kAllPhases;  // Phases(), kept when attached
    /// Where the engine's phase lists stand with it: from the first OnEnable until destroyed it waits to
    /// join them, then is in them.
    enum class Listing : uint8_t { None, Pending, Listed };
    Listing mListing = Listing::None;
    int mEnabledFrame = 0;
    /// Place in the frame's order: the owner's creation sequence, then the order of attaching.
    uint64_t mOrderObject = 0;
    uint64_t mOrderSerial = 0;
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
    uint8_t Phases() const override { return Component::PhasesFor<Derived>(*this); }
};

}  // namespace platform

#include "platform/kernel/GameObject.h"

namespace platform {
template <class T>
T* Component::GetComponent() const {
    return mOwner ? mOwner->GetComponent<T>() : nullptr;
}
// Inline: both are asked for every unit many times a frame.
inline Transform& Component::transform() const {
    return mOwner->transform();
}
inline bool Component::isActiveAndEnabled() const {
    return mEnabled && mOwner && mOwner->activeInHierarchy() && IsAlive();
}
}  // namespace platform
