#pragma once

#include "platform/kernel/Component.h"

namespace Vantor {

/// A grid particle effect (the unlock burst, the pick-me hint, the merge hint under twins). It keeps what
/// a renderer needs to draw it: whether it plays, since when, how densely it emits and whether it loops.
/// Showing and hiding it is its object's active flag.
class GridParticle : public platform::ComponentT<GridParticle> {
public:
    /// Starts (or restarts) the effect from its beginning.
    void Play();
    /// Stops emitting at once.
    void Stop();
    /// True from Play until Stop, or until one burst's duration has passed for an effect that does not loop.
    bool isPlaying() const;
    /// Seconds of game time since the last Play (0 before any).
    float playTime() const;
    /// Number of times Play was called.
    int playCount() const { return mPlayCount; }

    /// Particles per second.
    float emissionRate() const { return mEmissionRate; }
    void SetEmissionRate(float per_second) { mEmissionRate = per_second; }
    bool loop() const { return mLoop; }
    void SetLoop(bool loop) { mLoop = loop; }
    /// Seconds one burst lasts.
    float duration() const { return mDuration; }
    void SetDuration(float seconds) { mDuration = seconds; }

private:
    float mEmissionRate = 10.0f;
    float mDuration = 0.8f;
    bool mLoop = false;
    bool mPlaying = false;
    double mStartTime = 0.0;
    int mPlayCount = 0;
};

}  // namespace Vantor
