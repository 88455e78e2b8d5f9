#include "app/GameModules.h"

#include "app/KernelCommands.h"
#include "core/GameLayers.h"

namespace app {

void GameModules::RegisterAll() {
    KernelCommands::Register();
    Vantor::GameLayers::Define();
}

}  // namespace app
