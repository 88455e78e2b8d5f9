/*
 * Registers the stage and formation component builders, then the battle scene itself.
 */
#include "battle/BattleSetupModule.h"

#include "battle/BattleSetupTemplates.h"
#include "battle/StageBattleScene.h"

namespace Vantor {

void BattleSetupModule::Register() {
    BattleSetupTemplates::Register();
    StageBattleScene::Register();
}

}  // namespace Vantor
