/*
 * Lets a pooled sound player free itself when its time runs out.
 */
#include "presentation/AudioObject.h"

#include "platform/audio/AudioSource.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Time.h"

namespace Vantor {

platform::AudioSource* AudioObject::audioSource() {
    if (!mAudioSource) mAudioSource = GetComponent<platform::AudioSource>();
    return mAudioSource.get();
}

void AudioObject::Awake() {
    audioSource();
}

void AudioObject::Update() {
    if (!mIsInUse) return;
    // With 0.01 s left and a 0.016 s frame the value becomes -0.006, which ends the reservation
    // just as exact zero does.
    mCurrentTime -= platform::Time::deltaTime();
    if (mCurrentTime > 0) return;
    mIsInUse = false;
    if (platform::AudioSource* source = audioSource()) source->Stop();
    gameObject().SetActive(false);
}

}  // namespace Vantor
