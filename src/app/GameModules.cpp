/*
 * Runs the start-up registrations of the console, the platform layer and the game in one fixed
 * sequence. Nothing here remembers an earlier call, so calling RegisterAll again repeats them all.
 */
#include "app/GameModules.h"

#include "app/KernelCommands.h"
#include "battle/BattleFlowModule.h"
#include "battle/BattleModule.h"
#include "battle/BattleSetupModule.h"
#include "config/BootScenes.h"
#include "core/GameLayers.h"
#include "core/SaveCommands.h"
#include "grid/GridModule.h"
#include "hub/HubModule.h"
#include "platform/anim/Animator.h"
#include "platform/input/InputCommands.h"
#include "platform/nav/NavTemplates.h"
#include "platform/physics/PhysicsTemplates.h"
#include "platform/render/RenderTemplates.h"
#include "platform/render/gl/RenderCommands.h"
#include "platform/ui/UiCommands.h"
#include "platform/ui/UiTemplates.h"
#include "presentation/AudioModule.h"
#include "services/AdManager.h"

namespace app {

void GameModules::RegisterAll() {
    KernelCommands::Register();
    platform::RegisterAnimatorTemplates();
    platform::RegisterInputCommands();
    platform::RegisterPhysicsTemplates();
    platform::RegisterNavTemplates();
    platform::RegisterUiCommands();
    platform::RegisterUiTemplates();
    platform::RegisterRenderTemplates();
    platform::RegisterRenderCommands();
    // The platform's templates and commands are registered by this point, so the game's calls from
    // here on can build on them. A new module that needs another's registration goes below it.
    Vantor::GameLayers::Define();
    Vantor::BootScenes::Register();
    Vantor::SaveCommands::Register();
    Vantor::BattleModule::Register();
    Vantor::BattleSetupModule::Register();
    Vantor::BattleFlowModule::Register();
    Vantor::GridModule::Register();
    Vantor::HubModule::Register();
    Vantor::AudioModule::Register();
    Vantor::AdManager::Register();
}

}  // namespace app
