/*
 * Gives the platform the names that belong to the five fixed layer indices, 8 to 12.
 */
#include "core/GameLayers.h"

#include "platform/kernel/LayerMask.h"

namespace Vantor {

void GameLayers::Define() {
    platform::LayerMask::Define(Player, "Player");
    platform::LayerMask::Define(AI, "AI");
    platform::LayerMask::Define(Ground, "Ground");
    platform::LayerMask::Define(Grid, "Grid");
    platform::LayerMask::Define(Block, "Block");
}

}  // namespace Vantor
