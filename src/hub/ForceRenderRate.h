#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Routine.h"

#include <functional>

namespace Vantor {

/// Holds its scene at a steady `Rate` frames per second with the physics stepped by hand: at its first frame
/// it lifts the platform's frame cap and turns automatic physics off; every fixed step then advances the
/// physics twice, and at the end of every frame it waits (sleep, then spin on the real-time clock) until the
/// next frame is due. Due times are 1/`Rate` apart from the start, so a frame that overran its slot is
/// released at once and the slots are not moved. Leaving (disabled or deactivated) gives physics back to the
/// engine.
class ForceRenderRate : public platform::ComponentT<ForceRenderRate> {
public:
    /// The clock the pacing reads and the sleep it uses (seconds); real ones unless a test hands others.
    struct Clock {
        std::function<double()> now;
        std::function<void(double)> sleep;
    };
    /// Frame cap asked of the platform while pacing (none in effect).
    static constexpr int kUncappedFrameRate = 9999;
    /// The pacer sleeps until this long before a due time and spins for the rest.
    static constexpr double kSpinSeconds = 0.01;

    ForceRenderRate() = default;
    /// Copies the rate; the copy paces on its own.
    ForceRenderRate(const ForceRenderRate& other) : ComponentT(other), Rate(other.Rate) {}

    /// Frames per second.
    float Rate = 50;

    /// One frame's wait: advances `current_frame_time` by 1 / `rate`, sleeps whole milliseconds until
    /// kSpinSeconds before it when it is further away, then spins until `clock.now()` reaches it.
    static void PaceFrame(double& current_frame_time, float rate, const Clock& clock);
    /// The wall clock and thread sleep.
    static Clock RealClock();

    /// The time the current frame is due, seconds since start-up.
    double currentFrameTime() const { return mCurrentFrameTime; }

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    void Begin();
    platform::Routine Pacing();

    double mCurrentFrameTime = 0;
};

}  // namespace Vantor
