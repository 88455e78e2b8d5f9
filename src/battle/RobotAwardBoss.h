#pragma once

#include "battle/RobotBase.h"

namespace Vantor {

/// The bonus target of the bonus levels: it never acts on its own (no creation step, no cooldown, no
/// steering), pays gold per melee hit and runs away when the countdown ends. Its template sets
/// `mIsAwardBoss` and an id level of 6. As it weakens its animations speed up: twice as fast below half
/// health, three times below three tenths.
class RobotAwardBoss : public LinkFreeComponentT<RobotAwardBoss, RobotBase> {
public:
    void AttackEnemy() override;

    /// The animation speed for a health ratio (current over full health).
    static float AnimationSpeedFor(float health_ratio);

    /// Only the animation speed follows the health, and a fleeing target keeps fleeing; the unit's other
    /// per-frame rules do not apply.
    void Update() override;

protected:
    /// The bonus target has no creation step: it keeps its navigation agent as the template left it.
    void InitAtCreation() override {}
};

}  // namespace Vantor
