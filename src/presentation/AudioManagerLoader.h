#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"

namespace platform {
class GameObject;
}

namespace Vantor {

/// Placed in every scene that needs sound: when it starts and there is no AudioManager yet, it creates one
/// from `mAudioManager` (the built-in template when unset) under its own parent; in every case it then
/// removes its own object.
class AudioManagerLoader : public platform::ComponentT<AudioManagerLoader> {
public:
    platform::Ref<platform::GameObject> mAudioManager;

    void Start() override;
};

}  // namespace Vantor
