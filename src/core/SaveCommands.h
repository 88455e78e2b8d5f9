#pragma once

namespace Vantor {

/// Console commands over the player's record: get, set, dump account, save-file.
class SaveCommands {
public:
    static void Register();
};

}  // namespace Vantor
