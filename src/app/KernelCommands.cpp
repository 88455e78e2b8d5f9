/*
 * Implements console commands that let frames or game time pass, access preferences, echo text,
 * quit and list usages. Those that must wait fix a target when called and return a pending result,
 * whose closure is polled until the target is reached.
 */
#include "app/KernelCommands.h"

#include "platform/console/CommandJson.h"
#include "platform/console/CommandRegistry.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/Time.h"
#include "platform/storage/Prefs.h"

#include <charconv>

namespace app {

using platform::CommandArgs;
using platform::CommandRegistry;
using platform::CommandResult;

namespace {

CommandResult Frames(const CommandArgs& args) {
    const auto n = args.Int(0);
    if (args.size() != 1 || !n || *n < 0) return CommandResult::Error("usage: frames N (N >= 0)");
    // The target is absolute: "frames 3" given at frame 10 waits for a count of 13 or more.
    const int target = platform::Time::frameCount() + static_cast<int>(*n);
    auto answer = [] { return platform::OkJson({{"frame", platform::Time::frameCount()}}); };
    if (*n == 0) return answer();
    // The closure outlives this call, so it captures by value. The counter is read when answer
    // runs, so the reply holds the frame actually reached.
    return CommandResult::Pending([target, answer]() -> std::optional<CommandResult> {
        if (platform::Time::frameCount() < target) return std::nullopt;
        return answer();
    });
}

CommandResult Wait(const CommandArgs& args) {
    const auto s = args.Number(0);
    if (args.size() != 1 || !s || *s < 0)
        return CommandResult::Error("usage: wait SECONDS (game time, >= 0)");
    const double target = platform::Time::time() + *s;
    auto answer = [] { return platform::OkJson({{"time", platform::Time::time()}}); };
    if (*s == 0) return answer();
    // With a target of 2.5, a time of 2.4999995 passes and 2.49 keeps waiting.
    return CommandResult::Pending([target, answer]() -> std::optional<CommandResult> {
        // A small tolerance: frame steps rarely land exactly on the target.
        if (platform::Time::time() + 1e-6 < target) return std::nullopt;
        return answer();
    });
}

CommandResult PrefsCommand(const CommandArgs& args) {
    platform::Prefs& prefs = platform::Prefs::Shared();
    if (args.size() == 2 && args[0] == "get") {
        const std::string& key = args[1];
        if (!prefs.HasKey(key)) return CommandResult::Error("no preference " + key);
        // The key exists at this point, so getting the fallback back is taken to mean that the
        // value is not text, and it is read as an integer instead.
        const std::string text = prefs.GetString(key, "\x01");
        if (text != "\x01") return platform::OkJson({{"key", key}, {"value", text}});
        return platform::OkJson({{"key", key}, {"value", prefs.GetInt(key)}});
    }
    if (args.size() == 3 && args[0] == "set") {
        const std::string& key = args[1];
        const std::string& value = args[2];
        int number = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        // Only text that parses to its end and fits an int is stored as a number: "12" is, while
        // "12a", "+5" and "99999999999" are stored as strings.
        if (ec == std::errc() && end == value.data() + value.size())
            prefs.SetInt(key, number);
        else
            prefs.SetString(key, value);
        return platform::OkJson({{"key", key}, {"value", value}});
    }
    return CommandResult::Error("usage: prefs get KEY | prefs set KEY VALUE");
}

}  // namespace

void KernelCommands::Register() {
    CommandRegistry::Register("prefs", "prefs get KEY | prefs set KEY VALUE  (the preference store)",
                              PrefsCommand);
    CommandRegistry::Register("frames", "frames N  (run N frames)", Frames);
    CommandRegistry::Register("wait", "wait SECONDS  (run frames until SECONDS of game time have passed)",
                              Wait);
    CommandRegistry::Register("echo", "echo TEXT", [](const CommandArgs& args) {
        return platform::OkJson({{"text", args.rest}});
    });
    CommandRegistry::Register("quit", "quit  (exit after this answer)", [](const CommandArgs&) {
        // Returning Ok after the request lets the console write this answer before its loop sees
        // the quit and stops reading lines.
        platform::Engine::Quit(0);
        return CommandResult::Ok();
    });
    CommandRegistry::Register("help", "help  (list the commands)", [](const CommandArgs&) {
        // The usages are gathered at each call, so commands that other modules register later are
        // listed too.
        return platform::OkJson({{"commands", CommandRegistry::Usages()}});
    });
}

}  // namespace app
