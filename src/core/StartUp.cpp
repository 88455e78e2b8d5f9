#include "core/StartUp.h"

#include "platform/kernel/Log.h"
#include "platform/kernel/Paths.h"
#include "platform/kernel/SceneManager.h"
#include "platform/storage/Prefs.h"
#include "platform/text/Localization.h"

namespace Vantor {

void StartUp::Start() {
    platform::Log::Info("path: {}", platform::Paths::PersistentDataPath());
    platform::Localization::SetLanguage("English");
    platform::Prefs::Shared().SetInt(kStartUpPref, 1);
    platform::SceneManager::LoadSceneAsync(kLoadGameScene, platform::LoadSceneMode::Single);
    // A shipped build logs nothing from here on (--log-level forces it back on).
    platform::Log::SetEnabled(false);
}

}  // namespace Vantor
