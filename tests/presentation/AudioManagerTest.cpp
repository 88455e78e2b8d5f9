/*
 * Drives the sound manager on the dummy driver in frames of 1/30 s and checks its music source and
 * its pool of sound players. The two switches come from the record through UpdateAudioSetting, or
 * are set directly with SetBGMOn and SetAudioOn. A played sound reserves a pool player for a set
 * time, so the frame counts here depend on the fixture's frame length. Custom players have no such
 * time and stay held until they are returned.
 */
#include "presentation/AudioFixture.h"

#include "platform/kernel/SceneManager.h"
#include "platform/kernel/Time.h"
#include "presentation/AudioSoundBank.h"

#include <limits>

using namespace Vantor;
using platform::AudioSourceState;
using platform::GameObject;
using platform::Vector3;
using Vantor::testing::AudioTest;

namespace {

class AudioManagerTest : public AudioTest {
protected:
    /// A manager with both switches on and its music started.
    AudioManager& OnManager() {
        // The record needs its switches before UpdateAudioSetting is called, as that call applies
        // them to the manager.
        GivenSwitches("True", "True");
        AudioManager& m = LoadManager();
        m.UpdateAudioSetting();
        Frames(1);
        return m;
    }
};

}  // namespace

TEST_F(AudioManagerTest, ANewAccountStartsWithMusicAndSoundsOff) {
    AccountConfig::CreateAccount();
    AudioManager& m = LoadManager();
    m.UpdateAudioSetting();  // what the loading scene does next
    Frames(5);
    EXPECT_FALSE(m.mIsBGMOn);
    EXPECT_FALSE(m.mIsAudioOn);
    // The music waits, paused at its start.
    ASSERT_TRUE(Music(m).clip());
    EXPECT_EQ(Music(m).clip()->name(), AudioSoundBank::kBGM);
    EXPECT_EQ(Music(m).state(), AudioSourceState::Paused);
    EXPECT_EQ(Music(m).time(), 0.0f);
    // No sound reserves a player or plays.
    m.PlayAudio(m.mWinCip, {1, 2, 3});
    m.PlayHitAudio({});
    EXPECT_EQ(InUse(m), 0);
    EXPECT_TRUE(m.PlayingAudio().empty());
    // The pool already has one player, kept inactive while sounds are off; the two refused sounds
    // added none.
    ASSERT_EQ(m.mAudioList.size(), 1u);
    EXPECT_FALSE(m.mAudioList[0]->gameObject().activeSelf());
}

TEST_F(AudioManagerTest, TheRecordsSwitchesDecideMusicAndSoundsEachOnItsOwn) {
    struct Case {
        const char* bgm;
        const char* audio;
        AudioSourceState music;
        bool sounds;
    };
    // The last row differs in letter case only: "false" and "FALSE" must switch off just as
    // "False" does.
    const Case cases[] = {{"True", "True", AudioSourceState::Playing, true},
                          {"True", "False", AudioSourceState::Playing, false},
                          {"False", "True", AudioSourceState::Paused, true},
                          {"false", "FALSE", AudioSourceState::Paused, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bgm) + "/" + c.audio);
        // Each row gets its own engine, store and manager, so no switch or reserved player carries
        // over from the row before.
        FreshEngine();
        GivenSwitches(c.bgm, c.audio);
        AudioManager& m = LoadManager();
        m.UpdateAudioSetting();
        Frames(2);
        EXPECT_EQ(Music(m).state(), c.music);
        m.PlayAudio(m.mRobotDown, {});
        EXPECT_EQ(m.PlayingAudio().size(), c.sounds ? 1u : 0u);
    }
}

TEST_F(AudioManagerTest, OverlappingSoundsGrowThePoolAndAreFreedAfterTheirTime) {
    AudioManager& m = OnManager();
    ASSERT_EQ(m.mAudioList.size(), 1u);
    const std::vector<platform::AudioClipPtr> clips = {m.mWinCip, m.mLoseClip, m.mPerfect, m.mOoops};
    // The pool starts with one player, so four sounds at once add three. The x coordinate equals
    // the index, which ties player i to clip i in the checks below.
    for (size_t i = 0; i < clips.size(); ++i)
        m.PlayAudio(clips[i], {float(i), 0, 1});
    ASSERT_EQ(m.mAudioList.size(), 4u);
    EXPECT_EQ(InUse(m), 4);
    EXPECT_EQ(m.PlayingAudio().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        AudioObject& player = *m.mAudioList[i];
        EXPECT_EQ(player.audioSource()->clip(), clips[i]);
        EXPECT_FALSE(player.audioSource()->loop());
        EXPECT_EQ(player.transform().position(), (Vector3{float(i), 0, 1}));
        EXPECT_EQ(player.transform().parent(), &m.transform());
        EXPECT_TRUE(player.gameObject().activeSelf());
    }
    // Without a third argument PlayAudio reserves a player for 3 s, whatever the clip's length.
    // The two checks stand a little either side of that limit, so rounding in the summed frame
    // times can't tip them.
    Frames(88);  // 2.93 s
    EXPECT_EQ(InUse(m), 4);
    Frames(3);  // 3.03 s
    EXPECT_EQ(InUse(m), 0);
    for (const auto& player : m.mAudioList) {
        EXPECT_FALSE(player->gameObject().activeSelf());
        EXPECT_EQ(player->audioSource()->state(), AudioSourceState::Stopped);
    }
    // Freed players are taken again, first one first: the pool does not grow.
    m.PlayAudio(m.mCarClip, {});
    // The third argument replaces the 3 s reservation. Half a second is 15 frames, so after 16
    // frames player 1 is free while player 0 still has about 2.5 s left.
    m.PlayAudio(m.mUnLockCard, {}, 0.5f);
    EXPECT_EQ(m.mAudioList.size(), 4u);
    EXPECT_TRUE(m.mAudioList[0]->mIsInUse);
    EXPECT_TRUE(m.mAudioList[1]->mIsInUse);
    EXPECT_FLOAT_EQ(m.mAudioList[1]->mCurrentTime, 0.5f);
    Frames(16);
    EXPECT_FALSE(m.mAudioList[1]->mIsInUse);
    EXPECT_TRUE(m.mAudioList[0]->mIsInUse);
}

TEST_F(AudioManagerTest, SoundOffSilencesAndHidesEveryPlayerAndSoundOnShowsThemAgain) {
    AudioManager& m = OnManager();
    m.PlayAudio(m.mWinCip, {});
    m.PlayAudio(m.mLoseClip, {});
    m.SetAudioOn(false);
    EXPECT_TRUE(m.PlayingAudio().empty());
    for (const auto& player : m.mAudioList)
        EXPECT_FALSE(player->gameObject().activeSelf());
    // A sound asked for while the switch is off is dropped, not queued, so the pool stays at two
    // players.
    m.PlayAudio(m.mPerfect, {});
    EXPECT_EQ(m.mAudioList.size(), 2u);
    EXPECT_EQ(Music(m).state(), AudioSourceState::Playing);  // the music has its own switch

    m.SetAudioOn(true);
    for (const auto& player : m.mAudioList)
        EXPECT_TRUE(player->gameObject().activeSelf());
    // No frame has run since the two sounds were started, so 91 frames (3.03 s) outlast both
    // reservations, and the off and on in between must not leave a player reserved for good.
    Frames(91);
    EXPECT_EQ(InUse(m), 0);
}

TEST_F(AudioManagerTest, MusicSwitchedOffWaitsPausedAtTheStartOfANewTuneUntilSwitchedOn) {
    AudioManager& m = OnManager();
    m.SetBGMOn(false);
    EXPECT_EQ(Music(m).state(), AudioSourceState::Paused);
    // A new tune replaces the clip even while the music is off, but it must not start or advance:
    // ten frames later its time is still zero.
    m.PlayBGM(m.mWinCip);
    Frames(10);
    EXPECT_EQ(Music(m).clip(), m.mWinCip);
    EXPECT_EQ(Music(m).state(), AudioSourceState::Paused);
    EXPECT_EQ(Music(m).time(), 0.0f);
    m.SetBGMOn(true);
    Frames(3);
    EXPECT_TRUE(Music(m).isPlaying());
    // Three frames from the start make 0.1 s. A larger value would mean that the tune had moved on
    // while it was paused.
    EXPECT_NEAR(Music(m).time(), 3 * kFrame, 1e-5f);
    m.StopPlayBGM();
    EXPECT_EQ(Music(m).state(), AudioSourceState::Stopped);
}

TEST_F(AudioManagerTest, AVideoMutesTheMusicByVolumeWhateverTheMusicSwitchDoes) {
    AudioManager& m = OnManager();
    ASSERT_TRUE(Music(m).isPlaying());
    EXPECT_TRUE(Music(m).loop());
    Music(m).SetVolume(0);  // a rewarded video starts
    EXPECT_TRUE(Music(m).isPlaying());
    // The switch pauses and resumes the source but leaves its volume alone. Turning the music on
    // during a video therefore makes it play silently, and only restoring the volume makes it
    // heard.
    m.SetBGMOn(false);
    m.SetBGMOn(true);
    EXPECT_TRUE(Music(m).isPlaying());
    EXPECT_EQ(Music(m).volume(), 0.0f);
    Music(m).SetVolume(1);  // the video closes
    m.SetBGMOn(false);
    EXPECT_EQ(Music(m).volume(), 1.0f);
    EXPECT_EQ(Music(m).state(), AudioSourceState::Paused);
}

TEST_F(AudioManagerTest, OneManagerOutlivesSceneLoadsAndLaterLoadersOnlyRemoveThemselves) {
    AudioManager& m = LoadManager();
    EXPECT_FALSE(GameObject::Find("AudioManagerLoader"));
    platform::SceneManager::RegisterScene("Test/AudioNext", [](platform::Scene&) {
        GameObject::Create("AudioManagerLoader")->AddComponent<AudioManagerLoader>();
    });
    // The next scene brings a loader of its own. Two frames are enough for the scene to load and
    // for that loader to find the existing manager and remove itself.
    platform::SceneManager::LoadScene("Test/AudioNext");
    Frames(2);
    EXPECT_EQ(AudioManager::mInstance, &m);
    EXPECT_FALSE(GameObject::Find("AudioManagerLoader"));
    int managers = 0;
    // Only living, active objects count, so a destroyed or inactive one that is still listed is
    // not taken for a second manager.
    for (GameObject* go : platform::Engine::Objects())
        if (go->IsAlive() && go->activeInHierarchy() && go->GetComponent<AudioManager>()) ++managers;
    EXPECT_EQ(managers, 1);
    // Destroying the manager must also clear mInstance, or later callers would reach a dead
    // object.
    platform::Object::DestroyImmediate(&m.gameObject());
    EXPECT_EQ(AudioManager::mInstance, nullptr);
}

TEST_F(AudioManagerTest, ACustomPlayerIsHeldUntilItIsReturned) {
    AudioManager& m = OnManager();
    m.SetAudioOn(false);  // reserving is not a sound: the switch does not gate it
    AudioObject* custom = m.GetCustomAudio();
    ASSERT_TRUE(custom);
    EXPECT_TRUE(custom->mIsInUse);
    EXPECT_TRUE(custom->gameObject().activeSelf());
    EXPECT_TRUE(custom->audioSource()->enabled());
    m.SetAudioOn(true);
    GameObject* holder = GameObject::Create("Holder");
    custom->transform().SetParent(&holder->transform());
    custom->audioSource()->SetClip(m.mFuseClip);
    custom->audioSource()->SetLoop(true);
    custom->audioSource()->Play();
    // 200 frames are about 6.7 s, more than twice the 3 s of an ordinary sound, which shows that a
    // custom reservation does not run out.
    Frames(200);
    EXPECT_TRUE(custom->mIsInUse);
    EXPECT_TRUE(custom->audioSource()->isPlaying());
    m.PlayAudio(m.mOoops, {});
    EXPECT_EQ(m.mAudioList.size(), 2u);  // the held one is not taken

    // Returning undoes what the holder changed: the player goes back under the manager, stops
    // looping and stops playing. It stays active because sounds are on.
    m.ReturnAudio(custom);
    EXPECT_FALSE(custom->mIsInUse);
    EXPECT_EQ(custom->transform().parent(), &m.transform());
    EXPECT_FALSE(custom->audioSource()->loop());
    EXPECT_EQ(custom->audioSource()->state(), AudioSourceState::Stopped);
    EXPECT_TRUE(custom->gameObject().activeSelf());
}

TEST_F(AudioManagerTest, APlayerThatWentWithItsHolderIsDroppedFromThePool) {
    AudioManager& m = OnManager();
    AudioObject* custom = m.GetCustomAudio();
    GameObject* holder = GameObject::Create("Holder");
    custom->transform().SetParent(&holder->transform());
    // The player is a child of the holder and is destroyed with it, so `custom` must not be used
    // after this line.
    platform::Object::DestroyImmediate(holder);
    m.PlayAudio(m.mWinCip, {});
    // The dead entry is removed and a new player is made for the sound: 1 - 1 + 1 = 1.
    EXPECT_EQ(m.mAudioList.size(), 1u);
    EXPECT_EQ(m.PlayingAudio().size(), 1u);
}

TEST_F(AudioManagerTest, HitTicksComeAtMostOncePerCoolDown) {
    AudioManager& m = OnManager();
    int ticks = 0;
    for (int frame = 0; frame < 10; ++frame) {
        for (int hit = 0; hit < 3; ++hit) {
            // A tick that was really played shows as a change of mLastHitTime. Of the three hits
            // in one frame at most the first can change it, since no time passes before the other
            // two.
            const double last = m.mLastHitTime;
            m.PlayHitAudio({});
            ticks += m.mLastHitTime != last ? 1 : 0;
        }
        Frames(1);
    }
    // Ticks fall on frames 0, 3, 6 and 9: two frames are 0.067 s, still inside the cool-down, and
    // three are 0.1 s.
    EXPECT_EQ(ticks, 4);  // 0.08 s apart on a 1/30 s frame: every third frame
    EXPECT_LE(m.mAudioList.size(), 4u);
}
