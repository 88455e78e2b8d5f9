#pragma once

#include "platform/kernel/Component.h"

#include <functional>

namespace platform {
class GameObject;
}

namespace Vantor {

/// The component of the start-up scene: marks the first launch, switches the engine log off and
/// moves on to the loading scene.
class StartUp : public platform::ComponentT<StartUp> {
public:
    /// Preference set to 1 once the start-up scene has run on this device.
    static constexpr const char* kStartUpPref = "StartUp";
    static constexpr const char* kLoadGameScene = "Scenes/LoadGame";

    /// Adds a step run on the start-up object when it starts; the object is kept across scene loads, so what
    /// the step adds lives as long as the game (the modules above core hang their services here).
    static void AddPersistentComponent(std::function<void(platform::GameObject&)> add);

    void Start() override;
};

}  // namespace Vantor
