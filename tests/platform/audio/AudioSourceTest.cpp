/*
 * Drives audio sources through play, pause, loop, copy and disable, and checks the mixer beneath
 * them. Most tests use the dummy output and tick the engine at 30 frames a second, so playback
 * positions follow from frame counts. The last two switch to a device output through SDL's
 * environment variables. They close the mixer before changing those variables, because the driver
 * is chosen when the output opens, and put the environment back afterwards.
 */
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/AudioSystem.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Time.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using platform::AudioClipPtr;
using platform::AudioOutput;
using platform::AudioSource;
using platform::AudioSourceState;
using platform::AudioSystem;
using platform::GameObject;

namespace {

constexpr float kFrame = 1.0f / 30.0f;

/// A 440 Hz tone of `seconds`.
AudioClipPtr Tone(float seconds) {
    // The buffer and the note have the same length, so the clip ends with the tone and the tests
    // can count frames to its end.
    platform::AudioSynth synth(seconds);
    synth.Add({.duration = seconds, .frequency = 440.0f, .gain = 0.4f});
    return synth.ToClip("tone");
}

/// Sets an environment variable for the scope, then puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : mName(name) {
        // The old value is copied before setenv runs, because the pointer from getenv may no
        // longer hold it afterwards.
        if (const char* before = std::getenv(name)) mBefore = before;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // An empty optional means the variable was not set, which differs from set but empty, so
        // it is removed and not set to an empty string.
        if (mBefore)
            ::setenv(mName, mBefore->c_str(), 1);
        else
            ::unsetenv(mName);
    }
    // A copy would restore the variable a second time, perhaps after another scope had changed it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* mName;
    std::optional<std::string> mBefore;
};

/// Waits, within a generous bound, for a file to reach `bytes`; true when it did.
bool WaitForFileSize(const std::filesystem::path& file, uintmax_t bytes) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::error_code error;
    // While the file does not exist, file_size returns the largest uintmax_t, which is not below
    // the wanted size. The error test keeps the loop waiting in that case.
    while (std::filesystem::file_size(file, error) < bytes || error) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Reads raw little-endian 16-bit samples. The casts to uint8_t stop a negative char from spreading
// its sign into the high byte: 0x40, 0x1F gives 0x1F40 = 8000. An odd last byte is dropped by the
// division, and a file that cannot be opened gives an empty vector.
std::vector<int16_t> ReadSamples(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                          static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    return samples;
}

// Gives each test a freshly reset engine with the dummy output selected. SetOutput comes after the
// reset, and TearDown resets again so that no source outlives its test.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Engine::Reset();
        AudioSystem::SetOutput(AudioOutput::Dummy);
    }
    void TearDown() override { platform::Engine::Reset(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            platform::Engine::Tick(kFrame);
    }
    AudioSource& Source(const AudioClipPtr& clip, bool loop = false) {
        AudioSource& s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s.SetClip(clip);
        s.SetLoop(loop);
        return s;
    }
};

}  // namespace

TEST_F(AudioSourceTest, APlayedClipRunsOnTheFrameClockAndStopsAtItsEnd) {
    AudioSource& s = Source(Tone(0.5f));
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
    Frames(3);
    EXPECT_NEAR(s.time(), 3 * kFrame, 1e-5f);
    // The clip lasts 15 frames of 1/30 s, so after 14 it must still play and the next one ends it.
    // Stopping also puts the time back to 0.
    Frames(11);  // 14 frames: 0.467 s
    EXPECT_TRUE(s.isPlaying());
    Frames(1);  // 0.5 s
    EXPECT_EQ(s.state(), AudioSourceState::Stopped);
    EXPECT_EQ(s.time(), 0.0f);
    EXPECT_EQ(AudioSystem::ActiveSources(), 0);
}

TEST_F(AudioSourceTest, ALoopWrapsAndKeepsPlayingOnRealTimeWhateverTheGameSpeed) {
    AudioSource& s = Source(Tone(0.5f), true);
    // With the time scale at 0 game time stands still, so any progress must come from real time.
    platform::Time::SetTimeScale(0.0f);
    s.Play();
    Frames(20);  // 0.667 s of real time
    EXPECT_TRUE(s.isPlaying());
    // 20 frames are 0.6667 s; less one pass of 0.5 s, the position is 0.1667 s. The remainder is
    // carried over the wrap and not reset to 0.
    EXPECT_NEAR(s.time(), 20 * kFrame - 0.5f, 1e-4f);
    platform::Time::SetTimeScale(1.0f);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseGoesOnFromIt) {
    AudioSource& s = Source(Tone(1.0f));
    s.UnPause();  // nothing to resume
    s.Pause();    // nothing to pause
    EXPECT_EQ(s.state(), AudioSourceState::Stopped);

    s.Play();
    Frames(6);
    s.Pause();
    EXPECT_EQ(s.state(), AudioSourceState::Paused);
    EXPECT_FALSE(s.isPlaying());
    // Thirty frames would take the clip to its end if the pause did not hold it at 0.2 s.
    Frames(30);
    EXPECT_NEAR(s.time(), 6 * kFrame, 1e-5f);
    s.UnPause();
    Frames(3);
    EXPECT_NEAR(s.time(), 9 * kFrame, 1e-5f);
    s.Play();  // from the start again
    EXPECT_EQ(s.time(), 0.0f);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, HidingDisablingOrChangingTheClipStopsAndAHiddenSourceDoesNotStart) {
    const AudioClipPtr clip = Tone(1.0f);
    AudioSource& s = Source(clip);
    s.Play();
    s.gameObject().SetActive(false);
    EXPECT_EQ(s.state(), AudioSourceState::Stopped);
    // Play on an inactive object is ignored, and the source stays Stopped.
    s.Play();
    EXPECT_EQ(s.state(), AudioSourceState::Stopped);
    s.gameObject().SetActive(true);
    s.Play();
    s.SetEnabled(false);
    EXPECT_EQ(s.state(), AudioSourceState::Stopped);
    s.SetEnabled(true);
    s.Play();
    // A new clip stops the old playback; it does not carry on at the old position.
    s.SetClip(Tone(2.0f));
    EXPECT_EQ(s.state(), AudioSourceState::Stopped);

    AudioSource& none = Source(nullptr);
    none.Play();
    EXPECT_EQ(none.state(), AudioSourceState::Stopped);
}

TEST_F(AudioSourceTest, ACopyTakesTheSettingsButNotThePlayback) {
    AudioSource& s = Source(Tone(1.0f), true);
    // Volume is limited to 1 at the top, so 1.7 reads back as 1. The later 0.25 is an unclamped
    // value the copy can be checked for.
    s.SetVolume(1.7f);
    EXPECT_EQ(s.volume(), 1.0f);
    s.SetVolume(0.25f);
    s.Play();
    Frames(2);
    GameObject* copy = GameObject::Instantiate(s.gameObject());
    AudioSource* c = copy->GetComponent<AudioSource>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->clip(), s.clip());
    EXPECT_TRUE(c->loop());
    EXPECT_EQ(c->volume(), 0.25f);
    EXPECT_EQ(c->state(), AudioSourceState::Stopped);
    EXPECT_EQ(c->time(), 0.0f);
    c->Play();
    Frames(1);
    EXPECT_EQ(AudioSystem::ActiveSources(), 2);
    // Destroying a playing source must take it out of the active count at once, with no frame
    // between, and leave the original playing.
    platform::Object::DestroyImmediate(copy);
    EXPECT_EQ(AudioSystem::ActiveSources(), 1);
}

TEST_F(AudioSourceTest, TheMixerRunsOnTheDummyDriverAndGrowsItsChannelsWithTheVoices) {
    ASSERT_TRUE(AudioSystem::Open());
    EXPECT_EQ(AudioSystem::DriverName(), "dummy");
    EXPECT_FALSE(AudioSystem::FellBackToDummy());
    const int errors = platform::Log::ErrorCount();
    const AudioClipPtr clip = Tone(1.0f);
    // Five more voices than there are channels force the mixer to grow while the earlier voices
    // are playing.
    const int voices = AudioSystem::MixerChannels() + 5;
    for (int i = 0; i < voices; ++i)
        Source(clip).Play();
    EXPECT_GE(AudioSystem::MixerChannels(), voices);
    EXPECT_EQ(AudioSystem::ActiveSources(), voices);
    // 31 frames are 1.033 s, just past the clip's 1 s, so every voice has ended.
    Frames(31);
    EXPECT_EQ(AudioSystem::ActiveSources(), 0);
    EXPECT_EQ(platform::Log::ErrorCount(), errors);
    EXPECT_FALSE(clip->isRendered());  // nobody hears the dummy driver: nothing is synthesised for it
}

TEST_F(AudioSourceTest, WithNoDeviceTheMixerFallsBackToTheDummyDriver) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // The value is copied for the same reason as in ScopedEnv. The restoring is written out here
    // because it has to happen in the middle of the test, before the checks.
    const std::string saved = before ? before : "";
    AudioSystem::Close();
    ::setenv("SDL_AUDIODRIVER", "no-such-sound-card", 1);
    AudioSystem::SetOutput(AudioOutput::Device);
    const bool opened = AudioSystem::Open();
    // The results are gathered into locals first, since the switch back to the dummy output closes
    // the mixer and they could no longer be read from it.
    const std::string driver = AudioSystem::DriverName();
    const bool fell_back = AudioSystem::FellBackToDummy();
    AudioSource& s = Source(Tone(0.2f));
    s.Play();
    Frames(3);
    const bool playing = s.isPlaying();

    AudioSystem::SetOutput(AudioOutput::Dummy);
    if (before)
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_TRUE(opened);
    EXPECT_EQ(driver, "dummy");
    EXPECT_TRUE(fell_back);
    EXPECT_TRUE(playing);
    EXPECT_FALSE(AudioSystem::IsOpen());  // switching the output closed it
}

TEST_F(AudioSourceTest, OnARealOutputTheMixerSoundsTheClipsOwnSamplesAndConvertsOtherFormats) {
    // SDL's disk driver is a real output that writes the mix (mono 16-bit at 44.1 kHz) to a file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("quibbet-audio-" + std::to_string(::getpid()) + ".raw");
    AudioSystem::Close();
    std::vector<int16_t> mix;
    const AudioClipPtr tone = Tone(0.3f);
    // A steady level in another format (22.05 kHz stereo): after conversion it is the same level.
    const std::vector<int16_t> level(2 * 22050 / 5, 8000);
    const AudioClipPtr other = platform::AudioClip::FromSamples("level", level, 22050, 2);
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv output("SDL_DISKAUDIOFILE", file.string());
        AudioSystem::SetOutput(AudioOutput::Device);
        // No explicit Open: playing a source opens the selected output by itself, as the next
        // check shows. Both variables must be set by then.
        Source(tone).Play();
        ASSERT_TRUE(AudioSystem::IsOpen());
        EXPECT_EQ(AudioSystem::DriverName(), "disk");
        EXPECT_TRUE(tone->isRendered());
        // A second of margin: the tone has ended by then even if the device ran a while before it began.
        EXPECT_TRUE(WaitForFileSize(file, 2 * (tone->samples() + 44100)));
        Source(other).Play();
        // Adds the 8820 samples of the converted clip and 16384 more as margin for buffering.
        EXPECT_TRUE(WaitForFileSize(file, 2 * (tone->samples() + 44100 + 8820 + 16384)));
        AudioSystem::SetOutput(AudioOutput::Dummy);  // closes the output, which finishes the file
        mix = ReadSamples(file);
        std::filesystem::remove(file);
    }
    // The probe below reads samples 200 to 263, so the tone must be longer than that.
    ASSERT_GT(tone->samples(), 300u);
    std::vector<int16_t> heard(tone->samples());
    for (size_t i = 0; i < heard.size(); ++i)
        heard[i] = tone->Sample(i);
    // Find a stretch of the tone in the mix, then the whole tone must be there, sample for sample.
    const auto probe = std::search(mix.begin(), mix.end(), heard.begin() + 200, heard.begin() + 264);
    ASSERT_NE(probe, mix.end()) << "the tone is not in the mix";
    // The probe began 200 samples into the tone, so stepping back by 200 gives where the tone
    // starts in the mix. The two checks after it keep the comparison inside the mix.
    const ptrdiff_t start = (probe - mix.begin()) - 200;
    ASSERT_GE(start, 0);
    ASSERT_LE(static_cast<size_t>(start) + heard.size(), mix.size());
    EXPECT_TRUE(std::equal(heard.begin(), heard.end(), mix.begin() + start));

    size_t run = 0, longest = 0;
    for (int16_t s : mix) {
        // Counts the longest unbroken run within 240 of the level, from 7760 to 8240; one sample
        // outside starts it again. About 8820 are expected, and 7000 leaves room for the
        // conversion's edges.
        run = std::abs(s - 8000) <= 240 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_GT(longest, 7000u) << "the converted clip did not sound for most of its 0.2 s";
}
