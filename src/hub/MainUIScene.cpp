#include "hub/MainUIScene.h"

#include "core/UiBuilder.h"
#include "grid/Get3TeamPanel.h"
#include "grid/GetSynthesisPanel.h"
#include "grid/GetTeamPanel.h"
#include "grid/GoldPanel.h"
#include "grid/GridSceneBuilder.h"
#include "grid/MainPanel.h"
#include "grid/UnlockTeamPanel.h"
#include "hub/BattleLosePanel.h"
#include "hub/BattleWinBossPanel.h"
#include "hub/BattleWinPanel.h"
#include "hub/GamingPanel.h"
#include "hub/MainUI.h"
#include "hub/SaveNoticePanel.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/LayerMask.h"
#include "platform/kernel/Quaternion.h"
#include "platform/kernel/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "services/WeekPanel.h"

namespace Vantor {

namespace {

// Behind the player's side, looking down the field at about 47 degrees: the grid in the lower half of the
// screen, the enemy formation in the upper half. The camera manager moves it from here.
const platform::Vector3 kCameraPosition{0, 24, -24};
const platform::Vector3 kCameraTarget{0, 0, -2};
constexpr int kMainCanvasOrder = 10;

platform::Camera& CreateCamera(const char* name, const char* tag) {
    platform::GameObject* go = platform::GameObject::Create(name);
    go->SetTag(tag);
    go->transform().SetPosition(kCameraPosition);
    go->transform().SetRotation(platform::Quaternion::LookRotation(kCameraTarget - kCameraPosition));
    auto& camera = go->AddComponent<platform::Camera>();
    camera.SetFieldOfView(60);
    camera.SetClipPlanes(0.3f, 200.0f);
    return camera;
}

}  // namespace

MainUI& MainUIScene::Build() {
    CreateCamera("Main Camera", "MainCamera");
    // Draws the canvas during the level-2 tutorial; hidden until then.
    platform::Camera& ui_camera = CreateCamera("MainUICamera", "Untagged");
    ui_camera.SetDepth(1);
    ui_camera.SetClearFlags(platform::CameraClearFlags::Depth);
    // It draws the canvas only; the field stays the main camera's.
    ui_camera.SetCullingMask(static_cast<int>(platform::LayerMask::GetMask({"UI"})));
    ui_camera.SetEnabled(false);

    GridSceneBuilder::Build();

    platform::Canvas& canvas = UiBuilder::Canvas("MainUI", kMainCanvasOrder);
    platform::Transform& root = canvas.transform();
    MainUI& hub = canvas.gameObject().AddComponent<MainUI>();
    hub.mMainUICanvas = &canvas;
    hub.mMainUICamera = &ui_camera;

    // Sibling order is draw order: the hub panel at the bottom, the reveals over the offers that open them,
    // the notice on top.
    hub.mMainPanel = &MainPanel::Build(root);
    hub.mGamingPanel = &GamingPanel::Build(root);
    hub.mBattleWinPanel = &BattleWinPanel::Build(root);
    hub.mBattleLosePanel = &BattleLosePanel::Build(root);
    hub.mBattleWinBossPanel = &BattleWinBossPanel::Build(root);
    hub.mGoldPanel = &GoldPanel::Build(root);
    hub.mWeekPanel = &WeekPanel::Build(root);
    hub.mGetTeamPanel = &GetTeamPanel::Build(root, "GetTeamPanel");
    hub.mGetGoldPanel = &GetTeamPanel::Build(root, "GetGoldPanel", true);
    hub.mGet3TeamPanel = &Get3TeamPanel::Build(root, "Get3TeamPanel");
    hub.mGetSynthesisPanel = &GetSynthesisPanel::Build(root, "GetSynthesisPanel");
    hub.mUnlockTeamPanel = &UnlockTeamPanel::Build(root, "UnlockTeamPanel");
    hub.mSaveNoticePanel = &SaveNoticePanel::Build(root);
    return hub;
}

void MainUIScene::Register() {
    platform::SceneManager::RegisterScene(kSceneName, [](platform::Scene&) { Build(); });
}

}  // namespace Vantor
