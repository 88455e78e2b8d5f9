#pragma once

#include "platform/kernel/AsyncOperation.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Scene;

enum class LoadSceneMode { Single, Additive };

/// Scenes are C++ builder functions registered by name. Loading creates a Scene and runs its builder
/// (objects created meanwhile belong to it); a Single load first unloads every loaded scene except
/// the persistent one.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    /// Registers (or replaces) a scene builder.
    static void RegisterScene(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);

    /// Loads at once; nullptr (and an error in the log) for an unknown name.
    static Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads at the start of the next frame; the operation is done from that frame on.
    static AsyncOperation LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Unloads (destroys every object of the scene) at the start of the next frame.
    static AsyncOperation UnloadSceneAsync(const std::string& name);
    /// Unloads at once; false when no such scene is loaded.
    static bool UnloadScene(const std::string& name);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    /// The first loaded scene with that name, nullptr when none.
    static Scene* GetSceneByName(const std::string& name);
    static int sceneCount();
    static std::vector<Scene*> LoadedScenes();
    /// The scene of objects that survive loads.
    static Scene* PersistentScene();
    /// The hidden scene that holds templates (never active, never updated).
    static Scene* TemplateScene();
    /// Where GameObject::Create puts new root objects: the scene being built, else the active scene.
    static Scene* CreationScene();
    /// Objects created until the matching Pop go to `scene` (templates are built this way).
    static void PushCreationScene(Scene* scene);
    static void PopCreationScene();

private:
    friend class Engine;
    static void ProcessPending();
    static void Reset();
};

}  // namespace platform
