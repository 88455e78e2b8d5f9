/*
 * Turns a list of steps into mono samples. Writing a note, echo or normalise step only appends it
 * to the score; Render() later replays the steps in order into a zeroed float buffer, and ToPcm()
 * converts the result for clips. Order matters: an echo or normalise step acts only on what came
 * before it, and later notes are mixed on top. One noise state runs through the whole render, so
 * adding or removing a noise note changes the noise of those after it.
 */
#include "platform/audio/AudioSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

/// One cycle of a sine, read with linear interpolation: far cheaper than std::sin per sample, and its error
/// (below 1e-6) is well under the 16-bit output's step.
constexpr int kSineSize = 4096;
// The extra last entry repeats the start of the cycle, so that Sine() can read t[i + 1] for the
// last step without wrapping the index.
const std::array<float, kSineSize + 1>& SineTable() {
    static const std::array<float, kSineSize + 1> table = [] {
        std::array<float, kSineSize + 1> t{};
        for (int i = 0; i <= kSineSize; ++i)
            t[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kSineSize));
        return t;
    }();
    return table;
}

// The phase must be in [0, 1). A phase of 0.25 gives index 1024 and fraction 0, which reads the
// crest, 1.
float Sine(double phase) {
    const double at = phase * kSineSize;
    const int i = static_cast<int>(at);
    const float frac = static_cast<float>(at - i);
    const auto& t = SineTable();
    return t[i] + (t[i + 1] - t[i]) * frac;
}

/// One sample of `wave` at `p` in [0, 1) of its cycle; noise advances `noise`.
float Oscillator(Waveform wave, double p, uint32_t& noise) {
    switch (wave) {
        case Waveform::Sine:
            return Sine(p);
        case Waveform::Triangle:
            // Runs from -1 at p = 0 up to 1 at p = 0.5 and back down, so unlike the sine it starts
            // at its lowest point.
            return static_cast<float>(1.0 - 4.0 * std::abs(p - 0.5));
        case Waveform::Square:
            return p < 0.5 ? 1.0f : -1.0f;
        case Waveform::Saw:
            return static_cast<float>(2.0 * p - 1.0);
        case Waveform::Noise:
            // xorshift32: cheap, and the same sequence on every machine.
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            // Dividing by 2^31 maps the 32-bit state onto 0..2, and the subtraction centres it on
            // zero.
            return static_cast<float>(noise) / 2147483648.0f - 1.0f;
    }
    return 0.0f;
}

// Mixes one note into the buffer sample by sample: oscillator, then low-pass, then envelope. The
// result is added to what is there, so notes overlap freely and may pass +-1 until they are
// normalised or clipped.
void AddNote(std::vector<float>& buffer, const SynthNote& note, int rate, bool looping, uint32_t& noise) {
    const long long size = static_cast<long long>(buffer.size());
    const long long count = static_cast<long long>(note.duration * rate);
    if (size == 0 || count <= 0) return;
    const double dt = 1.0 / rate;
    // The log of the pitch ratio spread over the samples, giving a constant factor per sample.
    // From 440 to 880 Hz over 44100 samples, each step is multiplied by 2^(1/44100). Without two
    // positive frequencies the factor is 1.
    const double glide = note.frequencyEnd > 0.0f && note.frequency > 0.0f
                             ? std::log(static_cast<double>(note.frequencyEnd) / note.frequency) / count
                             : 0.0;
    // Share of the gap to the new sample that the filter closes each time: a cut-off of 1000 Hz at
    // 44100 Hz gives about 0.13. A share of 1 passes the wave through unchanged.
    const float alpha =
        note.lowPass > 0.0f
            ? static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * note.lowPass / rate))
            : 1.0f;
    const long long attack = static_cast<long long>(note.attack * rate);
    const long long release = static_cast<long long>(note.release * rate);
    const double decay_step = note.decay > 0.0f ? std::exp(-dt / note.decay) : 1.0;
    // Where the note's first sample lands; a looping buffer takes it modulo its length.
    long long at = std::llround(note.start * rate);
    // The second modulo handles negative starts: -5 in a buffer of 100 samples becomes 95.
    if (looping) at = ((at % size) + size) % size;

    double decay = 1.0;
    double phase = 0.0;
    double step = std::max(0.0f, note.frequency) * dt;  // cycles per sample; the phase stays in [0, 1)
    const double step_glide = std::exp(glide);
    float filtered = 0.0f;
    for (long long i = 0; i < count; ++i, ++at) {
        float level = note.gain * static_cast<float>(decay);
        // The decay factor stays at 1 during the attack and starts to fall only afterwards. An
        // attack of zero samples never enters this branch, so nothing is divided by zero.
        if (i < attack)
            level *= static_cast<float>(i) / attack;
        else
            decay *= decay_step;
        // With a release of 100 samples the last sample is scaled by 1/100. In a note shorter than
        // attack plus release, both ramps multiply where they overlap.
        if (count - i < release) level *= static_cast<float>(count - i) / release;
        const float raw = Oscillator(note.wave, phase, noise);
        filtered += alpha * (raw - filtered);
        phase += step;
        // Taking off the whole part, not just 1, keeps the phase in range even when a frequency
        // above the sample rate moves it by more than one cycle.
        if (phase >= 1.0) phase -= std::floor(phase);
        step *= step_glide;

        if (looping) {
            if (at == size) at = 0;
        } else if (at < 0 || at >= size) {
            // Samples outside the buffer are skipped only after the oscillator, filter and
            // envelope have moved on, so a note that starts before the buffer enters it
            // mid-course.
            continue;
        }
        buffer[static_cast<size_t>(at)] += filtered * level;
    }
}

// Adds a decaying train of repeats. With level 0.4 and feedback 0.5, the repeats come in at 0.4,
// 0.2, 0.1 and so on. The delay is cut to whole samples, and one shorter than a sample does
// nothing.
void AddEcho(std::vector<float>& buffer, float delay, float feedback, float level, int rate, bool looping) {
    const size_t size = buffer.size();
    const size_t d = static_cast<size_t>(std::max(0.0f, delay) * rate);
    if (size == 0 || d == 0 || level == 0.0f) return;
    const std::vector<float> dry = buffer;
    // tail[i] = dry[i - d] + feedback * tail[i - d]; looping buffers read across the seam, which takes a few
    // passes to settle (each pass shrinks the error by `feedback`).
    std::vector<float> tail(size, 0.0f);
    const int passes = looping ? 4 : 1;
    const size_t shift = d % size;
    for (int pass = 0; pass < passes; ++pass)
        for (size_t i = looping ? 0 : std::min(d, size); i < size; ++i) {
            // Steps back by the delay across the seam: i = 10 with a shift of 30 in 100 samples
            // reads 80.
            const size_t from = i >= shift ? i - shift : i + size - shift;
            tail[i] = dry[from] + feedback * tail[from];
        }
    for (size_t i = 0; i < size; ++i)
        buffer[i] = dry[i] + level * tail[i];
}

void ScaleToPeak(std::vector<float>& buffer, float peak) {
    float largest = 0.0f;
    for (float s : buffer)
        largest = std::max(largest, std::abs(s));
    // Avoids dividing by zero on a silent buffer.
    if (largest <= 0.0f) return;
    const float scale = peak / largest;
    for (float& s : buffer)
        s *= scale;
}

std::vector<int16_t> ToPcm(const std::vector<float>& buffer) {
    std::vector<int16_t> samples(buffer.size());
    for (size_t i = 0; i < buffer.size(); ++i)
        samples[i] = static_cast<int16_t>(std::lround(std::clamp(buffer[i], -1.0f, 1.0f) * 32767.0f));
    return samples;
}

}  // namespace

AudioSynth::AudioSynth(float seconds, int frequency, bool looping, uint32_t noise_seed) {
    mScore.frequency = std::max(1, frequency);
    // Rounds to the nearest whole frame. The rate is already at least 1 here, which also keeps the
    // division in seconds() valid.
    mScore.frames = static_cast<size_t>(std::max(0.0f, seconds) * mScore.frequency + 0.5f);
    mScore.looping = looping;
    // A xorshift state of zero stays zero for ever, so a zero seed is replaced.
    mScore.noiseSeed = noise_seed ? noise_seed : 1;
}

void AudioSynth::Write(Step step) {
    mScore.steps.push_back(step);
    // Drops the cached render, which also ends the life of any reference buffer() returned
    // earlier.
    mBuffer.reset();
}

void AudioSynth::Add(const SynthNote& note) {
    Write(note);
}

void AudioSynth::Echo(float delay, float feedback, float level) {
    Write(EchoStep{delay, feedback, level});
}

void AudioSynth::Normalize(float peak) {
    Write(NormalizeStep{peak});
}

std::vector<float> AudioSynth::Render(const Score& score) {
    std::vector<float> buffer(score.frames, 0.0f);
    uint32_t noise = score.noiseSeed;
    for (const Step& step : score.steps) {
        if (const auto* note = std::get_if<SynthNote>(&step))
            AddNote(buffer, *note, score.frequency, score.looping, noise);
        else if (const auto* echo = std::get_if<EchoStep>(&step))
            AddEcho(buffer, echo->delay, echo->feedback, echo->level, score.frequency, score.looping);
        else
            ScaleToPeak(buffer, std::get<NormalizeStep>(step).peak);
    }
    return buffer;
}

const std::vector<float>& AudioSynth::buffer() const {
    if (!mBuffer) mBuffer = Render(mScore);
    return *mBuffer;
}

AudioClipPtr AudioSynth::ToClip(std::string name) const {
    // The lambda holds its own copy of the score, so the clip can outlive the synth. Render()
    // makes exactly the frame count promised here, since no step resizes the buffer.
    return AudioClip::Deferred(std::move(name), mScore.frequency, 1, mScore.frames,
                               [score = mScore] { return ToPcm(Render(score)); });
}

}  // namespace platform
