#pragma once

#include "platform/kernel/Color.h"
#include "platform/kernel/Component.h"
#include "platform/kernel/Vector3.h"
#include "platform/render/EnabledList.h"
#include "platform/render/ParticlePreset.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// A particle effect at its object: a burst preset played, stopped or emitted by count (sparks on a hit,
/// a bomb's puff, coins for a kill, the ring when a team lands). It always keeps its state (playing, how
/// much was emitted); the particles themselves only exist where something draws them (the renderer turns
/// the simulation on), so headless runs spend nothing on them. Particles live in world space: an emitter
/// moved after emitting leaves them behind. Deactivating the object stops it and clears its particles.
class ParticleEmitter : public ComponentT<ParticleEmitter> {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0.0f;
        float life = 1.0f;
        float rotation = 0.0f;
        float spin = 0.0f;
        Color color;
    };

    ParticleEmitter() = default;
    /// Copies the settings, not the state or the particles.
    ParticleEmitter(const ParticleEmitter& other);
    ~ParticleEmitter() override;

    const std::string& preset() const { return mPreset; }
    /// Switches to a built-in preset; an unknown name is logged and leaves the preset unchanged (false).
    bool SetPreset(const std::string& name);
    const ParticlePreset& presetData() const;
    /// Multiplies the preset's colours.
    Color color() const { return mColor; }
    void SetColor(const Color& color) { mColor = color; }
    /// Multiplies the preset's particle sizes.
    float sizeScale() const { return mSizeScale; }
    void SetSizeScale(float scale) { mSizeScale = scale > 0.0f ? scale : 0.0f; }
    /// Whether a pass repeats; the preset's until set.
    bool loop() const;
    void SetLoop(bool loop);
    /// Plays when the object becomes active.
    bool playOnEnable() const { return mPlayOnEnable; }
    void SetPlayOnEnable(bool play) { mPlayOnEnable = play; }

    /// Starts a pass: the preset's burst now, then its rate for its duration (or until stopped when looping).
    void Play();
    /// Stops emitting; live particles fly on and fade, unless `clear` removes them at once.
    void Stop(bool clear = false);
    /// Emits `count` particles now at the object's position (counts below 1 do nothing).
    void Emit(int count);

    /// Emitting now: played and not stopped, and looping or still within the pass.
    bool isPlaying() const;
    /// Particles asked for by Play bursts and Emit calls since creation.
    int emittedCount() const { return mEmitted; }
    /// The count of the last Emit call (0 before any).
    int lastEmitCount() const { return mLastEmit; }
    int playCount() const { return mPlays; }
    /// Where the last Play or Emit happened (world).
    Vector3 lastEmitPosition() const { return mLastPosition; }

    /// Live particles (only while the simulation runs).
    const std::vector<Particle>& particles() const { return mParticles; }
    /// Advances the simulation by `dt` seconds: spawns what was asked for and the rate's share, moves and
    /// ages every particle, drops dead ones. The renderer calls it once a frame.
    void Simulate(float dt);

    /// Whether particles are simulated at all (on while a renderer runs).
    static void SetSimulation(bool on);
    static bool simulation();
    static const std::vector<ParticleEmitter*>& Enabled() { return EnabledList<ParticleEmitter>::Items(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class EnabledList<ParticleEmitter>;

    struct Spawn {
        int count;
        Vector3 position;
    };

    void Request(int count);
    void SpawnOne(const ParticlePreset& p, const Vector3& at);
    float Random01();

    std::string mPreset = "sparks";
    Color mColor = Color::white();
    float mSizeScale = 1.0f;
    int mLoop = -1;  // -1: the preset's
    bool mPlayOnEnable = false;

    bool mPlaying = false;
    double mPlayStart = 0.0;
    int mEmitted = 0;
    int mLastEmit = 0;
    int mPlays = 0;
    Vector3 mLastPosition;

    std::vector<Spawn> mPending;
    std::vector<Particle> mParticles;
    float mRateCarry = 0.0f;
    uint32_t mSeed = 0;
    int mEnabledIndex = -1;
};

}  // namespace platform
