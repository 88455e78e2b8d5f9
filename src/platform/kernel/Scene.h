#pragma once

#include <string>
#include <vector>

namespace platform {

class GameObject;

/// A loaded scene: a name and the root objects that belong to it.
class Scene {
public:
    explicit Scene(std::string name, bool live = true) : mName(std::move(name)), mLive(live) {}
    const std::string& name() const { return mName; }
    /// False for the hidden template library: its objects never run callbacks.
    bool live() const { return mLive; }
    bool isLoaded() const { return mLoaded; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class SceneManager;
    std::string mName;
    bool mLive = true;
    bool mLoaded = true;
};

}  // namespace platform
