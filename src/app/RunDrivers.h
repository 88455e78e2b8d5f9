#pragma once

#include "app/AppOptions.h"

#include <iosfwd>
#include <memory>

namespace app {

class AutoPlayer;
class AutomationConsole;

/// What drives a run besides the player: the automation console reading `--script` (standard input for
/// "-") and the bot of `--autoplay`. Both act before every frame, the bot first; the run ends when either is
/// done.
class RunDrivers {
public:
    RunDrivers();
    ~RunDrivers();
    RunDrivers(const RunDrivers&) = delete;
    RunDrivers& operator=(const RunDrivers&) = delete;

    /// Opens the script and makes the bot from the options and the settings (each only when asked for).
    /// False, with a message on standard error, when the script cannot be read or a setting is not valid.
    bool Start(const AppOptions& options, std::istream& script_in, std::ostream& answers);
    /// Lets the bot and the console act; false when the run ends before this frame (the bot has played
    /// its battles, the script is over, or a command asked the game to quit).
    bool BeforeFrame();
    /// Ends the bot: its summary goes to `answers`, why it failed to standard error. True when the run
    /// failed: a command of the script failed, or the bot's run did (a battle past its limit, the bot stuck
    /// or interrupted, an error logged).
    bool Finish(std::ostream& answers);

private:
    std::unique_ptr<std::ifstream> mFile;
    std::unique_ptr<AutomationConsole> mConsole;
    std::unique_ptr<AutoPlayer> mBot;
};

}  // namespace app
