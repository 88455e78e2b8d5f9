/*
 * Drives a component through its lifecycle with flags that make each step safe to ask for
 * repeatedly. SetEnabled and the Run methods call the virtual callbacks only on a real change of
 * state, and RunEnable also hands the component to the engine's start and phase lists. Coroutines
 * are passed to the scheduler with this component as owner, and DestroyNow undoes it all in a
 * fixed order.
 */
#include "platform/kernel/Component.h"

#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/RoutineScheduler.h"
#include "platform/kernel/Time.h"
#include "platform/kernel/Transform.h"

namespace platform {

Component::Component(const Component& other) : Object(other), mEnabled(other.mEnabled) {}

Component::~Component() = default;

const std::string& Component::tag() const {
    return mOwner->tag();
}
bool Component::CompareTag(const std::string& tag) const {
    return mOwner->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    if (mEnabled == enabled) return;
    mEnabled = enabled;
    // On an inactive object only the flag changes; RunEnable reads it when called later.
    if (!mOwner || !mOwner->activeInHierarchy()) return;
    if (enabled) {
        RunAwake();
        RunEnable();
    } else {
        RunDisable();
    }
}

void Component::RunAwake() {
    if (mAwoken || !IsAlive()) return;
    // Set before the callback, so an Awake that leads back here does not run twice.
    mAwoken = true;
    Awake();
}

void Component::RunEnable() {
    if (mLive || !mEnabled || !IsAlive() || !mOwner->activeInHierarchy()) return;
    mLive = true;
    // ReadyToStart needs a later frame than this one, which keeps Start off the frame of enabling.
    mEnabledFrame = Time::frameCount();
    if (!mStarted) Engine::ListStart(*mOwner);
    if (mListing == Listing::None && mPhases) Engine::ListComponent(*this);
    OnEnable();
}

void Component::RunDisable() {
    if (!mLive) return;
    mLive = false;
    OnDisable();
}

RoutineId Component::StartCoroutine(Routine routine) {
    if (!mOwner || !mOwner->activeInHierarchy() || !IsAlive()) {
        Log::Warning("StartCoroutine on '{}': the object is inactive or destroyed; the routine does not run",
                     mOwner ? mOwner->name() : std::string("?"));
        return 0;
    }
    return RoutineScheduler::Get().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    RoutineScheduler::Get().Stop(id);
}
void Component::StopAllCoroutines() {
    RoutineScheduler::Get().StopAll(*this);
}

namespace {
Routine DelayedCall(std::function<void()> action, float delay) {
    co_await WaitForSeconds{delay};
    if (action) action();
}
}  // namespace

RoutineId Component::Invoke(std::function<void()> action, float delay_seconds) {
    return StartCoroutine(DelayedCall(std::move(action), delay_seconds));
}

void Component::DestroyNow() {
    if (mDestroyed) return;
    // The transform may only go once its owner is no longer alive.
    if (mOwner && &mOwner->transform() == this && mOwner->IsAlive()) {
        Log::Error("a Transform cannot be destroyed on its own (object '{}')", mOwner->name());
        return;
    }
    // Runs before mDestroyed is set, so OnDisable still finds the component undestroyed.
    RunDisable();
    RoutineScheduler::Get().StopAll(*this);
    mDestroyed = true;
    if (mListing != Listing::None) Engine::UnlistComponent(*this);
    // A component that never had Awake gets no OnDestroy either.
    if (mAwoken) OnDestroy();
    Unregister();
    if (mOwner) mOwner->mDeadComponents = true;
    Engine::NoteDestroyed();
}

}  // namespace platform
