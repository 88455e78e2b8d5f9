/*
 * Takes the game from the loading scene to the main scene. Start sets the loading panel's bar
 * running, begins an additive load, and may then swap the bar for an opaque black cover. The panel
 * is optional: without it the main scene is still loaded.
 */
#include "core/LoadGame.h"

#include "core/LoadingPanel.h"
#include "core/StartUp.h"
#include "platform/kernel/SceneManager.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Image.h"
#include "presentation/AudioManager.h"

namespace Vantor {

LoadGame* LoadGame::mInstance = nullptr;

void LoadGame::Awake() {
    mInstance = this;
}

void LoadGame::OnDestroy() {
    if (mInstance == this) mInstance = nullptr;
}

void LoadGame::Start() {
    LoadingPanel* loading = LoadingPanel::mInstance;
    if (loading) {
        if (auto* progress = loading->mProgressRoot.get()) progress->SetActive(true);
        // Set before UpdateProgress, which derives the run's duration from it: 0 to 0.99 at speed
        // 10 takes about 0.1 seconds.
        loading->mSpeed = mSpeed;
        loading->UpdateProgress(0.99f, "load_main_ui");
    }
    // Sound, haptics and the first analytics event join here as their managers arrive.
    if (AudioManager::mInstance) AudioManager::mInstance->UpdateAudioSetting();
    platform::SceneManager::LoadSceneAsync(kMainUIScene, platform::LoadSceneMode::Additive);
    // The default of 0 makes an absent preference count the same as a stored 0.
    if (loading && platform::Prefs::Shared().GetInt(StartUp::kStartUpPref, 0) == 0) {
        if (auto* progress = loading->mProgressRoot.get()) progress->SetActive(false);
        if (auto* black = loading->mBlackPanel.get()) {
            black->gameObject().SetActive(true);
            black->SetColor(platform::Color(0, 0, 0, 1));
        }
    }
}

}  // namespace Vantor
