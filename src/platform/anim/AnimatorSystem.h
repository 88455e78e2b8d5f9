#pragma once

#include "platform/kernel/FrameSystem.h"
#include "platform/kernel/Ref.h"

#include <vector>

namespace platform {

class Animator;

/// Steps every active and enabled animator once per frame, after the tweens. Joins the engine the first
/// time an animator awakes.
class AnimatorSystem : public FrameSystem {
public:
    static AnimatorSystem& Get();
    void Add(Animator& animator);

    void PostUpdate() override;
    void OnEngineReset() override { mAnimators.clear(); }
    int Order() const override { return 200; }

private:
    AnimatorSystem() = default;
    std::vector<Ref<Animator>> mAnimators;
};

}  // namespace platform
