#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/AudioSystem.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
    platform::AudioSynth synth(seconds);
    synth.Add({.duration = seconds, .frequency = 440.0f, .gain = 0.4f});
    return synth.ToClip("tone");
}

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
    Frames(11);  // 14 frames: 0.467 s
    EXPECT_TRUE(s.isPlaying());
    Frames(1);  // 0.5 s
    EXPECT_EQ(s.state(), AudioSourceState::Stopped);
    EXPECT_EQ(s.time(), 0.0f);
    EXPECT_EQ(AudioSystem::ActiveSources(), 0);
}

TEST_F(AudioSourceTest, ALoopWrapsAndKeepsPlayingOnRealTimeWhateverTheGameSpeed) {
    AudioSource& s = Source(Tone(0.5f), true);
    platform::Time::SetTimeScale(0.0f);
    s.Play();
    Frames(20);  // 0.667 s of real time
    EXPECT_TRUE(s.isPlaying());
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
    s.Play();
    EXPECT_EQ(s.state(), AudioSourceState::Stopped);
    s.gameObject().SetActive(true);
    s.Play();
    s.SetEnabled(false);
    EXPECT_EQ(s.state(), AudioSourceState::Stopped);
    s.SetEnabled(true);
    s.Play();
    s.SetClip(Tone(2.0f));
    EXPECT_EQ(s.state(), AudioSourceState::Stopped);

    AudioSource& none = Source(nullptr);
    none.Play();
    EXPECT_EQ(none.state(), AudioSourceState::Stopped);
}

TEST_F(AudioSourceTest, ACopyTakesTheSettingsButNotThePlayback) {
    AudioSource& s = Source(Tone(1.0f), true);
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
    platform::Object::DestroyImmediate(copy);
    EXPECT_EQ(AudioSystem::ActiveSources(), 1);
}

TEST_F(AudioSourceTest, TheMixerRunsOnTheDummyDriverAndGrowsItsChannelsWithTheVoices) {
    ASSERT_TRUE(AudioSystem::Open());
    EXPECT_EQ(AudioSystem::DriverName(), "dummy");
    EXPECT_FALSE(AudioSystem::FellBackToDummy());
    const int errors = platform::Log::ErrorCount();
    const AudioClipPtr clip = Tone(1.0f);
    const int voices = AudioSystem::MixerChannels() + 5;
    for (int i = 0; i < voices; ++i)
        Source(clip).Play();
    EXPECT_GE(AudioSystem::MixerChannels(), voices);
    EXPECT_EQ(AudioSystem::ActiveSources(), voices);
    Frames(31);
    EXPECT_EQ(AudioSystem::ActiveSources(), 0);
    EXPECT_EQ(platform::Log::ErrorCount(), errors);  // every clip converted and started
}

TEST_F(AudioSourceTest, WithNoDeviceTheMixerFallsBackToTheDummyDriver) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    AudioSystem::Close();
    ::setenv("SDL_AUDIODRIVER", "no-such-sound-card", 1);
    AudioSystem::SetOutput(AudioOutput::Device);
    const bool opened = AudioSystem::Open();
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
