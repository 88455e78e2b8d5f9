#pragma once

#include "battle/RobotBase.h"

namespace Vantor {

/// The plain melee unit.
class RobotSoldier : public LinkFreeComponentT<RobotSoldier, RobotBase> {
public:
    void AttackEnemy() override;
};

}  // namespace Vantor
