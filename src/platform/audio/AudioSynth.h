#pragma once

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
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

/// A small additive synthesiser. It writes a score (notes, echoes, normalising, in order) and renders it
/// into a mono float buffer only when the buffer or a clip made from it is read, so sounds nobody hears cost
/// no samples. Noise comes from its own seeded generator, so the same score always gives the same samples
/// (and never touches the game's random stream).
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
    /// The score so far as a deferred 16-bit mono clip (samples beyond +-1 are clipped), rendered when the
    /// clip is first read; later changes to this synth do not reach it.
    AudioClipPtr ToClip(std::string name) const;

    /// The score rendered (again after a change).
    const std::vector<float>& buffer() const;
    int frequency() const { return mScore.frequency; }
    float seconds() const { return static_cast<float>(mScore.frames) / mScore.frequency; }

private:
    struct EchoStep {
        float delay;
        float feedback;
        float level;
    };
    struct NormalizeStep {
        float peak;
    };
    using Step = std::variant<SynthNote, EchoStep, NormalizeStep>;
    /// Everything a render needs.
    struct Score {
        size_t frames = 0;
        int frequency = 44100;
        bool looping = false;
        uint32_t noiseSeed = 1;
        std::vector<Step> steps;
    };
    /// The score played into a fresh buffer.
    static std::vector<float> Render(const Score& score);
    void Write(Step step);

    Score mScore;
    mutable std::optional<std::vector<float>> mBuffer;
};

}  // namespace platform
