/*
 * Serves object templates by path from one static library that fills itself on demand. A lookup
 * tries the registered entries, then the providers in the order they were added, then a JSON file,
 * and stores what it finds so that later lookups stop at the first step. Entries hold weak Refs,
 * so a template destroyed elsewhere reads as absent.
 */
#include "platform/kernel/Resources.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Paths.h"
#include "platform/kernel/SceneManager.h"
#include "platform/kernel/TemplateFactory.h"

#include <filesystem>
#include <map>

namespace platform {
namespace {

struct Entry {
    Ref<GameObject> root;
    // Decides what UnloadUnusedAssets may free: a file can be read again, but a template built by
    // code may have no way back.
    bool fromFile = false;
};

struct Library {
    std::map<std::string, Entry> templates;
    std::vector<Resources::Provider> providers;
};

Library& L() {
    static Library library;
    return library;
}

GameObject* Registered(const std::string& path) {
    auto it = L().templates.find(path);
    if (it == L().templates.end()) return nullptr;
    if (GameObject* go = it->second.root.get()) return go;
    // Dropping the dead entry lets Find go on to the providers and the file.
    L().templates.erase(it);  // destroyed by an engine reset
    return nullptr;
}

GameObject* Find(const std::string& path, bool log_missing) {
    if (GameObject* go = Registered(path)) return go;
    for (const auto& provider : L().providers)
        if (GameObject* go = provider(path)) {
            // A provider may have registered this path itself, for instance through
            // CreateTemplate; that entry wins over the returned pointer.
            if (GameObject* registered = Registered(path)) return registered;
            L().templates[path] = {Ref<GameObject>(go), false};
            return go;
        }
    const std::string file = Resources::FileFor(path);
    // With an error code, exists() reports a file system failure as a missing file instead of
    // throwing.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        if (log_missing) Log::Error("Resources.Load: no template '{}' (no file {})", path, file);
        return nullptr;
    }
    std::string error;
    GameObject* go = TemplateFactory::BuildFile(file, error);
    if (!go) {
        // Logged for TryLoad too: a file that exists but cannot be built is an error, unlike a
        // missing one.
        Log::Error("Resources.Load('{}'): {}", path, error);
        return nullptr;
    }
    L().templates[path] = {Ref<GameObject>(go), true};
    return go;
}

}  // namespace

GameObject* Resources::Load(const std::string& path) {
    return Find(path, true);
}
GameObject* Resources::TryLoad(const std::string& path) {
    return Find(path, false);
}

GameObject* Resources::CreateTemplate(const std::string& path, const std::string& name) {
    if (GameObject* old = Registered(path)) Object::DestroyImmediate(old);
    // The push sends the new root to the hidden template scene; without the pop, later objects
    // would land there as well.
    SceneManager::PushCreationScene(SceneManager::TemplateScene());
    // "Enemy/Wave01" gives the name "Wave01". Without a slash, npos + 1 wraps to 0 and the whole
    // path is used.
    GameObject* go = GameObject::Create(name.empty() ? path.substr(path.rfind('/') + 1) : name);
    SceneManager::PopCreationScene();
    L().templates[path] = {Ref<GameObject>(go), false};
    return go;
}

void Resources::AddProvider(Provider provider) {
    L().providers.push_back(std::move(provider));
}

std::vector<std::string> Resources::LoadedPaths() {
    std::vector<std::string> out;
    for (const auto& [path, entry] : L().templates)
        if (entry.root) out.push_back(path);
    return out;
}

void Resources::UnloadUnusedAssets() {
    for (auto it = L().templates.begin(); it != L().templates.end();) {
        // Entries whose object is already gone are dropped too, whatever their source.
        if (it->second.fromFile || !it->second.root) {
            if (GameObject* go = it->second.root.get()) Object::DestroyImmediate(go);
            it = L().templates.erase(it);
        } else {
            ++it;
        }
    }
}

void Resources::Clear() {
    for (auto& [path, entry] : L().templates)
        if (GameObject* go = entry.root.get()) Object::DestroyImmediate(go);
    L().templates.clear();
    L().providers.clear();
}

std::string Resources::FileFor(const std::string& path) {
    return Paths::DataRoot() + "/templates/" + path + ".json";
}

}  // namespace platform
