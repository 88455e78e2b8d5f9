/*
 * Finds a scene's live, parentless objects by scanning the engine's whole object list, so every
 * call costs a full pass.
 */
#include "platform/kernel/Scene.h"

#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"

namespace platform {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (GameObject* go : Engine::Objects())
        if (go->scene() == this && go->IsAlive() && !go->transform().parent()) roots.push_back(go);
    return roots;
}

}  // namespace platform
