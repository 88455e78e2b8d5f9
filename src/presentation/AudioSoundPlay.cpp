/*
 * Passes a button click on to the shared sound manager, and does nothing while there is none.
 */
#include "presentation/AudioSoundPlay.h"

#include "platform/kernel/GameObject.h"
#include "presentation/AudioManager.h"

namespace Vantor {

void AudioSoundPlay::OnClickPlay() {
    if (AudioManager* manager = AudioManager::mInstance)
        manager->PlayAudio(mAudioClip, transform().position());
}

}  // namespace Vantor
