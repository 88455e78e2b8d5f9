/*
 * Serves clock queries from the single shared TimeState and lets callers change its settings;
 * nothing here advances the clock. While a fixed step runs, deltaTime() and time() switch to their
 * fixed counterparts, but the unscaled values do not.
 */
#include "platform/kernel/Time.h"

#include "platform/kernel/TimeState.h"

#include <chrono>

namespace platform {
namespace {
// Set during static initialization. The steady clock is unaffected by changes to the system's date
// and time.
const auto kProcessStart = std::chrono::steady_clock::now();
}

TimeState& TimeState::Get() {
    static TimeState state;
    return state;
}

float Time::deltaTime() {
    const TimeState& s = TimeState::Get();
    return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() {
    return TimeState::Get().unscaledDeltaTime;
}
double Time::time() {
    const TimeState& s = TimeState::Get();
    return s.inFixedStep ? s.fixedTime : s.time;
}
double Time::unscaledTime() {
    return TimeState::Get().unscaledTime;
}
// Reads the clock on each call, so it moves on within a frame, unlike the stored values.
double Time::realtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
}
float Time::timeScale() {
    return TimeState::Get().timeScale;
}
void Time::SetTimeScale(float scale) {
    TimeState::Get().timeScale = scale < 0.0f ? 0.0f : scale;
}
int Time::frameCount() {
    return TimeState::Get().frameCount;
}
float Time::fixedDeltaTime() {
    return TimeState::Get().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float step) {
    // Zero, negative and NaN steps are ignored and the previous step stays.
    if (step > 0.0f) TimeState::Get().fixedDeltaTime = step;
}
double Time::fixedTime() {
    return TimeState::Get().fixedTime;
}
int Time::targetFrameRate() {
    return TimeState::Get().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    TimeState::Get().targetFrameRate = fps;
}
int Time::vSyncCount() {
    return TimeState::Get().vSyncCount;
}
void Time::SetVSyncCount(int count) {
    TimeState::Get().vSyncCount = count;
}
bool Time::inFixedTimeStep() {
    return TimeState::Get().inFixedStep;
}

}  // namespace platform
