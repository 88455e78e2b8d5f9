#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/kernel/Component.h"

namespace Vantor {

/// Lets a button play a sound: OnClickPlay plays `mAudioClip` at the button's position.
class AudioSoundPlay : public platform::ComponentT<AudioSoundPlay> {
public:
    platform::AudioClipPtr mAudioClip;

    void OnClickPlay();
};

}  // namespace Vantor
