#include "platform/audio/AudioClip.h"

#include "platform/audio/WavFile.h"
#include "platform/kernel/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

std::atomic<uint64_t> gNextId{1};

}  // namespace

AudioClip::AudioClip(Token, std::string name, std::vector<uint8_t> wav, int frequency, int channels,
                     size_t data_offset, size_t frames)
    : mName(std::move(name)),
      mWav(std::move(wav)),
      mFrequency(frequency),
      mChannels(channels),
      mDataOffset(data_offset),
      mFrames(frames),
      mId(gNextId++) {}

AudioClipPtr AudioClip::FromSamples(std::string name, std::span<const int16_t> samples, int frequency,
                                    int channels) {
    if (frequency <= 0 || channels < 1 || channels > 2) {
        Log::Error("AudioClip '{}': bad format ({} Hz, {} channels)", name, frequency, channels);
        return nullptr;
    }
    return FromWav(std::move(name), WavFile::Encode(samples, frequency, channels));
}

AudioClipPtr AudioClip::FromWav(std::string name, std::vector<uint8_t> wav) {
    WavFormat format;
    std::string error;
    if (!WavFile::Parse(wav, format, error)) {
        Log::Error("AudioClip '{}': {}", name, error);
        return nullptr;
    }
    return std::make_shared<const AudioClip>(Token{}, std::move(name), std::move(wav), format.frequency,
                                             format.channels, format.dataOffset, format.frames);
}

int16_t AudioClip::Sample(size_t frame, int channel) const {
    const size_t at = mDataOffset + 2 * (frame * mChannels + channel);
    return static_cast<int16_t>(mWav[at] | mWav[at + 1] << 8);
}

float AudioClip::Peak() const {
    int peak = 0;
    for (size_t f = 0; f < mFrames; ++f)
        for (int c = 0; c < mChannels; ++c)
            peak = std::max(peak, std::abs(static_cast<int>(Sample(f, c))));
    return static_cast<float>(peak) / 32767.0f;
}

float AudioClip::Rms() const {
    const size_t count = mFrames * mChannels;
    if (count == 0) return 0.0f;
    double sum = 0.0;
    for (size_t f = 0; f < mFrames; ++f)
        for (int c = 0; c < mChannels; ++c) {
            const double s = Sample(f, c) / 32767.0;
            sum += s * s;
        }
    return static_cast<float>(std::sqrt(sum / count));
}

}  // namespace platform
