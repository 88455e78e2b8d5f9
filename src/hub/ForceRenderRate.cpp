/*
 * Paces the scene to a fixed frame rate and steps the physics by hand. Start, or OnEnable on a
 * return, runs Begin, which sets the due time to now and starts the Pacing coroutine; at each end
 * of frame that calls PaceFrame, which moves the due time on and waits for it. OnDisable stops the
 * coroutine and turns automatic physics on again.
 */
#include "hub/ForceRenderRate.h"

#include "platform/kernel/Log.h"
#include "platform/kernel/Time.h"
#include "platform/physics/Physics.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace Vantor {

ForceRenderRate::Clock ForceRenderRate::RealClock() {
    return {[] { return platform::Time::realtimeSinceStartup(); },
            [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }};
}

void ForceRenderRate::PaceFrame(double& current_frame_time, float rate, const Clock& clock) {
    if (rate <= 0) {
        platform::Log::Error("ForceRenderRate: a rate of {} frames per second cannot pace; no wait", rate);
        return;
    }
    current_frame_time += 1.0 / static_cast<double>(rate);
    const double ahead = current_frame_time - clock.now();
    // With 15.5 ms to go, this sleeps floor(5.5) = 5 ms and spins for the rest, since a sleep may
    // overrun.
    if (ahead > kSpinSeconds) {
        const double millis = std::floor((ahead - kSpinSeconds) * 1000.0);
        if (millis > 0) clock.sleep(millis / 1000.0);
    }
    while (clock.now() < current_frame_time) {
    }
}

void ForceRenderRate::Begin() {
    platform::Time::SetVSyncCount(0);
    platform::Time::SetTargetFrameRate(kUncappedFrameRate);
    // Starting from now drops the slots missed during a pause; otherwise the frames after it would
    // run unpaced until they caught up.
    mCurrentFrameTime = platform::Time::realtimeSinceStartup();
    platform::Physics::SetAutoSimulation(false);
    StartCoroutine(Pacing());
}

void ForceRenderRate::Start() {
    Begin();
}

void ForceRenderRate::OnEnable() {
    // Coming back after a pause paces again at once; the first start waits for Start, as on the phone.
    if (started()) Begin();
}

void ForceRenderRate::OnDisable() {
    StopAllCoroutines();
    platform::Physics::SetAutoSimulation(true);
}

void ForceRenderRate::FixedUpdate() {
    const float step = platform::Time::fixedDeltaTime();
    platform::Physics::Simulate(step);
    platform::Physics::Simulate(step);
}

platform::Routine ForceRenderRate::Pacing() {
    const Clock clock = RealClock();
    while (true) {
        co_await platform::WaitForEndOfFrame{};
        PaceFrame(mCurrentFrameTime, Rate, clock);
    }
}

}  // namespace Vantor
