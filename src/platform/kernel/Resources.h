#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

class GameObject;

/// The template library: inactive object trees kept in a hidden scene, looked up by resource path
/// ("Stage/Grass", "Enemy/Wave01"). A path is served by a template registered in code, else by a
/// provider, else by the JSON file data/templates/<path>.json.
class Resources {
public:
    using Provider = std::function<GameObject*(const std::string& path)>;

    /// The template for `path`; nullptr (with one logged error naming the path and file) when none.
    /// The template is owned by the library; Instantiate it, never modify or destroy it.
    static GameObject* Load(const std::string& path);
    /// Like Load, but a missing template is not an error.
    static GameObject* TryLoad(const std::string& path);
    /// A new empty template root registered under `path` (replacing any previous one); build it up
    /// with AddComponent and children. Its components never awake.
    static GameObject* CreateTemplate(const std::string& path, const std::string& name = "");
    /// Asked for paths with no registered template (before the JSON files). Return nullptr to pass.
    static void AddProvider(Provider provider);
    /// Every template path currently in the library.
    static std::vector<std::string> LoadedPaths();
    /// Frees templates that were loaded from files (they reload on demand); code-built ones stay.
    static void UnloadUnusedAssets();
    /// Drops everything (providers too); for tests and engine reset.
    static void Clear();
    /// data/templates/<path>.json under the data root.
    static std::string FileFor(const std::string& path);
};

}  // namespace platform
