#pragma once

namespace Vantor {

class MainUI;

/// The main scene "Scenes/MainUI": the main camera over the grid and the field, the level-2 tutorial's UI
/// camera, the grid with its roster and badge, the main canvas ("MainUI") with every panel, and the main
/// controller, whose start-up routine finishes the boot.
class MainUIScene {
public:
    static constexpr const char* kSceneName = "Scenes/MainUI";

    /// Builds the scene's objects in the scene being built; returns the main controller.
    static MainUI& Build();
    static void Register();
};

}  // namespace Vantor
