#pragma once

#include "battle/RobotBase.h"

namespace Vantor {

/// The giant: strikes with the heavy attack.
class RobotGiant : public LinkFreeComponentT<RobotGiant, RobotBase> {
public:
    void AttackEnemy() override;
};

}  // namespace Vantor
