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
    friend class Animator;
    /// What a frame needs of one animator, side by side with the others'. Most animators play a stretch
    /// of one state in which no transition can be taken, no event is due and no curve is driven; for
    /// that stretch the animator lends its play head here and the pass moves the time without touching
    /// the animator. Anything that changes the stretch (a parameter, the speed, the state, a jump) or
    /// reaching its end takes the play head back.
    struct Playhead {
        Animator* animator = nullptr;
        /// While lent: the state's normalized time and the seconds since the last transition.
        double time = 0.0;
        double sinceTransition = 0.0;
        /// The lent stretch ends before this normalized time.
        double horizon = 0.0;
        /// Normalized time per animator second.
        double rate = 0.0;
        float speed = 1.0f;
        bool unscaled = false;
        /// The animator is live (enabled, alive and active in the hierarchy).
        bool live = false;
        bool lent = false;
    };
    AnimatorSystem() = default;
    Playhead& PlayheadOf(long slot) { return mPlayheads[static_cast<size_t>(slot)]; }
    const Playhead& PlayheadOf(long slot) const { return mPlayheads[static_cast<size_t>(slot)]; }
    /// In the order they awoke; a removed one leaves an empty slot until the pass ends.
    std::vector<Playhead> mPlayheads;
    size_t mHoles = 0;
};

}  // namespace platform
