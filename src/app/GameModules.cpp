#include "app/GameModules.h"

#include "app/KernelCommands.h"
#include "config/BootScenes.h"
#include "core/GameLayers.h"
#include "core/SaveCommands.h"
#include "platform/anim/Animator.h"
#include "platform/input/InputCommands.h"
#include "platform/ui/UiCommands.h"
#include "platform/ui/UiTemplates.h"

namespace app {

void GameModules::RegisterAll() {
    KernelCommands::Register();
    platform::RegisterAnimatorTemplates();
    platform::RegisterInputCommands();
    platform::RegisterUiCommands();
    platform::RegisterUiTemplates();
    Vantor::GameLayers::Define();
    Vantor::BootScenes::Register();
    Vantor::SaveCommands::Register();
}

}  // namespace app
