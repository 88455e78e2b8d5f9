/*
 * Turns requests for particles into moving ones in two stages. Play and Emit count what is asked
 * for and, if the global switch is on and the emitter is active, queue it with the position of
 * that moment. Simulate then drains the queue, adds the steady rate of a running pass, moves and
 * ages the particles and drops the expired. The preset is stored as a name and looked up on use,
 * so SetPreset also affects a running pass.
 */
#include "platform/render/ParticleEmitter.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Mathf.h"
#include "platform/kernel/Time.h"
#include "platform/kernel/Transform.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

bool gSimulation = false;

// The preset table must keep its "sparks" entry: the pointer is found once and dereferenced on
// each fallback.
const ParticlePreset& Fallback() {
    static const ParticlePreset* sparks = ParticlePresets::Find("sparks");
    return *sparks;
}

}  // namespace

// mSeed stays 0, so a copy seeds its own stream from its own handle, and mEnabledIndex starts at
// -1 again.
ParticleEmitter::ParticleEmitter(const ParticleEmitter& other)
    : ComponentT(other),
      mPreset(other.mPreset),
      mColor(other.mColor),
      mSizeScale(other.mSizeScale),
      mLoop(other.mLoop),
      mPlayOnEnable(other.mPlayOnEnable) {}

ParticleEmitter::~ParticleEmitter() {
    EnabledList<ParticleEmitter>::Remove(this, mEnabledIndex);
}

bool ParticleEmitter::SetPreset(const std::string& name) {
    if (!ParticlePresets::Find(name)) {
        Log::Error("ParticleEmitter on '{}': no preset '{}'; kept '{}'", gameObject().name(), name, mPreset);
        return false;
    }
    mPreset = name;
    return true;
}

const ParticlePreset& ParticleEmitter::presetData() const {
    const ParticlePreset* p = ParticlePresets::Find(mPreset);
    return p ? *p : Fallback();
}

bool ParticleEmitter::loop() const {
    return mLoop < 0 ? presetData().loop : mLoop == 1;
}

void ParticleEmitter::SetLoop(bool loop) {
    mLoop = loop ? 1 : 0;
}

void ParticleEmitter::Play() {
    mPlaying = true;
    mPlayStart = Time::time();
    mRateCarry = 0.0f;
    ++mPlays;
    mLastPosition = transform().position();
    Request(presetData().burst);
}

void ParticleEmitter::Stop(bool clear) {
    mPlaying = false;
    // Queued spawns go even without `clear`, so a burst stopped before the next Simulate is
    // counted but never appears.
    mPending.clear();
    if (clear) mParticles.clear();
}

void ParticleEmitter::Emit(int count) {
    if (count < 1) return;
    mLastEmit = count;
    mLastPosition = transform().position();
    Request(count);
}

void ParticleEmitter::Request(int count) {
    if (count < 1) return;
    // Counted ahead of the test below, so totals are the same with the simulation off.
    mEmitted += count;
    // Only a live emitter is simulated; queueing for a dormant one would pile up.
    if (gSimulation && isActiveAndEnabled()) mPending.push_back({count, transform().position()});
}

bool ParticleEmitter::isPlaying() const {
    if (!mPlaying) return false;
    // Without looping a pass ends by time alone; mPlaying itself stays true until Stop.
    return loop() || Time::time() - mPlayStart < presetData().duration;
}

float ParticleEmitter::Random01() {
    // Its own small stream, so drawing effects never moves the game's random numbers; seeded from the
    // object's registry slot, so the same run makes the same sparks.
    if (mSeed == 0) mSeed = 0x9e3779b9u ^ (handle().index * 2654435761u) ^ 1u;
    // Xorshift: a zero state would stay zero and a nonzero one never reaches it, so 0 can mean
    // unseeded.
    mSeed ^= mSeed << 13;
    mSeed ^= mSeed >> 17;
    mSeed ^= mSeed << 5;
    // 24 bits fit a float exactly, so the result lies in [0, 1): at most 16777215 / 16777216.
    return static_cast<float>(mSeed >> 8) / static_cast<float>(1u << 24);
}

void ParticleEmitter::SpawnOne(const ParticlePreset& p, const Vector3& at) {
    // New particles go to the back, so the front one is the oldest.
    if (static_cast<int>(mParticles.size()) >= p.maxParticles) mParticles.erase(mParticles.begin());
    auto range = [this](float a, float b) { return a + (b - a) * Random01(); };
    Vector3 dir;
    switch (p.shape) {
        case ParticleShape::Sphere: {
            // A uniform height on the sphere gives uniform directions; z = 0.6 leaves r = 0.8 for
            // the horizontal part.
            const float z = range(-1, 1), a = range(0, 2 * Mathf::PI), r = std::sqrt(1 - z * z);
            dir = {r * std::cos(a), z, r * std::sin(a)};
            break;
        }
        case ParticleShape::Cone: {
            const float tilt = range(0, p.spread) * Mathf::Deg2Rad, a = range(0, 2 * Mathf::PI);
            dir = {std::sin(tilt) * std::cos(a), std::cos(tilt), std::sin(tilt) * std::sin(a)};
            break;
        }
        case ParticleShape::Ring: {
            const float a = range(0, 2 * Mathf::PI);
            dir = {std::cos(a), 0.1f, std::sin(a)};
            break;
        }
    }
    Particle q;
    q.position = at + dir * (p.radius * Random01());
    q.velocity = dir * range(p.speedMin, p.speedMax);
    q.life = std::max(0.01f, range(p.lifeMin, p.lifeMax));
    q.rotation = range(0, 360);
    q.spin = range(-p.spin, p.spin);
    const Color base = p.colors.empty()
                           ? Color::white()
                           : p.colors[static_cast<size_t>(Random01() * p.colors.size()) % p.colors.size()];
    q.color = {base.r * mColor.r, base.g * mColor.g, base.b * mColor.b, base.a * mColor.a};
    mParticles.push_back(q);
}

void ParticleEmitter::Simulate(float dt) {
    const ParticlePreset& p = presetData();
    for (const Spawn& s : mPending)
        for (int i = 0; i < s.count; ++i)
            SpawnOne(p, s.position);
    mPending.clear();
    if (isPlaying() && p.rate > 0.0f) {
        // The fraction is carried between frames: rate 30 at dt 0.016 adds 0.48, so the third
        // frame reaches 1.44, spawns one and keeps 0.44.
        mRateCarry += p.rate * dt;
        const Vector3 at = transform().position();
        while (mRateCarry >= 1.0f) {
            mRateCarry -= 1.0f;
            SpawnOne(p, at);
        }
    }
    // Clamped because a long step would otherwise reverse the motion: drag 3 with dt 0.5 gives
    // -0.5.
    const float keep = std::max(0.0f, 1.0f - p.drag * dt);
    for (Particle& q : mParticles) {
        q.age += dt;
        q.velocity = (q.velocity + p.gravity * dt) * keep;
        q.position += q.velocity * dt;
        q.rotation += q.spin * dt;
    }
    std::erase_if(mParticles, [](const Particle& q) { return q.age >= q.life; });
}

void ParticleEmitter::SetSimulation(bool on) {
    gSimulation = on;
}

bool ParticleEmitter::simulation() {
    return gSimulation;
}

void ParticleEmitter::OnEnable() {
    EnabledList<ParticleEmitter>::Add(this, mEnabledIndex);
    if (mPlayOnEnable) Play();
}

void ParticleEmitter::OnDisable() {
    EnabledList<ParticleEmitter>::Remove(this, mEnabledIndex);
    Stop(true);
}

}  // namespace platform
