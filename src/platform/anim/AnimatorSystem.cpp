#include "platform/anim/AnimatorSystem.h"

#include "platform/anim/Animator.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/Time.h"

namespace platform {

AnimatorSystem& AnimatorSystem::Get() {
    static AnimatorSystem system;
    static const bool joined = (Engine::AddSystem(&system), true);
    (void)joined;
    return system;
}

void AnimatorSystem::Add(Animator& animator) {
    if (animator.mSystemSlot >= 0) return;
    animator.mSystemSlot = static_cast<long>(mAnimators.size());
    mAnimators.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
    const long slot = animator.mSystemSlot;
    animator.mSystemSlot = -1;
    if (slot < 0 || static_cast<size_t>(slot) >= mAnimators.size() ||
        mAnimators[static_cast<size_t>(slot)] != &animator)
        return;
    mAnimators[static_cast<size_t>(slot)] = nullptr;
    ++mHoles;
}

namespace {
constexpr size_t kLookAhead = 4;
}  // namespace

void AnimatorSystem::PostUpdate() {
    // Animators that awake during the pass (a handler instantiating something) wait for the next frame.
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    const size_t count = mAnimators.size();
    for (size_t i = 0; i < count; ++i) {
        // Animators lie scattered on the heap and a step is short: start loading the flags and playing
        // state of one a few places ahead, so that its step does not wait for memory.
        if (i + kLookAhead < count) {
            if (const char* ahead = reinterpret_cast<const char*>(mAnimators[i + kLookAhead])) {
                __builtin_prefetch(ahead + 64);
                __builtin_prefetch(ahead + 128);
            }
        }
        Animator* animator = mAnimators[i];
        // Live: enabled, alive and active in the hierarchy, read from the animator alone.
        if (!animator || !animator->live() || !animator->enabled()) continue;
        animator->Step(animator->unscaledTime() ? unscaled : scaled);
    }
    if (mHoles == 0) return;
    mHoles = 0;
    size_t kept = 0;
    for (Animator* animator : mAnimators) {
        if (!animator) continue;
        animator->mSystemSlot = static_cast<long>(kept);
        mAnimators[kept++] = animator;
    }
    mAnimators.resize(kept);
}

void AnimatorSystem::OnEngineReset() {
    for (Animator* animator : mAnimators)
        if (animator) animator->mSystemSlot = -1;
    mAnimators.clear();
    mHoles = 0;
}

}  // namespace platform
