#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/kernel/Component.h"

#include <vector>

namespace Vantor {

/// Switches the music: to a random clip of `mBGM`, or to one by index (bound to buttons, or on start).
class AudioBGMChange : public platform::ComponentT<AudioBGMChange> {
public:
    std::vector<platform::AudioClipPtr> mBGM;
    /// Start the music when the component starts.
    bool mIsPlayWhenStart = false;

    /// A uniformly random clip of `mBGM` as the music; nothing when the list is empty.
    void OnClickChangeBGM();
    /// `mBGM[index]` as the music; an index outside the list is logged and ignored.
    void OnClickChangeBGMIndex(int index);

    void Start() override;
};

}  // namespace Vantor
