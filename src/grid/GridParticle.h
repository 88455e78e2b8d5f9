#pragma once

#include "platform/kernel/Component.h"

#include <string>

namespace Vantor {

/// A grid particle effect (the unlock burst, the pick-me hint, the merge hint under twins). It keeps its
/// state (whether it plays, since when, how densely it emits, whether it loops) and drives a platform
/// ParticleEmitter on its object (added at Awake when there is none): a ring burst for a one-shot effect,
/// a glow on the ground for a looping one, fuller as the emission rate rises. Showing and hiding it is its
/// object's active flag.
class GridParticle : public platform::ComponentT<GridParticle> {
public:
    /// The emitter's preset; empty picks "glow" for a looping effect and "ring" for a one-shot.
    std::string mPreset;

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
    /// The preset the emitter plays.
    std::string PresetName() const;

    void Awake() override;

    /// Particles per second.
    float emissionRate() const { return mEmissionRate; }
    void SetEmissionRate(float per_second);
    bool loop() const { return mLoop; }
    void SetLoop(bool loop);
    /// Seconds one burst lasts.
    float duration() const { return mDuration; }
    void SetDuration(float seconds) { mDuration = seconds; }

private:
    /// Gives the emitter the effect's preset, loop and density.
    void Configure();

    float mEmissionRate = 10.0f;
    float mDuration = 0.8f;
    bool mLoop = false;
    bool mPlaying = false;
    double mStartTime = 0.0;
    int mPlayCount = 0;
};

}  // namespace Vantor
