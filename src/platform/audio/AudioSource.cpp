/*
 * Runs a playback clock for one clip and passes each change of state on to a mixer channel lent by
 * AudioSystem. Play() hands the source to AudioSystem::Begin, which supplies the channel, and
 * AudioSystem then calls Advance() each frame until the source stops. The clock alone decides when
 * a clip ends, so a source without a channel still runs its full length.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"

#include <algorithm>
#include <cmath>

namespace platform {

// State, time, channel and tracking flag keep their defaults, so two sources never share a mixer
// channel.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentT(other), mClip(other.mClip), mLoop(other.mLoop), mVolume(other.mVolume) {}

void AudioSource::SetClip(AudioClipPtr clip) {
    Stop();
    mClip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    mVolume = std::clamp(volume, 0.0f, 1.0f);
    AudioSystem::Get().device().SetVolume(mChannel, mVolume);
}

void AudioSource::Play() {
    if (!mClip) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource.Play on '{}': the source is disabled or its object inactive",
                     gameObject().name());
        return;
    }
    Stop();
    mState = AudioSourceState::Playing;
    AudioSystem::Get().Begin(*this);
}

void AudioSource::Stop() {
    if (mState == AudioSourceState::Stopped) return;
    ReleaseChannel();
    mState = AudioSourceState::Stopped;
    mTime = 0.0f;
}

void AudioSource::Pause() {
    if (mState != AudioSourceState::Playing) return;
    mState = AudioSourceState::Paused;
    AudioSystem::Get().device().Pause(mChannel);
}

void AudioSource::UnPause() {
    if (mState != AudioSourceState::Paused) return;
    mState = AudioSourceState::Playing;
    AudioSystem::Get().device().Resume(mChannel);
}

void AudioSource::Advance(float seconds) {
    if (mState != AudioSourceState::Playing) return;
    const float length = mClip ? mClip->length() : 0.0f;
    mTime += seconds;
    if (mTime < length) return;
    // A clip of zero length ends here even when looping, as fmod by zero would make the time NaN.
    // Stop() also halts a channel that was started as a loop when looping has since been switched
    // off.
    if (!mLoop || length <= 0.0f) {
        Stop();
        return;
    }
    // Keeps the overshoot: with a 2 s clip, a time of 2.05 s becomes 0.05 s.
    mTime = std::fmod(mTime, length);
    // Looping switched on after the start: the mixer played the clip once and let it go.
    MixerDevice& device = AudioSystem::Get().device();
    if (mChannel >= 0 && !device.Playing(mChannel)) device.Play(mChannel, mClip, true, mVolume);
}

void AudioSource::ReleaseChannel() {
    // -1 means no channel, either because none was given or because AudioSystem::Close took it
    // back.
    if (mChannel < 0) return;
    AudioSystem::Get().ReleaseChannel(mChannel);
    mChannel = -1;
}

}  // namespace platform
