#pragma once

#include "platform/kernel/Component.h"

namespace Vantor {

/// The component of the start-up scene: marks the first launch, switches the engine log off and
/// moves on to the loading scene.
class StartUp : public platform::ComponentT<StartUp> {
public:
    /// Preference set to 1 once the start-up scene has run on this device.
    static constexpr const char* kStartUpPref = "StartUp";
    static constexpr const char* kLoadGameScene = "Scenes/LoadGame";

    void Start() override;
};

}  // namespace Vantor
