#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace platform {

class AudioClip;
/// Clips are shared, immutable assets: sources and managers hold them by this pointer.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// Makes a deferred clip's samples: interleaved, frames x channels.
using AudioRender = std::function<std::vector<int16_t>()>;

/// A named sound held in memory as a 16-bit PCM WAV file. A deferred clip knows its format and length from
/// the start but makes its samples only when something first reads them (a sound card playing it, a test
/// measuring it), so a run with no one listening never makes them.
class AudioClip {
    struct Token {};

public:
    /// A clip of interleaved `samples` (frames x channels) at `frequency` Hz; nullptr (logged) for a bad
    /// rate or channel count.
    static AudioClipPtr FromSamples(std::string name, std::span<const int16_t> samples, int frequency,
                                    int channels = 1);
    /// A clip from the bytes of a 16-bit PCM WAV file; nullptr (logged with the reason) when they are not
    /// one.
    static AudioClipPtr FromWav(std::string name, std::vector<uint8_t> wav);
    /// A clip of `frames` samples per channel that `render` makes on first use (then `render` is dropped).
    /// nullptr (logged) for a bad rate or channel count or no render; a render that returns the wrong
    /// number of samples is logged and its result cut or padded with silence.
    static AudioClipPtr Deferred(std::string name, int frequency, int channels, size_t frames,
                                 AudioRender render);

    AudioClip(Token, std::string name, int frequency, int channels, size_t frames, std::vector<uint8_t> wav,
              size_t data_offset, AudioRender render);

    const std::string& name() const { return mName; }
    int frequency() const { return mFrequency; }
    int channels() const { return mChannels; }
    /// Samples per channel.
    size_t samples() const { return mFrames; }
    /// Seconds.
    float length() const { return mFrequency > 0 ? static_cast<float>(mFrames) / mFrequency : 0.0f; }
    /// One sample of one channel, frame < samples().
    int16_t Sample(size_t frame, int channel = 0) const;
    /// Largest absolute sample, 0..1.
    float Peak() const;
    /// Root mean square of every sample, 0..1.
    float Rms() const;
    /// The whole WAV file.
    const std::vector<uint8_t>& wav() const;
    /// The samples as the file holds them: interleaved little-endian 16-bit, samples() x channels() x 2
    /// bytes, inside wav() (valid as long as the clip).
    std::span<const uint8_t> pcm() const;
    /// The samples exist in memory (false for a deferred clip nothing has read yet).
    bool isRendered() const { return mRendered.load(std::memory_order_acquire); }
    /// Unique per process, never reused.
    uint64_t id() const { return mId; }

private:
    /// Makes a deferred clip's samples, once.
    void Render() const;

    std::string mName;
    int mFrequency;
    int mChannels;
    size_t mFrames;
    uint64_t mId;
    mutable std::vector<uint8_t> mWav;
    mutable size_t mDataOffset;
    mutable AudioRender mRender;
    mutable std::once_flag mRenderOnce;
    mutable std::atomic<bool> mRendered;
};

}  // namespace platform
