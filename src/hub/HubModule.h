#pragma once

namespace Vantor {

/// The hub's one registration: the scene "Scenes/MainUI", its console commands, the grid's hooks into the
/// hub, and the console's readiness (the first command runs once the boot is done). The app calls it once,
/// after the boot scenes.
class HubModule {
public:
    static void Register();
};

}  // namespace Vantor
