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
    animator.mSystemSlot = static_cast<long>(mPlayheads.size());
    Playhead p;
    p.animator = &animator;
    p.live = animator.live();
    mPlayheads.push_back(p);
}

void AnimatorSystem::Remove(Animator& animator) {
    const long slot = animator.mSystemSlot;
    if (slot < 0 || static_cast<size_t>(slot) >= mPlayheads.size() ||
        PlayheadOf(slot).animator != &animator) {
        animator.mSystemSlot = -1;
        return;
    }
    animator.Reclaim();
    animator.mSystemSlot = -1;
    PlayheadOf(slot) = Playhead{};
    ++mHoles;
}

namespace {
constexpr size_t kLookAhead = 4;
}  // namespace

void AnimatorSystem::PostUpdate() {
    // Animators that awake during the pass (a handler instantiating something) wait for the next frame.
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    const size_t count = mPlayheads.size();
    for (size_t i = 0; i < count; ++i) {
        // Animators lie scattered on the heap: start loading one a few places ahead that will need a step.
        if (i + kLookAhead < count) {
            const Playhead& ahead = mPlayheads[i + kLookAhead];
            if (ahead.animator && ahead.live && !ahead.lent) {
                __builtin_prefetch(reinterpret_cast<const char*>(ahead.animator) + 64);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead.animator) + 128);
            }
        }
        Playhead& p = mPlayheads[i];
        if (!p.animator || !p.live) continue;
        if (p.lent) {
            // The same sums as the animator's own step, so that lending changes no result.
            const double seconds = Animator::PlayedSeconds(p.unscaled ? unscaled : scaled, p.speed);
            const double to = p.time + seconds * p.rate;
            if (to + Animator::kEps < p.horizon) {
                p.time = to;
                p.sinceTransition += seconds;
                continue;
            }
        }
        Animator* animator = p.animator;
        animator->Step(animator->unscaledTime() ? unscaled : scaled);
        // The step may have destroyed the animator or made the list grow.
        if (mPlayheads[i].animator == animator) animator->Lend();
    }
    if (mHoles == 0) return;
    mHoles = 0;
    size_t kept = 0;
    for (const Playhead& p : mPlayheads) {
        if (!p.animator) continue;
        p.animator->mSystemSlot = static_cast<long>(kept);
        mPlayheads[kept++] = p;
    }
    mPlayheads.resize(kept);
}

void AnimatorSystem::OnEngineReset() {
    for (const Playhead& p : mPlayheads) {
        if (!p.animator) continue;
        p.animator->Reclaim();
        p.animator->mSystemSlot = -1;
    }
    mPlayheads.clear();
    mHoles = 0;
}

}  // namespace platform
