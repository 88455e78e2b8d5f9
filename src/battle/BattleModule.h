#pragma once

namespace Vantor {

/// The battle subsystem's registrations with the engine (template builders, later scenes and commands).
class BattleModule {
public:
    /// The app calls it once.
    static void Register();
};

}  // namespace Vantor
