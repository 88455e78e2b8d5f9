/*
 * Keeps a sound as a whole WAV image in memory, made at once or on first use. The factories log
 * bad input and return nullptr. A deferred clip holds only a callback until its bytes are asked
 * for; wav() and pcm() both go through Render() first, and the level measurements read through
 * pcm().
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/WavFile.h"
#include "platform/kernel/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

std::atomic<uint64_t> gNextId{1};

bool GoodFormat(const std::string& name, int frequency, int channels) {
    if (frequency > 0 && channels >= 1 && channels <= 2) return true;
    Log::Error("AudioClip '{}': bad format ({} Hz, {} channels)", name, frequency, channels);
    return false;
}

}  // namespace

// The last initializer tests the member mRender, since the parameter has been moved from; mRender
// must therefore be declared before mRendered.
AudioClip::AudioClip(Token, std::string name, int frequency, int channels, size_t frames,
                     std::vector<uint8_t> wav, size_t data_offset, AudioRender render)
    : mName(std::move(name)),
      mFrequency(frequency),
      mChannels(channels),
      mFrames(frames),
      mId(gNextId++),
      mWav(std::move(wav)),
      mDataOffset(data_offset),
      mRender(std::move(render)),
      mRendered(!mRender) {}

AudioClipPtr AudioClip::FromSamples(std::string name, std::span<const int16_t> samples, int frequency,
                                    int channels) {
    if (!GoodFormat(name, frequency, channels)) return nullptr;
    return FromWav(std::move(name), WavFile::Encode(samples, frequency, channels));
}

AudioClipPtr AudioClip::FromWav(std::string name, std::vector<uint8_t> wav) {
    WavFormat format;
    std::string error;
    if (!WavFile::Parse(wav, format, error)) {
        Log::Error("AudioClip '{}': {}", name, error);
        return nullptr;
    }
    // The data position is an offset, not a pointer, so it stays valid when the bytes move into
    // the clip.
    return std::make_shared<const AudioClip>(Token{}, std::move(name), format.frequency, format.channels,
                                             format.frames, std::move(wav), format.dataOffset, nullptr);
}

AudioClipPtr AudioClip::Deferred(std::string name, int frequency, int channels, size_t frames,
                                 AudioRender render) {
    if (!GoodFormat(name, frequency, channels)) return nullptr;
    if (!render) {
        Log::Error("AudioClip '{}': nothing to make the samples", name);
        return nullptr;
    }
    return std::make_shared<const AudioClip>(Token{}, std::move(name), frequency, channels, frames,
                                             std::vector<uint8_t>{}, 0, std::move(render));
}

void AudioClip::Render() const {
    // Simultaneous first readers wait here for one render. If the callback throws, the next reader
    // tries again. The callback must not read this same clip.
    std::call_once(mRenderOnce, [this] {
        if (!mRender) return;
        std::vector<int16_t> samples = mRender();
        mRender = nullptr;
        const size_t expected = mFrames * static_cast<size_t>(mChannels);
        if (samples.size() != expected) {
            Log::Error("AudioClip '{}': made {} samples for a clip of {}", mName, samples.size(), expected);
            // A short result is padded with silence and a long one cut, so pcm() stays inside the
            // bytes: 90 samples for 100 mono frames gain 10 zeros.
            samples.resize(expected, 0);
        }
        mWav = WavFile::Encode(samples, mFrequency, mChannels);
        mDataOffset = WavFile::kHeaderSize;
        // Stored last with release order, so a thread that loads true with acquire also sees the
        // finished bytes and offset.
        mRendered.store(true, std::memory_order_release);
    });
}

const std::vector<uint8_t>& AudioClip::wav() const {
    Render();
    return mWav;
}

std::span<const uint8_t> AudioClip::pcm() const {
    Render();
    return std::span<const uint8_t>(mWav).subspan(mDataOffset, mFrames * mChannels * 2);
}

int16_t AudioClip::Sample(size_t frame, int channel) const {
    const std::span<const uint8_t> data = pcm();
    // Channels are interleaved, two bytes a sample: stereo frame 3, channel 1 starts at byte 14.
    const size_t at = 2 * (frame * mChannels + channel);
    return static_cast<int16_t>(data[at] | data[at + 1] << 8);
}

float AudioClip::Peak() const {
    int peak = 0;
    // Widening to int lets -32768 become 32768, so the peak can slightly exceed 1.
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
