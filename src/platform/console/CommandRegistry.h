#pragma once

#include "platform/console/CommandArgs.h"
#include "platform/console/CommandResult.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

/// The one registration point of console commands. Each subsystem registers its commands once at
/// start; the automation console looks them up by their first word.
class CommandRegistry {
public:
    using Handler = std::function<CommandResult(const CommandArgs& args)>;

    /// Registers (or replaces) `name`. `usage` is shown by `help`, e.g. "tap X Y".
    static void Register(const std::string& name, const std::string& usage, Handler handler);
    static bool Has(const std::string& name);
    /// Splits `line` and runs its command; an unknown command or a throwing handler is an error result.
    static CommandResult Execute(const std::string& line);
    /// "name usage" lines, sorted.
    static std::vector<std::string> Usages();
    /// Splits a line into words ("quoted words" kept whole); `rest` gets the text after the first word.
    static std::vector<std::string> Split(const std::string& line, std::string* rest = nullptr);

    /// The console runs its first command once this says the game is ready (the boot is done);
    /// until a subsystem sets one, the game is ready after its first frame.
    static void SetReadyCheck(std::function<bool()> check);
    static bool IsReady();
};

}  // namespace platform
