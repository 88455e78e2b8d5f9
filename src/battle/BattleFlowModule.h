#pragma once

namespace Vantor {

/// The battle flow's registrations: its console commands (the scene objects come with "Stage_Battle").
class BattleFlowModule {
public:
    /// The app calls it once.
    static void Register();
};

}  // namespace Vantor
