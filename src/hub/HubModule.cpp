#include "hub/HubModule.h"

#include "core/UiParts.h"
#include "grid/Get3TeamPanel.h"
#include "grid/GetTeamPanel.h"
#include "grid/GoldPanel.h"
#include "grid/MainPanel.h"
#include "grid/RobotGridManager.h"
#include "grid/UnlockTeamPanel.h"
#include "hub/HubCommands.h"
#include "hub/MainUI.h"
#include "hub/MainUIScene.h"
#include "hub/SaveNoticePanel.h"
#include "platform/console/CommandRegistry.h"
#include "services/WeekPanel.h"

namespace Vantor {

namespace {

/// The grid takes no input while a panel that owns the pointer shows, or without the hub.
bool IsGridInputBlocked() {
    const MainUI* hub = MainUI::mInstance;
    if (!hub) return true;
    for (const GetTeamPanel* reveal : {hub->mGetTeamPanel.get(), hub->mGetGoldPanel.get()})
        if (reveal && reveal->IsBackdropShown()) return true;
    if (const Get3TeamPanel* pack = hub->mGet3TeamPanel.get(); pack && pack->IsBackdropShown()) return true;
    if (const UnlockTeamPanel* unlock = hub->mUnlockTeamPanel.get(); unlock && unlock->IsBackdropShown())
        return true;
    // The shop and the level-six panel block it too once they exist.
    // The hub's own modal panels cover the grid with their backdrops as well.
    return UiParts::IsActive(hub->mGoldPanel.get()) || UiParts::IsActive(hub->mWeekPanel.get()) ||
           UiParts::IsActive(hub->mSaveNoticePanel.get());
}

void SetGridHooks() {
    GridHubHooks& hooks = RobotGridManager::sHooks;
    hooks.mIsInputBlocked = IsGridInputBlocked;
    hooks.mRefreshMainPanel = [] {
        if (MainPanel* panel = MainPanel::mInstance) panel->UpdatePanelInfo();
    };
    hooks.mOnFirstMerge = [] {
        // The tutorial panel hides here too once it exists.
        if (MainPanel* panel = MainPanel::mInstance)
            if (platform::GameObject* hand = panel->HandTeach.get()) hand->SetActive(false);
    };
}

}  // namespace

void HubModule::Register() {
    MainUIScene::Register();
    HubCommands::Register();
    SetGridHooks();
    // The console's first command waits for the hub: loading screen hidden, the panels the boot opened at
    // rest.
    platform::CommandRegistry::SetReadyCheck([] {
        return MainUI::mInstance && MainUI::mInstance->IsBootDone() && MainUI::mInstance->IsSettled();
    });
}

}  // namespace Vantor
