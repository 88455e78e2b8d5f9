#include "core/ReloadTheGame.h"

#include "core/LoadGame.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Resources.h"
#include "platform/kernel/SceneManager.h"
#include "platform/tween/Tween.h"

namespace Vantor {

void ReloadTheGame::Start() {
    StartCoroutine(Reload());
}

platform::Routine ReloadTheGame::Reload() {
    platform::Tween::KillAll(false);
    platform::Resources::UnloadUnusedAssets();
    // A single load replaces every scene, this one included: the component keeps itself alive across
    // the load so that it can see it finish, then goes.
    platform::GameObject::DontDestroyOnLoad(&gameObject());
    platform::AsyncOperation op =
        platform::SceneManager::LoadSceneAsync(LoadGame::kMainUIScene, platform::LoadSceneMode::Single);
    while (!op.isDone())
        co_await platform::WaitForEndOfFrame{};
    platform::SceneManager::UnloadScene(kSceneName);
    platform::Object::Destroy(&gameObject());
}

}  // namespace Vantor
