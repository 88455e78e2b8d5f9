/*
 * Tracks whether a grid effect is playing and since when, and passes that on to the
 * ParticleEmitter beside it. The fields are the source of truth: without an emitter the setters
 * still record their values, and Configure applies them once Awake has made sure one exists.
 */
#include "grid/GridParticle.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/Mathf.h"
#include "platform/kernel/Time.h"
#include "platform/render/ParticleEmitter.h"

namespace Vantor {

void GridParticle::Play() {
    mPlaying = true;
    mStartTime = platform::Time::time();
    ++mPlayCount;
    if (platform::ParticleEmitter* emitter = GetComponent<platform::ParticleEmitter>()) emitter->Play();
}

void GridParticle::Stop() {
    mPlaying = false;
    if (platform::ParticleEmitter* emitter = GetComponent<platform::ParticleEmitter>()) emitter->Stop();
}

void GridParticle::SetEmissionRate(float per_second) {
    mEmissionRate = per_second;
    Configure();
}

void GridParticle::SetLoop(bool loop) {
    mLoop = loop;
    Configure();
}

std::string GridParticle::PresetName() const {
    if (!mPreset.empty()) return mPreset;
    return mLoop ? "glow" : "ring";
}

// Pushes the settings again as a whole, since the loop flag can also change the preset. The size
// scale is 1.0 at 10 a second (0.75 + 10 / 40) and stops growing at 30.
void GridParticle::Configure() {
    platform::ParticleEmitter* emitter = GetComponent<platform::ParticleEmitter>();
    if (!emitter) return;
    emitter->SetPreset(PresetName());
    emitter->SetLoop(mLoop);
    // The default 10 a second draws at the preset's size; a livelier hint draws larger.
    emitter->SetSizeScale(platform::Mathf::Clamp(0.75f + mEmissionRate / 40.0f, 0.75f, 1.5f));
}

void GridParticle::Awake() {
    platform::GameObject& go = gameObject();
    if (!go.GetComponent<platform::ParticleEmitter>()) go.AddComponent<platform::ParticleEmitter>();
    Configure();
}

bool GridParticle::isPlaying() const {
    // A finished burst leaves mPlaying set; only the elapsed time ends it.
    return mPlaying && (mLoop || playTime() < mDuration);
}

float GridParticle::playTime() const {
    return mPlayCount == 0 ? 0.0f : static_cast<float>(platform::Time::time() - mStartTime);
}

}  // namespace Vantor
