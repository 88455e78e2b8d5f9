/*
 * Checks the sound bank's clips by measuring their samples, then how the bank fills the clip
 * library, and last that the manager made by the loader carries the right clip in each field. The
 * measured limits cover length, peak, loudness, the fade at the end and the join where the music
 * loops. A sound that is added or changed has to keep within them.
 */
#include "presentation/AudioFixture.h"

#include "platform/audio/AudioClipLibrary.h"
#include "presentation/AudioSoundBank.h"

#include <algorithm>
#include <cmath>

using namespace Vantor;
using Vantor::testing::AudioTest;

TEST(AudioSoundBankTest, EverySoundIsAudibleUnclippedAndAsLongAsItsMoment) {
    struct Case {
        const char* name;
        float min_seconds;
        float max_seconds;
    };
    const Case cases[] = {{AudioSoundBank::kWin, 1.2f, 2.5f},        {AudioSoundBank::kLose, 1.0f, 2.0f},
                          {AudioSoundBank::kCard, 0.2f, 0.5f},       {AudioSoundBank::kRobotDown, 0.2f, 0.6f},
                          {AudioSoundBank::kUnLockCard, 0.6f, 1.5f}, {AudioSoundBank::kCardBig, 0.4f, 1.0f},
                          {AudioSoundBank::kFuse, 0.3f, 1.0f},       {AudioSoundBank::kStartGame, 0.5f, 1.2f},
                          {AudioSoundBank::kPerfect, 0.8f, 1.6f},    {AudioSoundBank::kOoops, 0.3f, 0.8f},
                          {AudioSoundBank::kHit, 0.03f, 0.1f},       {AudioSoundBank::kBGM, 15.0f, 30.0f}};
    // A sound added to the bank without a row in this table fails here, so its limits can't be
    // forgotten.
    ASSERT_EQ(std::size(cases), AudioSoundBank::kAllNames.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::AudioClipPtr clip = AudioSoundBank::Clip(c.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_EQ(clip->frequency(), 44100);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_GE(clip->length(), c.min_seconds);
        EXPECT_LE(clip->length(), c.max_seconds);
        // Peak and RMS are fractions of full scale. The upper limit of 0.9 leaves headroom below
        // clipping, and the RMS floor catches a clip that is silent but for a single spike.
        EXPECT_GT(clip->Peak(), 0.3f);
        EXPECT_LE(clip->Peak(), 0.9f);
        EXPECT_GT(clip->Rms(), 0.02f);
        // Every one-shot fades out instead of stopping on a click.
        if (c.name != std::string(AudioSoundBank::kBGM)) {
            // 300 is about 0.9% of the 16-bit full scale of 32767. The music is left out because
            // it loops and never has to fade.
            EXPECT_LT(std::abs(clip->Sample(clip->samples() - 1)), 300);
        }
    }
    EXPECT_FALSE(AudioSoundBank::Clip("Nope"));
}

TEST(AudioSoundBankTest, TheMusicLoopsWithoutASeam) {
    platform::AudioClipPtr music = AudioSoundBank::Clip(AudioSoundBank::kBGM);
    ASSERT_TRUE(music);
    int largest_step = 0;
    for (size_t i = 1; i < music->samples(); ++i)
        largest_step = std::max(largest_step, std::abs(music->Sample(i) - music->Sample(i - 1)));
    // When the tune loops, its last sample is followed by its first. That jump goes unnoticed if
    // it is no larger than the largest step between neighbours within the tune.
    const int seam = std::abs(music->Sample(0) - music->Sample(music->samples() - 1));
    EXPECT_LE(seam, largest_step);
    // Sound all the way round: no silent stretch of a beat at the start or the end.
    auto rms = [&](size_t from, size_t count) {
        double sum = 0;
        for (size_t i = from; i < from + count; ++i)
            sum += std::pow(music->Sample(i) / 32767.0, 2);
        return std::sqrt(sum / count);
    };
    // 26460 samples at 44100 Hz are 0.6 s, measured once from the start and once up to the very
    // end.
    EXPECT_GT(rms(0, 26460), 0.02);
    EXPECT_GT(rms(music->samples() - 26460, 26460), 0.02);
}

TEST(AudioSoundBankTest, InstallingAgainKeepsTheClipsAndAClearedLibraryIsRefilled) {
    AudioSoundBank::Install();
    const platform::AudioClipPtr first = platform::AudioClipLibrary::Find(AudioSoundBank::kPerfect);
    AudioSoundBank::Install();
    // This compares pointers: a second Install must leave the same clip object in place, not an
    // equal copy.
    EXPECT_EQ(platform::AudioClipLibrary::Find(AudioSoundBank::kPerfect), first);
    platform::AudioClipLibrary::Clear();
    // Clip fills the emptied library by itself, with no further call to Install.
    ASSERT_TRUE(AudioSoundBank::Clip(AudioSoundBank::kPerfect));
    // The same notes make the same samples.
    EXPECT_EQ(AudioSoundBank::Clip(AudioSoundBank::kPerfect)->wav(), first->wav());
}

TEST_F(AudioTest, TheManagerTemplateCarriesEveryGameSoundAndTheMusic) {
    AudioManager& m = LoadManager();
    // The table points at the manager's fields, so two clips swapped in the template fail under
    // the name that was expected.
    const std::pair<const platform::AudioClipPtr*, const char*> fields[] = {
        {&m.mWinCip, AudioSoundBank::kWin},
        {&m.mLoseClip, AudioSoundBank::kLose},
        {&m.mCarClip, AudioSoundBank::kCard},
        {&m.mRobotDown, AudioSoundBank::kRobotDown},
        {&m.mUnLockCard, AudioSoundBank::kUnLockCard},
        {&m.mCardBig, AudioSoundBank::kCardBig},
        {&m.mFuseClip, AudioSoundBank::kFuse},
        {&m.mStartGameClip, AudioSoundBank::kStartGame},
        {&m.mPerfect, AudioSoundBank::kPerfect},
        {&m.mOoops, AudioSoundBank::kOoops},
        {&m.mHitClip, AudioSoundBank::kHit}};
    for (const auto& [clip, name] : fields) {
        ASSERT_TRUE(*clip) << name;
        EXPECT_EQ((*clip)->name(), name);
    }
    EXPECT_TRUE(m.mIsBGMOn);  // on at creation, until the record says otherwise
    EXPECT_TRUE(m.mIsAudioOn);
    Frames(1);
    ASSERT_TRUE(m.mBGMAudio);
    // UpdateAudioSetting has not been called here, so the manager starts its music by itself with
    // the switches it was created with.
    EXPECT_TRUE(m.mBGMAudio->isPlaying());
    EXPECT_EQ(m.mBGMAudio->clip()->name(), AudioSoundBank::kBGM);
}
