#include "config/BootScenes.h"

#include "config/ConfigManager.h"
#include "config/ConfigManagerLoader.h"
#include "core/DataManagerLoader.h"
#include "core/EventManager.h"
#include "core/EventManagerLoader.h"
#include "core/LoadGame.h"
#include "core/LoadGameManager.h"
#include "core/LoadingPanel.h"
#include "core/ReloadTheGame.h"
#include "core/StartUp.h"
#include "platform/console/CommandRegistry.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/SceneManager.h"
#include "presentation/AudioManagerLoader.h"

namespace Vantor {

namespace {

void ConvertTables(ConfigManager& config) {
    config.SetUpConverters();
    const std::vector<TableProblem> problems = config.ConvertAll();
    if (problems.empty()) return;
    // A broken table is a build defect: say where, once, and stop (even with the log switched off).
    platform::Log::Write(platform::Log::Level::Error,
                         "the game data is broken: " + problems.front().ToString());
    platform::Engine::Quit(1);
}

}  // namespace

void BootScenes::BuildLoadGame() {
    using platform::GameObject;
    GameObject::Create("LoadGameManager")->AddComponent<LoadGameManager>();
    // The save store first: the account converter among the tables needs it.
    GameObject::Create("DataManager")->AddComponent<DataManagerLoader>();
    // Before LoadGame, whose start applies the record's sound switches to the manager this makes.
    GameObject::Create("AudioManagerLoader")->AddComponent<AudioManagerLoader>();

    GameObject* config_object = GameObject::Create("ConfigManager");
    ConfigManager& config = config_object->AddComponent<ConfigManager>();
    GameObject::DontDestroyOnLoad(config_object);
    ConvertTables(config);
    config_object->AddComponent<ConfigManagerLoader>();

    GameObject* events = GameObject::Create("EventManager");
    events->AddComponent<EventManager>();
    events->AddComponent<EventManagerLoader>();
    GameObject::DontDestroyOnLoad(events);

    GameObject* loading = GameObject::Create("LoadingPanel");
    loading->AddComponent<LoadingPanel>();
    GameObject::DontDestroyOnLoad(loading);

    GameObject::Create("LoadGame")->AddComponent<LoadGame>();
}

void BootScenes::Register() {
    using platform::SceneManager;
    SceneManager::RegisterScene(
        kStartUp, [](platform::Scene&) { platform::GameObject::Create("StartUp")->AddComponent<StartUp>(); });
    SceneManager::RegisterScene(kLoadGame, [](platform::Scene&) { BuildLoadGame(); });
    SceneManager::RegisterScene(ReloadTheGame::kSceneName, [](platform::Scene&) {
        platform::GameObject::Create("ReloadTheGame")->AddComponent<ReloadTheGame>();
    });
    // Until the hub says otherwise, the game is ready for the console once the main scene is there.
    platform::CommandRegistry::SetReadyCheck([] { return SceneManager::GetSceneByName(kMainUI) != nullptr; });
    // Stand-ins; the hub and the battle register the real scenes after this.
    if (!SceneManager::IsRegistered(kMainUI)) SceneManager::RegisterScene(kMainUI, [](platform::Scene&) {});
    if (!SceneManager::IsRegistered(kStageBattle))
        SceneManager::RegisterScene(kStageBattle, [](platform::Scene&) {});
}

}  // namespace Vantor
