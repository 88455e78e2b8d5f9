/*
 * Plays music through a single source and short sounds through a pool of reusable players, each
 * behind its own on/off switch. Awake finds the source and the players among the children, so the
 * music calls do nothing before it has run. A sound takes a free player from ReservePlayer, or a
 * new copy when all are busy, and marks it in use for a given time. Callers can also hold a player
 * themselves between GetCustomAudio and ReturnAudio. Template builds the object hierarchy that
 * Awake expects.
 */
#include "presentation/AudioManager.h"

#include "core/AccountConfig.h"
#include "platform/audio/AudioSource.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Resources.h"
#include "platform/kernel/Time.h"
#include "presentation/AudioBGMChange.h"
#include "presentation/AudioObject.h"
#include "presentation/AudioSoundBank.h"

#include <algorithm>
#include <limits>

namespace Vantor {

using platform::AudioSource;
using platform::GameObject;

// Null before the first Awake and after the current manager is destroyed, so users have to test
// it.
AudioManager* AudioManager::mInstance = nullptr;

// The music source, the player list and the last hit time are left out on purpose: the references
// belong to the original's children, and Awake gathers the copy's own. A new setting must be added
// to this list, or copies made from the template fall back to its default.
AudioManager::AudioManager(const AudioManager& other)
    : ComponentT(other),
      mIsBGMOn(other.mIsBGMOn),
      mIsAudioOn(other.mIsAudioOn),
      mWinCip(other.mWinCip),
      mLoseClip(other.mLoseClip),
      mCarClip(other.mCarClip),
      mRobotDown(other.mRobotDown),
      mUnLockCard(other.mUnLockCard),
      mCardBig(other.mCardBig),
      mFuseClip(other.mFuseClip),
      mStartGameClip(other.mStartGameClip),
      mPerfect(other.mPerfect),
      mOoops(other.mOoops),
      mHitClip(other.mHitClip),
      mHitCD(other.mHitCD),
      mHitDelayTime(other.mHitDelayTime) {}

void AudioManager::Awake() {
    mInstance = this;
    GameObject::DontDestroyOnLoad(&gameObject());
    if (platform::Transform* bgm = transform().Find(kBGMChild))
        mBGMAudio = bgm->gameObject().GetComponent<AudioSource>();
    // Emptied first so that the list holds only this object's own children, each once.
    mAudioList.clear();
    // The argument asks for inactive children too, which matters because AddPlayer leaves its
    // players hidden.
    for (AudioObject* player : gameObject().GetComponentsInChildren<AudioObject>(true))
        mAudioList.emplace_back(player);
    if (!mBGMAudio) platform::Log::Warning("AudioManager: no child '{}' with a music source", kBGMChild);
    if (mAudioList.empty()) platform::Log::Warning("AudioManager: no sound player among its children");
}

void AudioManager::OnDestroy() {
    // If a second manager has already taken over, destroying the first must not clear the
    // reference to it.
    if (mInstance == this) mInstance = nullptr;
}

// Returns the first free player but does not mark it: the caller sets mIsInUse, and until then a
// second call would return the same one.
AudioObject* AudioManager::ReservePlayer() {
    // A player handed out by GetCustomAudio may have gone with the object its caller put it under.
    std::erase_if(mAudioList, [](const platform::Ref<AudioObject>& p) { return !p; });
    for (const platform::Ref<AudioObject>& player : mAudioList)
        if (!player->mIsInUse) return player.get();
    AudioObject* player = nullptr;
    if (mAudioList.empty()) {
        player = &AddPlayer(gameObject());  // the first one is gone too: start afresh
    } else {
        // The parent is given explicitly because the first player may currently sit under some
        // caller's object.
        player = GameObject::Instantiate(mAudioList.front()->gameObject(), &transform())
                     ->GetComponent<AudioObject>();
        // A copy is made only when every player is busy, so the model's flag is set and must not
        // carry over to the copy.
        player->mIsInUse = false;
    }
    mAudioList.emplace_back(player);
    return player;
}

void AudioManager::PlayAudio(const platform::AudioClipPtr& audioClip, const platform::Vector3& position,
                             float delayTime) {
    if (!mIsAudioOn) return;
    if (!audioClip) {
        platform::Log::Warning("AudioManager.PlayAudio: no clip");
        return;
    }
    AudioObject* player = ReservePlayer();
    AudioSource* source = player ? player->audioSource() : nullptr;
    // Leaves before the player is marked, so one without a source is not kept reserved.
    if (!source) return;
    player->mIsInUse = true;
    // Undoes a loop setting that a holder from GetCustomAudio may have left on a player, or on the
    // model it was copied from.
    source->SetLoop(false);
    source->SetClip(audioClip);
    player->transform().SetPosition(position);
    player->mCurrentTime = delayTime;
    // Idle players may be hidden, so the object is shown before its source is started.
    player->gameObject().SetActive(true);
    source->Play();
}

void AudioManager::PlayHitAudio(const platform::Vector3& position) {
    if (!mIsAudioOn) return;
    const double now = platform::Time::time();
    // With mHitCD at 0.08, hits at 10.00, 10.05 and 10.09 play the first and third. The dropped
    // one does not move mLastHitTime, otherwise a steady stream of hits would stay silent.
    if (now - mLastHitTime < mHitCD) return;
    mLastHitTime = now;
    PlayAudio(mHitClip, position, mHitDelayTime);
}

void AudioManager::PlayBGM(const platform::AudioClipPtr& clip) {
    AudioSource* music = mBGMAudio.get();
    if (!music) return;
    music->Stop();
    music->SetClip(clip);
    music->Play();
    // Started and then paused rather than not started, so that SetBGMOn(true) has something to
    // resume.
    if (!mIsBGMOn) music->Pause();
}

void AudioManager::StopPlayBGM() {
    if (AudioSource* music = mBGMAudio.get()) music->Stop();
}

void AudioManager::SetBGMOn(bool is_on) {
    mIsBGMOn = is_on;
    AudioSource* music = mBGMAudio.get();
    if (!music) return;
    if (is_on)
        music->UnPause();
    else
        music->Pause();
}

void AudioManager::SetAudioOn(bool is_on) {
    mIsAudioOn = is_on;
    // Entries are tested because only ReservePlayer removes destroyed players from the list.
    for (const platform::Ref<AudioObject>& player : mAudioList)
        if (player) player->gameObject().SetActive(is_on);
}

void AudioManager::UpdateAudioSetting() {
    mIsBGMOn = AccountConfig::GetBool(AccountConfig::kBGMOn, false);
    mIsAudioOn = AccountConfig::GetBool(AccountConfig::kAudioOn, false);
    SetBGMOn(mIsBGMOn);
    SetAudioOn(mIsAudioOn);
}

// Takes a player from the same pool as PlayAudio, without looking at the sound switch. The result
// may be null, and the caller must hand it back through ReturnAudio to make it available again.
AudioObject* AudioManager::GetCustomAudio() {
    AudioObject* player = ReservePlayer();
    if (!player) return nullptr;
    player->mIsInUse = true;
    // Held until ReturnAudio: the countdown never reaches it.
    player->mCurrentTime = std::numeric_limits<float>::infinity();
    player->gameObject().SetActive(true);
    // The player and its source are enabled explicitly, as an earlier holder may have disabled
    // either.
    player->SetEnabled(true);
    if (AudioSource* source = player->audioSource()) source->SetEnabled(true);
    return player;
}

void AudioManager::ReturnAudio(AudioObject* source) {
    if (!source) return;
    for (const platform::Ref<AudioObject>& player : mAudioList) {
        if (player.get() != source) continue;
        // The holder may have moved the player under its own object; back under the manager it no
        // longer goes when that object is destroyed.
        source->transform().SetParent(&transform());
        if (AudioSource* s = source->audioSource()) {
            s->SetLoop(false);
            s->Stop();
        }
        source->mIsInUse = false;
        source->mCurrentTime = 0;
        return;
    }
    platform::Log::Warning("AudioManager.ReturnAudio: '{}' is not one of its players",
                           source->gameObject().name());
}

std::vector<AudioObject*> AudioManager::PlayingAudio() const {
    std::vector<AudioObject*> out;
    for (const platform::Ref<AudioObject>& player : mAudioList)
        if (AudioObject* p = player.get(); p && p->audioSource() && p->audioSource()->isPlaying())
            out.push_back(p);
    return out;
}

// Does not add the player to mAudioList: ReservePlayer appends it itself, and a template's player
// is found by Awake of the instance.
AudioObject& AudioManager::AddPlayer(GameObject& parent) {
    GameObject* player = GameObject::Create("AudioObject", &parent.transform());
    player->AddComponent<AudioSource>();
    AudioObject& object = player->AddComponent<AudioObject>();
    player->SetActive(false);  // idle players are hidden
    return object;
}

GameObject* AudioManager::Template() {
    if (GameObject* existing = platform::Resources::TryLoad(kTemplatePath)) return existing;
    // The bank is installed before any of its clips are asked for below.
    AudioSoundBank::Install();
    GameObject* root = platform::Resources::CreateTemplate(kTemplatePath, "AudioManager");
    AudioManager& manager = root->AddComponent<AudioManager>();
    using Bank = AudioSoundBank;
    manager.mWinCip = Bank::Clip(Bank::kWin);
    manager.mLoseClip = Bank::Clip(Bank::kLose);
    manager.mCarClip = Bank::Clip(Bank::kCard);
    manager.mRobotDown = Bank::Clip(Bank::kRobotDown);
    manager.mUnLockCard = Bank::Clip(Bank::kUnLockCard);
    manager.mCardBig = Bank::Clip(Bank::kCardBig);
    manager.mFuseClip = Bank::Clip(Bank::kFuse);
    manager.mStartGameClip = Bank::Clip(Bank::kStartGame);
    manager.mPerfect = Bank::Clip(Bank::kPerfect);
    manager.mOoops = Bank::Clip(Bank::kOoops);
    manager.mHitClip = Bank::Clip(Bank::kHit);

    // Awake looks this child up by the same constant. Looping is set here because PlayBGM does not
    // touch it.
    GameObject::Create(kBGMChild, &root->transform())->AddComponent<AudioSource>().SetLoop(true);

    // One player is enough, as ReservePlayer copies it when more are needed.
    AddPlayer(*root);

    AudioBGMChange& music =
        GameObject::Create("BGMChange", &root->transform())->AddComponent<AudioBGMChange>();
    music.mBGM = {Bank::Clip(Bank::kBGM)};
    // On start the component picks its only clip and passes it to PlayBGM through mInstance, which
    // Awake has set by then.
    music.mIsPlayWhenStart = true;
    return root;
}

}  // namespace Vantor
