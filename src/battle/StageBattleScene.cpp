/*
 * Assembles the objects a battle needs, in dependency order: the table first, then the builder
 * with its two child roots, then the manager that receives the builder, and last the camera and
 * effect managers. Registration only stores the recipe, which runs when the scene is built.
 */
#include "battle/StageBattleScene.h"

#include "battle/BattleBuilder.h"
#include "battle/BattleManager.h"
#include "battle/BattleTable.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/SceneManager.h"
#include "presentation/CameraManager.h"
#include "presentation/EffectManager.h"

namespace Vantor {

void StageBattleScene::Build() {
    platform::GameObject::Create("BattleTable")->AddComponent<BattleTable>();

    platform::GameObject* builder_object = platform::GameObject::Create("BattleBuilder");
    platform::GameObject* scene_root =
        platform::GameObject::Create("SceneRoot", &builder_object->transform());
    platform::GameObject* enemy_root =
        platform::GameObject::Create("EnemyRoot", &builder_object->transform());
    BattleBuilder& builder = builder_object->AddComponent<BattleBuilder>();
    // The roots and the catalogue are filled in before the builder is handed to the battle
    // manager.
    builder.mSceneRoot = &scene_root->transform();
    builder.mEnemyRoot = &enemy_root->transform();
    builder.mRobotEnemyList = BattleBuilder::ShippedCatalogue();
    BattleManager::Create(&builder);

    CameraManager::Create({0.0f, 0.0f, kEnemyPointZ});
    EffectManager::Create();
}

void StageBattleScene::Register() {
    platform::SceneManager::RegisterScene(kName, [](platform::Scene&) { Build(); });
}

}  // namespace Vantor
