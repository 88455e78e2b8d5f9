#pragma once

#include "battle/ArrowResult.h"

namespace Vantor {

/// The battle's console commands: `arrow OFFSET` (test lever: the next start stops the aiming arrow at
/// OFFSET), `battle` (the battle's state) and `run-battle [MAX_SECONDS]` (runs frames until the battle
/// manager reports the finish or MAX_SECONDS of game time pass).
class BattleCommands {
public:
    /// Default limit of `run-battle`, game seconds.
    static constexpr double kDefaultRunSeconds = 180;

    static void Register();
    /// "ooops", "good", "great", "awesome", "perfect".
    static const char* RatingName(ArrowResult result);
};

}  // namespace Vantor
