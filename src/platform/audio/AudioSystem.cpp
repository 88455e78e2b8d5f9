/*
 * Keeps the list of started sources, moves their clocks once per frame and lends them mixer
 * channels from a free list. A source enters the list in Begin() and leaves it in PreUpdate() once
 * stopped or destroyed. A source that holds a channel is therefore in the list, which lets Close()
 * and SetMuted() reach every one. The clocks run whether or not the device is open.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioSource.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/Time.h"

#include <algorithm>

namespace platform {

AudioSystem& AudioSystem::Get() {
    static AudioSystem system;
    // The second static registers the system once, on the first call, after the object itself has
    // been built.
    static const bool joined = (Engine::AddSystem(&system), true);
    (void)joined;
    return system;
}

AudioSystem::~AudioSystem() {
    // Process exit: the engine no longer steps, so leave it be and just close the output.
    mDevice.Close();
}

void AudioSystem::SetOutput(AudioOutput output) {
    AudioSystem& s = Get();
    if (s.mOutput == output) return;
    s.mOutput = output;
    if (s.mDevice.isOpen()) Close();
}

AudioOutput AudioSystem::output() {
    return Get().mOutput;
}

bool AudioSystem::Open() {
    AudioSystem& s = Get();
    if (s.mDevice.isOpen()) return true;
    if (s.mOpenTried) return false;
    s.mOpenTried = true;
    if (!s.mDevice.Open(s.mOutput == AudioOutput::Dummy)) return false;
    s.mFreeChannels.clear();
    // Pushed from high to low because AcquireChannel() takes from the back, so channel 0 is handed
    // out first.
    for (int c = s.mDevice.channels() - 1; c >= 0; --c)
        s.mFreeChannels.push_back(c);
    return true;
}

void AudioSystem::Close() {
    AudioSystem& s = Get();
    // The channel numbers mean nothing once the device closes. Clearing them stops a source from
    // later halting or pausing a channel that another source got after a reopen.
    for (const Ref<AudioSource>& ref : s.mSources)
        if (AudioSource* source = ref.get()) source->mChannel = -1;
    s.mDevice.Close();
    s.mFreeChannels.clear();
    s.mOpenTried = false;
}

bool AudioSystem::IsOpen() {
    return Get().mDevice.isOpen();
}

std::string AudioSystem::DriverName() {
    return Get().mDevice.driver();
}

bool AudioSystem::FellBackToDummy() {
    return Get().mDevice.fellBack();
}

int AudioSystem::MixerChannels() {
    return Get().mDevice.channels();
}

int AudioSystem::ActiveSources() {
    int n = 0;
    for (const Ref<AudioSource>& ref : Get().mSources)
        if (AudioSource* source = ref.get(); source && source->state() != AudioSourceState::Stopped) ++n;
    return n;
}

void AudioSystem::SetMuted(bool muted) {
    AudioSystem& s = Get();
    if (s.mMuted == muted) return;
    s.mMuted = muted;
    if (!s.mDevice.isOpen()) return;
    for (const Ref<AudioSource>& ref : s.mSources) {
        AudioSource* source = ref.get();
        // Sources the game has paused are skipped, so lifting the mute does not resume them. The
        // source's own state is left alone, which keeps its clock running.
        if (!source || !source->isPlaying() || source->mChannel < 0) continue;
        if (muted)
            s.mDevice.Pause(source->mChannel);
        else
            s.mDevice.Resume(source->mChannel);
    }
}

bool AudioSystem::muted() {
    return Get().mMuted;
}

void AudioSystem::Begin(AudioSource& source) {
    // A source stopped and played again before the next PreUpdate() is still in the list; a second
    // entry would advance its clock twice per frame.
    if (!source.mTracked) {
        source.mTracked = true;
        mSources.emplace_back(&source);
    }
    // Tracking comes first, so with no output the source still keeps time, just without a channel.
    if (!Open()) return;
    source.mChannel = AcquireChannel();
    mDevice.Play(source.mChannel, source.mClip, source.mLoop, source.mVolume);
}

int AudioSystem::AcquireChannel() {
    if (mFreeChannels.empty()) {
        // Doubles the channels when none is free, and queues only the new ones: going from 8 to 16
        // adds 15 down to 8, and 8 is used next. If the device grants no more, the result is -1.
        const int had = mDevice.channels();
        mDevice.AllocateChannels(std::max(8, had * 2));
        for (int c = mDevice.channels() - 1; c >= had; --c)
            mFreeChannels.push_back(c);
        if (mFreeChannels.empty()) return -1;
    }
    const int channel = mFreeChannels.back();
    mFreeChannels.pop_back();
    return channel;
}

void AudioSystem::ReleaseChannel(int channel) {
    // With the device closed there is nothing to return; Open() rebuilds the free list from
    // scratch.
    if (channel < 0 || !mDevice.isOpen()) return;
    mDevice.Halt(channel);
    mFreeChannels.push_back(channel);
}

void AudioSystem::PreUpdate() {
    const float dt = Time::unscaledDeltaTime();
    // Advance() may stop a source and so change the free list, but it does not touch this list, so
    // the loop stays valid. Removal waits for the pass below.
    for (const Ref<AudioSource>& ref : mSources)
        if (AudioSource* source = ref.get()) source->Advance(dt);
    std::erase_if(mSources, [](const Ref<AudioSource>& ref) {
        AudioSource* source = ref.get();
        if (source && source->state() != AudioSourceState::Stopped) return false;
        // Lets the next Play() add the source to the list again.
        if (source) source->mTracked = false;
        return true;
    });
}

void AudioSystem::OnEngineReset() {
    // Every object is gone (their sources stopped on the way); forget the handles and free the channels.
    mSources.clear();
    if (!mDevice.isOpen()) return;
    mFreeChannels.clear();
    for (int c = mDevice.channels() - 1; c >= 0; --c) {
        mDevice.Halt(c);
        mFreeChannels.push_back(c);
    }
}

}  // namespace platform
