/*
 * Passes the battle flow's registration on to its console commands.
 */
#include "battle/BattleFlowModule.h"

#include "battle/BattleCommands.h"

namespace Vantor {

void BattleFlowModule::Register() {
    BattleCommands::Register();
}

}  // namespace Vantor
