#pragma once

namespace Vantor {

/// The game's physics and picking layers. Indices are fixed so that templates, masks and the
/// collision matrix agree everywhere.
class GameLayers {
public:
    static constexpr int Player = 8;  ///< the player's units and teams
    static constexpr int AI = 9;      ///< the enemy side
    static constexpr int Ground =
        10;  ///< the stage; its trigger objects named "die" kill units that enter them
    static constexpr int Grid = 11;   ///< the slots' pointer colliders
    static constexpr int Block = 12;  ///< team blocks on the grid (picked by the pointer, never fight)

    /// Names the layers (idempotent).
    static void Define();
};

}  // namespace Vantor
