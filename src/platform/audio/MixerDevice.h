#pragma once

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace platform {

/// The sound output: SDL's audio subsystem and SDL_mixer at 44.1 kHz, 16-bit stereo, with mixer channels
/// addressed by index and clips converted to the output format on first use. Used by AudioSystem only.
class MixerDevice {
public:
    MixerDevice();
    ~MixerDevice();
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    /// Opens the output: the silent dummy driver when `dummy`, else the default device, falling back to the
    /// dummy driver when no device opens. False (logged) when nothing opens.
    bool Open(bool dummy);
    /// Halts everything, frees the converted clips and closes the output.
    void Close();
    bool isOpen() const { return mOpen; }
    /// The SDL driver in use, empty while closed.
    const std::string& driver() const { return mDriver; }
    /// The device could not be opened and the dummy driver took its place.
    bool fellBack() const { return mFellBack; }

    /// Mixer channels allocated (0 while closed).
    int channels() const { return mChannels; }
    /// Grows the channel count to at least `count`.
    void AllocateChannels(int count);

    /// Starts `clip` on `channel` from its beginning; a channel out of range or a clip that will not convert
    /// plays nothing.
    void Play(int channel, const AudioClipPtr& clip, bool loop, float volume);
    void Halt(int channel);
    void Pause(int channel);
    void Resume(int channel);
    /// 0..1.
    void SetVolume(int channel, float volume);
    /// The mixer is still sounding the channel (its clip has not run out).
    bool Playing(int channel) const;

private:
    struct Chunk;
    Chunk* ChunkFor(const AudioClipPtr& clip);
    bool TryOpen(const char* forced_driver);
    bool Valid(int channel) const { return mOpen && channel >= 0 && channel < mChannels; }

    std::unordered_map<uint64_t, std::unique_ptr<Chunk>> mChunks;
    std::string mDriver;
    int mChannels = 0;
    bool mOpen = false;
    bool mFellBack = false;
};

}  // namespace platform
