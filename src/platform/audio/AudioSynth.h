#pragma once

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class Waveform { Sine, Triangle, Square, Saw, Noise };

/// One voice of a synthesised sound. Times are seconds from the start of the buffer.
struct SynthNote {
    float start = 0.0f;
    float duration = 0.1f;
    /// Hz at the start; the pitch glides exponentially to `frequencyEnd` (0 = no glide) by the end.
    float frequency = 440.0f;
    float frequencyEnd = 0.0f;
    Waveform wave = Waveform::Sine;
    /// Peak amplitude before the buffer is normalised, 0..1.
    float gain = 0.5f;
    /// Linear rise at the start.
    float attack = 0.005f;
    /// Time for the level to fall to 1/e after the attack; 0 holds it.
    float decay = 0.0f;
    /// Linear fade over the last `release` seconds of the note (no clicks at its end).
    float release = 0.03f;
    /// Cut-off of a one-pole low-pass on this voice, Hz; 0 leaves it bright.
    float lowPass = 0.0f;
};

/// A small additive synthesiser rendering notes into a mono float buffer, then into a clip. Noise comes from
/// its own seeded generator, so the same notes always give the same samples (and never touch the game's
/// random stream).
class AudioSynth {
public:
    /// A silent buffer of `seconds` at `frequency` Hz. A looping buffer wraps notes and echoes that run past
    /// its end onto its start, so the clip loops without a seam.
    explicit AudioSynth(float seconds, int frequency = 44100, bool looping = false, uint32_t noise_seed = 1);

    /// Mixes one note in; the parts outside the buffer are dropped (or wrapped when looping).
    void Add(const SynthNote& note);
    /// Adds repeats of the whole buffer every `delay` seconds, each `feedback` times the last, at `level`.
    void Echo(float delay, float feedback, float level);
    /// Scales the buffer so that its largest sample is `peak` (0..1); a silent buffer stays silent.
    void Normalize(float peak);
    /// The buffer as a 16-bit clip (samples beyond +-1 are clipped).
    AudioClipPtr ToClip(std::string name) const;

    const std::vector<float>& buffer() const { return mBuffer; }
    int frequency() const { return mFrequency; }
    float seconds() const { return static_cast<float>(mBuffer.size()) / mFrequency; }

private:
    /// One sample of `wave` at `phase` in [0, 1) of its cycle.
    float Oscillator(Waveform wave, double phase);
    std::vector<float> mBuffer;
    int mFrequency;
    bool mLooping;
    uint32_t mNoise;
};

}  // namespace platform
