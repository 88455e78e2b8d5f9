#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/kernel/Component.h"

namespace platform {

/// Where a source is in its clip.
enum class AudioSourceState { Stopped, Playing, Paused };

/// Plays one clip at a time: play, stop, pause and resume, loop and volume. Its state is the engine's own
/// clock of the clip, advanced once per frame by the real frame time, so it reads the same with or without
/// a sound card; the mixer follows it. Disabling the source or hiding its object stops it.
class AudioSource : public ComponentT<AudioSource> {
public:
    AudioSource() = default;
    /// Copies the settings (clip, loop, volume); the copy is stopped.
    AudioSource(const AudioSource& other);

    const AudioClipPtr& clip() const { return mClip; }
    /// Changing the clip stops the source.
    void SetClip(AudioClipPtr clip);
    bool loop() const { return mLoop; }
    void SetLoop(bool loop) { mLoop = loop; }
    /// 0..1; values outside are clamped.
    float volume() const { return mVolume; }
    void SetVolume(float volume);

    /// Plays the clip from its start. Does nothing without a clip, and (with a warning) on a disabled source
    /// or an inactive object.
    void Play();
    /// Back to the start, silent.
    void Stop();
    /// Holds a playing source where it is; nothing otherwise.
    void Pause();
    /// Resumes a paused source; nothing otherwise.
    void UnPause();

    /// Playing and not paused.
    bool isPlaying() const { return mState == AudioSourceState::Playing; }
    AudioSourceState state() const { return mState; }
    /// Seconds into the clip.
    float time() const { return mTime; }

    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    friend class AudioSystem;
    /// Moves the clock on by `seconds` of real time; ends or wraps at the clip's end.
    void Advance(float seconds);
    void ReleaseChannel();

    AudioClipPtr mClip;
    bool mLoop = false;
    float mVolume = 1.0f;

    AudioSourceState mState = AudioSourceState::Stopped;
    float mTime = 0.0f;
    int mChannel = -1;
    bool mTracked = false;
};

}  // namespace platform
