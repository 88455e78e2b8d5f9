#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"
#include "platform/kernel/Vector3.h"

#include <vector>

namespace platform {
class AudioSource;
class GameObject;
}  // namespace platform

namespace Vantor {

class AudioObject;

/// Plays the music on one source and the short sounds on a pool of positioned players, honouring the
/// music and sound switches (`Account.BGMOn`, `Account.AudioOn`). One instance, `mInstance`, from Awake to
/// OnDestroy, kept across scene loads.
///
/// Its parts are found at Awake: the source of the child "BGM" and the AudioObject children in order (the
/// first doubles as the template of new players). The template the loader instantiates is built by
/// Template(): the clips of the sound bank, a looping music source, one hidden player and an AudioBGMChange
/// that starts the music.
class AudioManager : public platform::ComponentT<AudioManager> {
public:
    static AudioManager* mInstance;
    static constexpr const char* kTemplatePath = "Audio/AudioManager";
    static constexpr const char* kBGMChild = "BGM";
    /// How long a sound's player stays reserved unless the caller says otherwise.
    static constexpr float kDefaultDelayTime = 3.0f;

    AudioManager() = default;
    /// Copies the switches, clips and tuning; the copy finds its own parts.
    AudioManager(const AudioManager& other);

    platform::Ref<platform::AudioSource> mBGMAudio;
    std::vector<platform::Ref<AudioObject>> mAudioList;
    bool mIsBGMOn = true;
    bool mIsAudioOn = true;

    platform::AudioClipPtr mWinCip;
    platform::AudioClipPtr mLoseClip;
    platform::AudioClipPtr mCarClip;
    platform::AudioClipPtr mRobotDown;
    platform::AudioClipPtr mUnLockCard;
    platform::AudioClipPtr mCardBig;
    platform::AudioClipPtr mFuseClip;
    platform::AudioClipPtr mStartGameClip;
    platform::AudioClipPtr mPerfect;
    platform::AudioClipPtr mOoops;

    /// The tick of a hit, at most one per `mHitCD` seconds of game time (a melee brawl hits many times a
    /// frame), each player kept for `mHitDelayTime`.
    platform::AudioClipPtr mHitClip;
    float mHitCD = 0.08f;
    float mHitDelayTime = 0.3f;
    double mLastHitTime = -1e9;

    /// Plays `audioClip` once at `position` on a free player (the pool grows when none is free), which stays
    /// reserved for `delayTime` seconds. Nothing while the sound switch is off or without a clip.
    void PlayAudio(const platform::AudioClipPtr& audioClip, const platform::Vector3& position,
                   float delayTime = kDefaultDelayTime);
    /// PlayAudio of the hit tick, rate-limited by `mHitCD`.
    void PlayHitAudio(const platform::Vector3& position);
    /// Switches the music to `clip` from its start; with the music switch off it waits paused.
    void PlayBGM(const platform::AudioClipPtr& clip);
    void StopPlayBGM();
    /// Stores the music switch and resumes or pauses the music (its volume is left alone).
    void SetBGMOn(bool is_on);
    /// Stores the sound switch and shows or hides every player (hiding silences what is playing).
    void SetAudioOn(bool is_on);
    /// Both switches from the record ("True"/"False"; off when missing), then applied.
    void UpdateAudioSetting();

    /// Reserves a player for the caller's own use until ReturnAudio (it does not count down).
    AudioObject* GetCustomAudio();
    /// Gives a reserved player back: under the manager again, not looping, stopped, left enabled.
    void ReturnAudio(AudioObject* source);

    /// Players sounding now (for inspection).
    std::vector<AudioObject*> PlayingAudio() const;

    /// The manager's template (built on first use and kept in the template library).
    static platform::GameObject* Template();

    void Awake() override;
    void OnDestroy() override;

private:
    /// The first free player, or a new copy of the first one.
    AudioObject* ReservePlayer();
    /// A new hidden, idle player under `parent`.
    static AudioObject& AddPlayer(platform::GameObject& parent);
};

}  // namespace Vantor
