#include "config/ConfigManagerLoader.h"

#include "config/ConfigManager.h"
#include "core/AccountConfig.h"
#include "core/DataManager.h"
#include "platform/kernel/GameObject.h"

namespace Vantor {

void ConfigManagerLoader::Awake() {
    if (ConfigManager::mInstance) return;
    if (!DataManager::mInstance) gameObject().AddComponent<DataManager>();
    gameObject().AddComponent<ConfigManager>();
    // The account goes first: the talent defaults written later must not be saved over the record.
    gameObject().AddComponent<AccountConfig>().OnLoadedConverter();
    platform::GameObject::DontDestroyOnLoad(&gameObject());
}

}  // namespace Vantor
