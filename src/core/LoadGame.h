#pragma once

#include "platform/kernel/Component.h"

namespace Vantor {

/// The loading scene's component: on its first frame it shows the progress, starts loading the
/// main scene beside it and covers the screen when the start-up scene never ran.
class LoadGame : public platform::ComponentT<LoadGame> {
public:
    static LoadGame* mInstance;
    static constexpr const char* kMainUIScene = "Scenes/MainUI";
    /// Speed handed to the loading screen (progress units per second).
    float mSpeed = 10;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Vantor
