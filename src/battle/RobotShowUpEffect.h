#pragma once

#include "platform/kernel/Component.h"

namespace Vantor {

/// Plays the appearance burst on the ground under its object when the animation event "RobotTeamShowUp" of
/// the animator on the same object fires.
class RobotShowUpEffect : public platform::ComponentT<RobotShowUpEffect> {
public:
    void RobotTeamShowUp();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Vantor
