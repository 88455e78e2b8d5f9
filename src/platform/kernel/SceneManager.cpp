/*
 * Keeps the scene registry, the loaded scenes and the stack that decides where new objects go, all
 * in one static SceneState. Loading creates a Scene, pushes it on the stack, runs its builder and
 * pops it. The async calls only queue a request, which ProcessPending later carries out through
 * the same immediate functions. Persistent and template scenes are held apart from the loaded
 * list, so loads, unloads and counts pass them by.
 */
#include "platform/kernel/SceneManager.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Scene.h"

#include <algorithm>
#include <map>

namespace platform {
namespace {

// A queued request; op is completed by ProcessPending once the load or unload has been tried. The
// mode has no effect on an unload.
struct PendingOp {
    enum class Kind { Load, Unload } kind;
    std::string name;
    LoadSceneMode mode;
    AsyncOperation op;
};

struct SceneState {
    std::map<std::string, SceneManager::Builder> builders;
    std::vector<std::unique_ptr<Scene>> loaded;
    std::unique_ptr<Scene> persistent;
    std::unique_ptr<Scene> templates;
    Scene* active = nullptr;
    // A stack, not a single pointer: a builder may load another scene or push the template scene,
    // and the pop must bring back the outer target.
    std::vector<Scene*> building;
    std::vector<PendingOp> pending;
    std::vector<std::unique_ptr<Scene>>
        unloadedScenes;  // kept until the next frame so stale pointers stay readable
};

SceneState& S() {
    static SceneState state;
    return state;
}

void DestroySceneObjects(Scene* scene) {
    // The roots come as a separate vector, so destroying objects does not disturb this loop.
    for (GameObject* root : scene->GetRootGameObjects())
        Object::DestroyImmediate(root);
}

}  // namespace

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    S().builders[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) {
    return S().builders.count(name) > 0;
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    SceneState& s = S();
    auto it = s.builders.find(name);
    // Tested before anything is unloaded, so a wrong name leaves the current scenes as they were.
    if (it == s.builders.end()) {
        Log::Error("LoadScene: no scene named '{}' is registered", name);
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        // Each UnloadScene call removes the front entry, so the loop ends. The name it receives by
        // reference stays valid, because the Scene object is moved to unloadedScenes and not
        // freed.
        while (!s.loaded.empty())
            UnloadScene(s.loaded.front()->name());
    }
    s.loaded.push_back(std::make_unique<Scene>(name));
    Scene* scene = s.loaded.back().get();
    // Set before the builder runs, so the builder already sees the right active scene. An additive
    // load takes over only when there is none.
    if (mode == LoadSceneMode::Single || !s.active) s.active = scene;
    s.building.push_back(scene);
    Builder builder = it->second;  // the builder may register scenes itself
    builder(*scene);
    s.building.pop_back();
    return scene;
}

AsyncOperation SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    AsyncOperation op;
    S().pending.push_back({PendingOp::Kind::Load, name, mode, op});
    return op;
}

AsyncOperation SceneManager::UnloadSceneAsync(const std::string& name) {
    AsyncOperation op;
    S().pending.push_back({PendingOp::Kind::Unload, name, LoadSceneMode::Additive, op});
    return op;
}

bool SceneManager::UnloadScene(const std::string& name) {
    SceneState& s = S();
    auto it =
        std::find_if(s.loaded.begin(), s.loaded.end(), [&](const auto& sc) { return sc->name() == name; });
    if (it == s.loaded.end()) return false;
    Scene* scene = it->get();
    DestroySceneObjects(scene);
    // Lets code that still holds the pointer see through isLoaded() that the scene is gone.
    scene->mLoaded = false;
    s.unloadedScenes.push_back(std::move(*it));
    s.loaded.erase(it);
    // The oldest scene still loaded takes over, or none.
    if (s.active == scene) s.active = s.loaded.empty() ? nullptr : s.loaded.front().get();
    return true;
}

void SceneManager::ProcessPending() {
    SceneState& s = S();
    // Frees scenes unloaded since the last call. Doing this before the requests run keeps those
    // unloaded by this batch readable until the next call.
    s.unloadedScenes.clear();
    std::vector<PendingOp> ops;
    // Swapping the queue out lets builders queue more requests without touching the list being
    // walked; those wait for the next call.
    ops.swap(s.pending);
    for (PendingOp& p : ops) {
        if (p.kind == PendingOp::Kind::Load) {
            const bool ok = LoadScene(p.name, p.mode) != nullptr;
            p.op.Complete(!ok);
        } else {
            const bool ok = UnloadScene(p.name);
            if (!ok) Log::Error("UnloadSceneAsync: '{}' is not loaded", p.name);
            p.op.Complete(!ok);
        }
    }
}

Scene* SceneManager::GetActiveScene() {
    return S().active;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    SceneState& s = S();
    // Compares addresses only and never reads through the pointer, so null or a stale pointer is
    // refused. The persistent and template scenes are refused as well.
    const bool known =
        std::any_of(s.loaded.begin(), s.loaded.end(), [&](const auto& sc) { return sc.get() == scene; });
    if (!known) {
        Log::Error("SetActiveScene: the scene is not loaded");
        return false;
    }
    s.active = scene;
    return true;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (const auto& sc : S().loaded)
        if (sc->name() == name) return sc.get();
    return nullptr;
}

int SceneManager::sceneCount() {
    return static_cast<int>(S().loaded.size());
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> out;
    for (const auto& sc : S().loaded)
        out.push_back(sc.get());
    return out;
}

Scene* SceneManager::PersistentScene() {
    SceneState& s = S();
    if (!s.persistent) s.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    return s.persistent.get();
}

Scene* SceneManager::TemplateScene() {
    SceneState& s = S();
    if (!s.templates) s.templates = std::make_unique<Scene>("Templates", false);
    return s.templates.get();
}

Scene* SceneManager::CreationScene() {
    SceneState& s = S();
    if (!s.building.empty()) return s.building.back();
    if (!s.active) {
        // With no scene at all, one is made on the spot so that new objects have a home; it then
        // counts as loaded and can be unloaded by name.
        s.loaded.push_back(std::make_unique<Scene>("Untitled"));
        s.active = s.loaded.back().get();
    }
    return s.active;
}

// Uses the same stack as LoadScene, so a push inside a builder overrides the scene being built
// until its pop.
void SceneManager::PushCreationScene(Scene* scene) {
    S().building.push_back(scene);
}

void SceneManager::PopCreationScene() {
    if (!S().building.empty()) S().building.pop_back();
}

// Registered builders are kept, so scenes can be loaded again by name afterwards.
void SceneManager::Reset() {
    SceneState& s = S();
    s.pending.clear();
    s.building.clear();
    s.loaded.clear();
    s.unloadedScenes.clear();
    s.persistent.reset();
    s.templates.reset();
    s.active = nullptr;
}

}  // namespace platform
