/*
 * Checks the synthesiser by measuring its float buffer: where notes sound, at what pitch and
 * level, and how notes and echoes wrap in a looping buffer. It then checks that a clip made from
 * it holds the same sound in 16 bits. A clip keeps the notes and normalising done before ToClip,
 * so the order of calls decides what is heard.
 */
#include "platform/audio/AudioSynth.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::AudioSynth;
using platform::SynthNote;
using platform::Waveform;

namespace {

constexpr int kRate = 8000;

/// Largest absolute sample in [from, to) seconds.
float PeakBetween(const AudioSynth& s, float from, float to) {
    float peak = 0;
    // Seconds become indexes at kRate, so a synth made with another rate would be measured in the
    // wrong place. A range past the end is cut at the buffer's size.
    for (size_t i = size_t(from * kRate); i < size_t(to * kRate) && i < s.buffer().size(); ++i)
        peak = std::max(peak, std::abs(s.buffer()[i]));
    return peak;
}

}  // namespace

TEST(AudioSynthTest, ANoteSoundsAtItsPitchOnlyWhereItIs) {
    AudioSynth s(1.0f, kRate);
    s.Add({.start = 0.25f, .duration = 0.5f, .frequency = 200.0f, .gain = 0.5f});
    EXPECT_EQ(PeakBetween(s, 0.0f, 0.25f), 0.0f);
    EXPECT_EQ(PeakBetween(s, 0.76f, 1.0f), 0.0f);
    EXPECT_NEAR(PeakBetween(s, 0.3f, 0.7f), 0.5f, 0.01f);
    int crossings = 0;
    // Counts sign changes over 0.4 s: 200 Hz gives 80 cycles and so about 160.
    for (size_t i = size_t(0.3f * kRate); i < size_t(0.7f * kRate); ++i)
        crossings += (s.buffer()[i - 1] < 0) != (s.buffer()[i] < 0);
    EXPECT_NEAR(crossings, 2 * 200 * 0.4, 2);  // two per cycle
    // Attack and release keep the ends from clicking.
    EXPECT_LT(std::abs(s.buffer()[size_t(0.25f * kRate) + 1]), 0.05f);
    EXPECT_LT(std::abs(s.buffer()[size_t(0.75f * kRate) - 2]), 0.05f);
}

TEST(AudioSynthTest, ALoopingBufferWrapsTheTailOntoItsStart) {
    const SynthNote late{.start = 0.9f, .duration = 0.3f, .frequency = 100.0f, .gain = 0.5f};
    AudioSynth once(1.0f, kRate);
    once.Add(late);
    AudioSynth loop(1.0f, kRate, true);
    loop.Add(late);
    // The note runs from 0.9 to 1.2 s in a 1 s buffer. The plain buffer drops the last 0.2 s; the
    // looping one adds it at the start.
    EXPECT_EQ(PeakBetween(once, 0.0f, 0.2f), 0.0f);
    EXPECT_GT(PeakBetween(loop, 0.0f, 0.15f), 0.4f);
    // Echoes also cross the seam of a loop.
    AudioSynth echo(1.0f, kRate, true);
    echo.Add({.start = 0.5f, .duration = 0.1f, .frequency = 100.0f, .gain = 0.5f});
    echo.Echo(0.6f, 0.3f, 0.5f);
    // The first echo falls at 0.5 + 0.6 = 1.1 s, which wraps to 0.1, at 0.5 * 0.5 = 0.25. The next
    // comes 0.6 s later at 0.3 times that, 0.075.
    EXPECT_NEAR(PeakBetween(echo, 0.1f, 0.2f), 0.25f, 0.03f);
    EXPECT_NEAR(PeakBetween(echo, 0.7f, 0.8f), 0.075f, 0.02f);
}

TEST(AudioSynthTest, NoiseRepeatsForTheSameSeedAndNormalizingSetsThePeak) {
    const SynthNote hiss{.duration = 0.2f, .wave = Waveform::Noise, .gain = 0.3f, .lowPass = 2000.0f};
    AudioSynth a(0.2f, kRate, false, 5), b(0.2f, kRate, false, 5), c(0.2f, kRate, false, 6);
    a.Add(hiss);
    b.Add(hiss);
    c.Add(hiss);
    EXPECT_EQ(a.buffer(), b.buffer());
    EXPECT_NE(a.buffer(), c.buffer());
    a.Normalize(0.8f);
    EXPECT_NEAR(PeakBetween(a, 0.0f, 0.2f), 0.8f, 1e-5f);
    auto clip = a.ToClip("hiss");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frequency(), kRate);
    EXPECT_NEAR(clip->Peak(), 0.8f, 1e-3f);
}

TEST(AudioSynthTest, AClipIsTheScoreSoFarRenderedOnlyWhenRead) {
    AudioSynth s(0.5f, kRate, false, 9);
    s.Add({.duration = 0.5f, .frequency = 300.0f, .gain = 0.4f});
    s.Add({.start = 0.1f, .duration = 0.2f, .wave = Waveform::Noise, .gain = 0.2f, .lowPass = 1500.0f});
    s.Normalize(0.7f);
    auto clip = s.ToClip("score");
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->isRendered());
    EXPECT_EQ(clip->samples(), s.buffer().size());
    EXPECT_NEAR(clip->length(), 0.5f, 1e-6f);

    // A copy is needed, because the calls below change the buffer.
    const std::vector<float> heard = s.buffer();
    s.Add({.duration = 0.5f, .frequency = 900.0f, .gain = 0.9f});  // after the clip: not in it
    s.Normalize(0.2f);
    EXPECT_NE(s.buffer(), heard);
    for (size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(clip->Sample(i), static_cast<int16_t>(std::lround(heard[i] * 32767.0f))) << i;
    EXPECT_TRUE(clip->isRendered());
}
