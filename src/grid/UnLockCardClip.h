#pragma once

#include "platform/kernel/Component.h"

namespace Vantor {

/// The unlock gallery's sounds: it answers the animation events of the animator on its object.
class UnLockCardClip : public platform::ComponentT<UnLockCardClip> {
public:
    /// The audio manager's clip of a new team kind's card.
    static constexpr const char* kClip = "mUnLockCard";
    static constexpr const char* kBigClip = "mCardBig";

    void Awake() override;
    /// Plays the unlock-card sound at the panel (animation event "UnLockNew").
    void UnLockNew();
    /// Plays the card's swell as it grows (animation event "CardBig").
    void CardBig();
};

}  // namespace Vantor
