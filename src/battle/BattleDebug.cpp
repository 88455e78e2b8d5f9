/*
 * Puts three test buttons on a canvas and connects them to the grid, the camera and the battle
 * manager. Build creates the buttons before it adds the component, because Awake finds them by
 * name under its own transform. The managers are looked up at each click, and an absent one is
 * skipped.
 */
#include "battle/BattleDebug.h"

#include "battle/BattleManager.h"
#include "core/UiBuilder.h"
#include "grid/RobotGridManager.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Time.h"
#include "platform/ui/Button.h"
#include "presentation/CameraManager.h"

namespace Vantor {

namespace {

constexpr int kDebugFrameRate = 30;

// Does nothing when the child or its Button is missing, so a name changed in Build has to be
// changed in Awake as well.
void Wire(platform::Transform& root, const char* name, platform::Component& owner,
          std::function<void()> action) {
    platform::Transform* t = root.Find(name);
    platform::Button* button = t ? t->gameObject().GetComponent<platform::Button>() : nullptr;
    if (button) button->onClick().AddListener(std::move(action), &owner);
}

}  // namespace

BattleDebug& BattleDebug::Build(platform::Transform& canvas) {
    platform::GameObject& root = UiBuilder::Stretch(canvas, "BattleDebug");
    const platform::Color grey = platform::Color::FromRgb(0x596270);
    // The first string is the object name that Awake searches for, the later one the caption, so
    // "Video" shows TEAM. The rows are 100 apart and 90 high, which leaves a gap of 10.
    UiBuilder::Button(root.transform(), "Video", "ui/button_grey", "TEAM", {0.0f, 1.0f}, {130, -420},
                      {220, 90}, grey);
    UiBuilder::Button(root.transform(), "Grid", "ui/button_grey", "SLOT", {0.0f, 1.0f}, {130, -520},
                      {220, 90}, grey);
    UiBuilder::Button(root.transform(), "Fight", "ui/button_grey", "FIGHT", {0.0f, 1.0f}, {130, -620},
                      {220, 90}, grey);
    return root.AddComponent<BattleDebug>();
}

void BattleDebug::Awake() {
    Wire(transform(), "Video", *this, [this] { OnClickVideo(); });
    Wire(transform(), "Grid", *this, [this] { OnClickGrid(); });
    Wire(transform(), "Fight", *this, [this] { OnClickFight(); });
}

void BattleDebug::OnClickVideo() {
    if (RobotGridManager* grid = RobotGridManager::mInstance) grid->GetARobotTeam();
}

void BattleDebug::OnClickGrid() {
    if (RobotGridManager* grid = RobotGridManager::mInstance) grid->UnLockAGrid();
    // Comes after the unlock, so the framing is worked out with the new slot already requested.
    if (CameraManager* camera = CameraManager::mInstance) camera->UpdateCameraReadyTarget();
}

// The frame settings come before the start. When a hub exists, an accepted StartBattle then asks
// it for the game frame rate, after the rate set here.
void BattleDebug::OnClickFight() {
    platform::Time::SetVSyncCount(0);
    platform::Time::SetTargetFrameRate(kDebugFrameRate);
    if (BattleManager* battle = BattleManager::mInstance) battle->StartBattle();
}

}  // namespace Vantor
