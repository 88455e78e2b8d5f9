#pragma once

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace platform {

/// The sound output: SDL's audio subsystem and SDL_mixer with mixer channels addressed by index. The mix is
/// 44.1 kHz 16-bit mono (the game's clips are mono effects; SDL converts for the card), so a clip in that
/// format plays straight from its own samples and only a clip in another format gets a converted copy, made
/// on first use. The dummy driver is heard by no one: it plays nothing, so no deferred clip is rendered for
/// it. Used by AudioSystem only.
class MixerDevice {
public:
    MixerDevice();
    ~MixerDevice();
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    /// Opens the output: the silent dummy driver when `dummy`, else the default device, falling back to the
    /// dummy driver when no device opens. False (logged) when nothing opens.
    bool Open(bool dummy);
    /// Halts everything, lets go of the clips and closes the output.
    void Close();
    bool isOpen() const { return mOpen; }
    /// The SDL driver in use, empty while closed.
    const std::string& driver() const { return mDriver; }
    /// The device could not be opened and the dummy driver took its place.
    bool fellBack() const { return mFellBack; }
    /// Open on the dummy driver: channels keep their bookkeeping but nothing is mixed.
    bool silent() const { return mOpen && mDriver == "dummy"; }

    /// Mixer channels allocated (0 while closed).
    int channels() const { return mChannels; }
    /// Grows the channel count to at least `count`.
    void AllocateChannels(int count);

    /// Starts `clip` on `channel` from its beginning; a channel out of range, a clip that will not convert
    /// or a silent output plays nothing.
    void Play(int channel, const AudioClipPtr& clip, bool loop, float volume);
    void Halt(int channel);
    void Pause(int channel);
    void Resume(int channel);
    /// 0..1.
    void SetVolume(int channel, float volume);
    /// The mixer is still sounding the channel (its clip has not run out); never while silent.
    bool Playing(int channel) const;

private:
    struct Chunk;
    Chunk* ChunkFor(const AudioClipPtr& clip);
    bool TryOpen(const char* forced_driver);
    /// Drops the clips that only the mixer still holds and no channel is playing.
    void DropUnusedChunks();
    bool Valid(int channel) const { return mOpen && channel >= 0 && channel < mChannels; }

    std::unordered_map<uint64_t, std::unique_ptr<Chunk>> mChunks;
    std::string mDriver;
    int mRate = 0;
    uint16_t mFormat = 0;
    int mOutputChannels = 0;
    int mChannels = 0;
    bool mOpen = false;
    bool mFellBack = false;
};

}  // namespace platform
