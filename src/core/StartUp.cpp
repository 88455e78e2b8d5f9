/*
 * Prepares the game in its first scene, then hands over to the loading scene. Modules queue steps
 * through AddPersistentComponent beforehand, and Start runs them in the order added, on an object
 * that outlives the scene; a step queued after that is not run by that Start.
 */
#include "core/StartUp.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Paths.h"
#include "platform/kernel/SceneManager.h"
#include "platform/storage/Prefs.h"
#include "platform/text/Localization.h"

#include <vector>

namespace Vantor {

namespace {

// Created on first use, so a step can be queued even while other globals are still being
// initialised.
std::vector<std::function<void(platform::GameObject&)>>& PersistentSteps() {
    static std::vector<std::function<void(platform::GameObject&)>> steps;
    return steps;
}

}  // namespace

void StartUp::AddPersistentComponent(std::function<void(platform::GameObject&)> add) {
    PersistentSteps().push_back(std::move(add));
}

void StartUp::Start() {
    platform::Log::Info("path: {}", platform::Paths::PersistentDataPath());
    platform::Localization::SetLanguage("English");
    platform::Prefs::Shared().SetInt(kStartUpPref, 1);
    // Marked before the load below, since a Single load replaces the current scene and its
    // objects.
    platform::GameObject::DontDestroyOnLoad(&gameObject());
    for (const auto& add : PersistentSteps())
        add(gameObject());
    platform::SceneManager::LoadSceneAsync(kLoadGameScene, platform::LoadSceneMode::Single);
    // A shipped build logs nothing from here on (--log-level forces it back on).
    platform::Log::SetEnabled(false);
}

}  // namespace Vantor
