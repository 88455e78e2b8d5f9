#pragma once

#include "platform/kernel/Component.h"

namespace Vantor {

/// Removes its object once it has shown for `mSeconds` of game time (one-shot effect copies, which
/// nobody else cleans up).
class EffectLifetime : public platform::ComponentT<EffectLifetime> {
public:
    float mSeconds = 2.0f;

    /// Seconds shown so far.
    float age() const { return mAge; }

    void Update() override;

private:
    float mAge = 0.0f;
};

}  // namespace Vantor
