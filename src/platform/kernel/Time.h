#pragma once

namespace platform {

/// The frame clock. Values are updated by the engine at the start of every frame; inside
/// FixedUpdate and physics callbacks deltaTime() is the fixed step.
class Time {
public:
    /// Seconds of game time this frame (scaled), or the fixed step inside a fixed step.
    static float deltaTime();
    static float unscaledDeltaTime();
    /// Game time since start, seconds (advances by deltaTime, so it stops at timeScale 0).
    static double time();
    static double unscaledTime();
    /// Wall-clock seconds since the process started (headless: real time too).
    static double realtimeSinceStartup();
    static float timeScale();
    /// Negative values are clamped to 0.
    static void SetTimeScale(float scale);
    static int frameCount();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    /// Game time at the current fixed step.
    static double fixedTime();
    /// Frames per second the windowed loop aims at (-1 = as fast as possible); the headless loop ignores it.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int vSyncCount();
    static void SetVSyncCount(int count);
    /// True while the engine runs FixedUpdate / physics.
    static bool inFixedTimeStep();
};

}  // namespace platform
