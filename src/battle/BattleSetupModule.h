#pragma once

namespace Vantor {

/// The battle setup's registrations with the engine: the template builders of stages and formations and the
/// scene "Stage_Battle". The app calls it once at start.
class BattleSetupModule {
public:
    static void Register();
};

}  // namespace Vantor
