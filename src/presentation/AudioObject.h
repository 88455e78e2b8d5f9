#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"

namespace platform {
class AudioSource;
}

namespace Vantor {

/// One pooled sound player of the AudioManager: its source, whether it is reserved, and how long the
/// reservation lasts. While reserved it counts its time down by the frame time; at zero it frees itself,
/// stops its source and hides its object.
class AudioObject : public platform::ComponentT<AudioObject> {
public:
    AudioObject() = default;
    /// Copies the reservation state; the copy finds its own source.
    AudioObject(const AudioObject& other)
        : ComponentT(other), mIsInUse(other.mIsInUse), mCurrentTime(other.mCurrentTime) {}

    platform::Ref<platform::AudioSource> mAudioSource;
    bool mIsInUse = false;
    /// Seconds left of the reservation.
    float mCurrentTime = 0;

    /// The source on this object (found on first use: an idle player's object is hidden and not yet awake).
    platform::AudioSource* audioSource();

    void Awake() override;
    void Update() override;
};

}  // namespace Vantor
