#pragma once

namespace app {

/// The console's own commands: frames, wait, echo, quit, help.
class KernelCommands {
public:
    static void Register();
};

}  // namespace app
