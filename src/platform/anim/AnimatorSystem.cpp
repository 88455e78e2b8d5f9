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
    mAnimators.emplace_back(&animator);
}

void AnimatorSystem::PostUpdate() {
    // Animators that awake during the pass (a handler instantiating something) wait for the next frame.
    const size_t count = mAnimators.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* animator = mAnimators[i].get();
        if (!animator || !animator->isActiveAndEnabled()) continue;
        animator->Step(animator->unscaledTime() ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
    std::erase_if(mAnimators, [](const Ref<Animator>& a) { return !a; });
}

}  // namespace platform
