#pragma once

#include "platform/kernel/Component.h"

namespace platform {
class Transform;
}  // namespace platform

namespace Vantor {

/// The three test buttons of the battle's debug canvas: a new team, a new slot, and a fight at the hub's
/// frame rate.
class BattleDebug : public platform::ComponentT<BattleDebug> {
public:
    /// Builds the buttons "Video", "Grid" and "Fight" under `canvas` and adds the component, which wires
    /// them.
    static BattleDebug& Build(platform::Transform& canvas);

    /// Asks the grid for one new team.
    void OnClickVideo();
    /// Unlocks the next slot and re-frames the ready camera.
    void OnClickGrid();
    /// Vertical sync off, 30 frames per second, and the battle starts.
    void OnClickFight();

    void Awake() override;
};

}  // namespace Vantor
