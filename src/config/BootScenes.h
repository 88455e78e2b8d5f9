#pragma once

namespace Vantor {

/// The scenes from launch to the main scene: "Scenes/StartUp", "Scenes/LoadGame" and the soft restart
/// "ReloadTheGame"; also empty stand-ins for "Scenes/MainUI" and "Stage_Battle" until the hub and the
/// battle register theirs.
class BootScenes {
public:
    static constexpr const char* kStartUp = "Scenes/StartUp";
    static constexpr const char* kLoadGame = "Scenes/LoadGame";
    static constexpr const char* kMainUI = "Scenes/MainUI";
    static constexpr const char* kStageBattle = "Stage_Battle";

    static void Register();
    /// Builds the loading scene's objects in the scene being built (used by the scene and by tests).
    static void BuildLoadGame();
};

}  // namespace Vantor
