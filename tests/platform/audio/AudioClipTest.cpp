/*
 * Checks how clips are built from samples, from WAV bytes and from a deferred render function, and
 * what is refused. The WAV cases start from a valid encoded file and patch single bytes at fixed
 * offsets of the 44-byte header, so they depend on the encoder writing the format chunk at byte 12
 * and the data chunk at byte 36. Deferred clips are checked by counting renders and logged errors.
 */
#include "platform/audio/AudioClip.h"
#include "platform/audio/WavFile.h"
#include "platform/kernel/Log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using platform::AudioClip;
using platform::WavFile;
using platform::WavFormat;

namespace {

std::vector<uint8_t> Wav(std::initializer_list<int16_t> samples, int frequency = 8000, int channels = 1) {
    const std::vector<int16_t> s(samples);
    return WavFile::Encode(s, frequency, channels);
}

// Writes v least significant byte first, the byte order of RIFF size fields. The caller must leave
// four bytes at that offset, since nothing here checks the range.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

TEST(AudioClipTest, SamplesSurviveTheWavFileAndGiveTheLength) {
    const std::vector<int16_t> stereo = {100, -100, 32767, -32768, 0, 7, -1, 1};
    auto clip = AudioClip::FromSamples("s", stereo, 4, 2);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "s");
    // Four frames of two channels make eight values. samples() counts frames, so the length is 4 /
    // 4 Hz = 1 s.
    EXPECT_EQ(clip->samples(), 4u);
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    for (size_t f = 0; f < 4; ++f)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(clip->Sample(f, c), stereo[f * 2 + c]) << f << "/" << c;
    // Peak scales by 32767, so the most negative 16-bit value gives slightly more than 1.
    EXPECT_FLOAT_EQ(clip->Peak(), 32768.0f / 32767.0f);
    // Equal name and content still give a different id. The first clip is alive while the second
    // is made.
    EXPECT_NE(clip->id(), AudioClip::FromSamples("s", stereo, 4, 2)->id());
}

TEST(AudioClipTest, SilenceHasNoPeakAndNoEnergy) {
    auto clip = AudioClip::FromWav("quiet", Wav({0, 0, 0, 0}));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Peak(), 0.0f);
    EXPECT_EQ(clip->Rms(), 0.0f);
}

TEST(AudioClipTest, ChunksBeforeTheDataAreSkippedWithTheirPadding) {
    std::vector<uint8_t> wav = Wav({1, 2, 3});
    // Insert an odd-sized "LIST" chunk (3 bytes + 1 pad) between "fmt " and "data".
    const std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    wav.insert(wav.begin() + 36, list.begin(), list.end());
    // The RIFF size counts what follows its own field, so it must grow with the inserted chunk: 50
    // + 12 = 62 bytes in all, stored as 54.
    PutU32(wav, 4, static_cast<uint32_t>(wav.size() - 8));
    WavFormat format;
    std::string error;
    ASSERT_TRUE(WavFile::Parse(wav, format, error)) << error;
    EXPECT_EQ(format.frames, 3u);
    // The samples start after the 36 bytes up to the format chunk's end, the 12 inserted bytes and
    // the 8-byte data header, at 56. Ignoring the pad byte would put the reader one byte off.
    EXPECT_EQ(format.dataOffset, 36u + list.size() + 8u);
    auto clip = AudioClip::FromWav("list", wav);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Sample(2), 3);
}

TEST(AudioClipTest, WhatIsNotSixteenBitPcmIsRefusedWithTheReason) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "not a RIFF/WAVE file"});
    std::vector<uint8_t> riff = Wav({1, 2});
    riff[8] = 'X';
    cases.push_back({"not WAVE", riff, "not a RIFF/WAVE file"});
    std::vector<uint8_t> bits = Wav({1, 2});
    // Byte 34 is the low byte of the bits-per-sample field.
    bits[34] = 8;
    cases.push_back({"8-bit", bits, "only 16-bit PCM is supported"});
    std::vector<uint8_t> truncated = Wav({1, 2, 3, 4});
    // Cutting 3 of the 8 data bytes leaves a header that promises more than the file holds.
    truncated.resize(truncated.size() - 3);
    cases.push_back({"truncated data", truncated, "a chunk runs past the end of the file"});
    std::vector<uint8_t> no_data = Wav({1});
    // The first 36 bytes end with the format chunk, so the data header goes too.
    no_data.resize(36);
    cases.push_back({"no data chunk", no_data, "no data chunk"});
    std::vector<uint8_t> swapped = Wav({1});
    // Renaming the format chunk makes it an unknown one that is skipped, so the data chunk is met
    // with no format known.
    std::memcpy(swapped.data() + 12, "junk", 4);
    cases.push_back({"data before format", swapped, "the data chunk comes before the format chunk"});
    std::vector<uint8_t> channels = Wav({1});
    // Byte 22 is the low byte of the channel count.
    channels[22] = 6;
    cases.push_back({"six channels", channels, "bad channel count or sample rate"});

    for (const Case& c : cases) {
        WavFormat format;
        std::string error;
        EXPECT_FALSE(WavFile::Parse(c.bytes, format, error)) << c.what;
        EXPECT_EQ(error, c.reason) << c.what;
        EXPECT_FALSE(AudioClip::FromWav(c.what, c.bytes)) << c.what;
    }
    EXPECT_FALSE(AudioClip::FromSamples("bad rate", std::vector<int16_t>{1}, 0));
}

TEST(AudioClipTest, ADeferredClipKnowsItsLengthAtOnceAndMakesItsSamplesOnceWhenRead) {
    int renders = 0;
    // The arguments after the name are rate, channels and frames. The length is therefore known as
    // 3 / 4 Hz = 0.75 s without calling the function.
    auto clip = AudioClip::Deferred("later", 4, 2, 3, [&renders] {
        ++renders;
        return std::vector<int16_t>{1, -1, 2, -2, 300, -300};
    });
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 3u);
    EXPECT_FLOAT_EQ(clip->length(), 0.75f);
    EXPECT_FALSE(clip->isRendered());
    EXPECT_EQ(renders, 0);

    EXPECT_EQ(clip->Sample(2, 1), -300);
    EXPECT_TRUE(clip->isRendered());
    EXPECT_EQ(clip->Peak(), 300.0f / 32767.0f);
    EXPECT_EQ(clip->pcm().size(), 3u * 2u * 2u);
    // Sample, Peak and pcm have each needed the samples by now, yet the function ran once: the
    // first read keeps its result.
    EXPECT_EQ(renders, 1);
    // The same bytes as a clip made from the samples directly.
    const std::vector<int16_t> same = {1, -1, 2, -2, 300, -300};
    // The two clips have different names, so this also shows that the name does not go into the
    // WAV bytes.
    EXPECT_EQ(clip->wav(), AudioClip::FromSamples("now", same, 4, 2)->wav());
}

TEST(AudioClipTest, ADeferredClipThatRendersTheWrongCountIsCutOrPaddedAndBadOnesAreRefused) {
    struct Case {
        const char* what;
        std::vector<int16_t> made;
        std::vector<int16_t> kept;
    };
    const Case cases[] = {{"too many", {5, 6, 7, 8, 9}, {5, 6, 7}}, {"too few", {5}, {5, 0, 0}}};
    for (const Case& c : cases) {
        const int errors = platform::Log::ErrorCount();
        // The promised count of 3 frames wins over what the function returns. The lambda holds c
        // by reference, which is enough because the clip is read within the same pass of the loop.
        auto clip = AudioClip::Deferred(c.what, 8000, 1, 3, [&c] { return c.made; });
        ASSERT_TRUE(clip) << c.what;
        for (size_t f = 0; f < c.kept.size(); ++f)
            EXPECT_EQ(clip->Sample(f), c.kept[f]) << c.what << " " << f;
        // The error counter runs on across clips, so it is compared with its value before. Three
        // reads log one error, since the clip renders once.
        EXPECT_EQ(platform::Log::ErrorCount(), errors + 1) << c.what;
    }
    const auto silence = [] { return std::vector<int16_t>{}; };
    EXPECT_FALSE(AudioClip::Deferred("no rate", 0, 1, 0, silence));
    EXPECT_FALSE(AudioClip::Deferred("three channels", 8000, 3, 0, silence));
    EXPECT_FALSE(AudioClip::Deferred("nothing to render", 8000, 1, 0, nullptr));
}
