/*
 * Passes the registration of the battle component builders on to BattleTemplates.
 */
#include "battle/BattleModule.h"

#include "battle/BattleTemplates.h"

namespace Vantor {

void BattleModule::Register() {
    BattleTemplates::Register();
}

}  // namespace Vantor
