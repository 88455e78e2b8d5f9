// Building the next battle as the hub does between two battles: release the last one, free the unused
// templates, then prepare the table and build the stage and the formation from their files (placeholders
// replaced by unit copies), and the first frame that makes the stage's nav mesh and registers the enemy
// teams. The largest formation (Wave30: 22 teams, 65 units) on the City stage against the smallest (Wave01 on
// Grass).
#include "battle/BattleBuilder.h"
#include "battle/BattleSetupTemplates.h"
#include "battle/BattleTable.h"
#include "battle/BattleTemplates.h"
#include "battle/RobotBase.h"
#include "battle/StageBattleScene.h"
#include "config/ConfigManager.h"
#include "core/DataManager.h"
#include "core/GameLayers.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Paths.h"
#include "platform/nav/NavTemplates.h"
#include "platform/physics/PhysicsTemplates.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

void SetUpBattleScene(const std::string& stage, const std::string& formation) {
    platform::Engine::Reset();
    platform::Log::SetEnabled(false);
    platform::Paths::SetPersistentDataPath(
        (std::filesystem::temp_directory_path() / "quibbet-bench-battle").string());
    Vantor::GameLayers::Define();
    platform::RegisterPhysicsTemplates();
    platform::RegisterAnimatorTemplates();
    platform::RegisterNavTemplates();
    Vantor::BattleTemplates::Register();
    Vantor::BattleSetupTemplates::Register();
    platform::GameObject* host = platform::GameObject::Create("LoadGame");
    Vantor::DataManager& store = host->AddComponent<Vantor::DataManager>();
    Vantor::DataManager::DataItem group("Account", "", "");
    group.mIsDataGroup = true;
    group.mItemList.emplace_back("Level", "1", "");
    store.AddDataItem(std::move(group), store.mData);
    Vantor::ConfigManager& config = host->AddComponent<Vantor::ConfigManager>();
    config.mLevelConfig = {{stage, formation, 0, ""}};
    Vantor::StageBattleScene::Build();
}

void BM_NextBattle(benchmark::State& state, const std::string& stage, const std::string& formation) {
    SetUpBattleScene(stage, formation);
    Vantor::BattleBuilder& builder = *Vantor::BattleBuilder::mInstance;
    for (auto _ : state) {
        builder.ReleaseBattle();
        platform::Engine::Tick(1.0f / 30.0f);
        builder.BuildBattle();
        platform::Engine::Tick(1.0f / 30.0f);
    }
    state.counters["units"] = static_cast<double>(
        builder.mEnemyObject ? builder.mEnemyObject->GetComponentsInChildren<Vantor::RobotBase>().size() : 0);
    platform::Engine::Reset();
}

BENCHMARK_CAPTURE(BM_NextBattle, Wave01_Grass, std::string("Grass"), std::string("Wave01"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NextBattle, Wave30_City, std::string("City"), std::string("Wave30"))
    ->Unit(benchmark::kMillisecond);

}  // namespace
