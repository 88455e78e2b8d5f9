#pragma once

#include "platform/kernel/FrameSystem.h"

#include <cstddef>
#include <vector>

namespace platform {

class Animator;

/// Steps every active and enabled animator once per frame, after the tweens. Joins the engine the first
/// time an animator awakes.
class AnimatorSystem : public FrameSystem {
public:
    static AnimatorSystem& Get();
    /// Joins `animator` (once it has awoken); it is stepped from the next pass on, until Remove.
    void Add(Animator& animator);
    /// Drops `animator` (being destroyed); safe during the pass.
    void Remove(Animator& animator);

    void PostUpdate() override;
    void OnEngineReset() override;
    int Order() const override { return 200; }

private:
    AnimatorSystem() = default;
    /// In the order they awoke; a removed one leaves a null slot until the pass ends.
    std::vector<Animator*> mAnimators;
    size_t mHoles = 0;
};

}  // namespace platform
