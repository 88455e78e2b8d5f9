#pragma once

namespace platform {

/// The console command `ad`: the service's state; `ad watch` finishes the shown video (reward, then hidden),
/// `ad close` closes it (hidden only), `ad fail-next` makes the next load fail, `ad debugger` opens the
/// debugger screen.
class AdCommands {
public:
    static void Register();
};

}  // namespace platform
