#pragma once

namespace Vantor {

/// The hub's console commands: `state` (the whole hub in one JSON object), `buttons` (every button a press
/// can reach now) and the main panel's test controls `test-level N`, `test-add-money`, `test-get-money`.
class HubCommands {
public:
    static void Register();
};

}  // namespace Vantor
