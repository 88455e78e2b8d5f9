#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {

class AudioClip;
/// Clips are shared, immutable assets: sources and managers hold them by this pointer.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// A named sound held in memory as a 16-bit PCM WAV file.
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

    AudioClip(Token, std::string name, std::vector<uint8_t> wav, int frequency, int channels,
              size_t data_offset, size_t frames);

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
    const std::vector<uint8_t>& wav() const { return mWav; }
    /// Unique per process, never reused.
    uint64_t id() const { return mId; }

private:
    std::string mName;
    std::vector<uint8_t> mWav;
    int mFrequency;
    int mChannels;
    size_t mDataOffset;
    size_t mFrames;
    uint64_t mId;
};

}  // namespace platform
