/*
 * Creates the save store at most once, taking the store's static instance pointer as proof that an
 * earlier loader already did so.
 */
#include "core/DataManagerLoader.h"

#include "core/DataManager.h"
#include "platform/kernel/GameObject.h"

namespace Vantor {

void DataManagerLoader::Awake() {
    if (DataManager::mInstance) {
        platform::Object::Destroy(&gameObject());
        return;
    }
    gameObject().AddComponent<DataManager>();
    platform::GameObject::DontDestroyOnLoad(&gameObject());
}

}  // namespace Vantor
