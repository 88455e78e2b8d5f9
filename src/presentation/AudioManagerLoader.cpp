/*
 * Gives a scene its sound manager when none is registered yet.
 */
#include "presentation/AudioManagerLoader.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "presentation/AudioManager.h"

namespace Vantor {

void AudioManagerLoader::Start() {
    if (!AudioManager::mInstance) {
        platform::GameObject* manager_template =
            mAudioManager ? mAudioManager.get() : AudioManager::Template();
        if (manager_template)
            platform::GameObject::Instantiate(*manager_template, transform().parent());
        else
            platform::Log::Error("AudioManagerLoader: no AudioManager template");
    }
    // Reached on each path, including the one that only logs an error, so no loader outlives its
    // own Start.
    platform::Object::Destroy(&gameObject());
}

}  // namespace Vantor
