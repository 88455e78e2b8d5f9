#pragma once

#include "battle/RobotTeam.h"

#include <vector>

namespace Vantor {

/// A team of an enemy formation. Its placeholders are replaced by units when the battle is set up.
class RobotTeamEnemy : public LinkFreeComponentT<RobotTeamEnemy, RobotTeam> {
public:
    /// The placeholders: descendants marked `RobotEnemyPlaceholder`, collected at Awake in hierarchy order.
    std::vector<platform::Ref<platform::GameObject>> mRobotResourceObjList;

    void Awake() override;
    /// The creation step, before the team's first frame (after the battle setup replaced the placeholders):
    /// takes the active units among its descendants as its units, registers with the roster and has the hub
    /// refresh its enemy count.
    void Start() override;

    void StartBattle() override;
    bool IsRunOver() override;
    void DropLinks() override;
};

}  // namespace Vantor
