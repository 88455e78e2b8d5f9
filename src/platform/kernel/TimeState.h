#pragma once

namespace platform {

/// The clock's raw values; written by the engine only.
struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    float timeScale = 1.0f;
    int frameCount = 0;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0.0;
    double accumulator = 0.0;
    int targetFrameRate = -1;
    int vSyncCount = 1;
    bool inFixedStep = false;

    static TimeState& Get();
};

}  // namespace platform
