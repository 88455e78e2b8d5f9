#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace platform {

/// The engine log. Lines go to standard error; answers of the console own standard output.
/// A global switch turns it off (a shipped build logs nothing); `ForceEnabled` keeps it on
/// for diagnosis whatever the game asks.
class Log {
public:
    enum class Level { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

    template <class... A>
    static void Debug(fmt::format_string<A...> f, A&&... args) {
        if (Wants(Level::Debug)) Write(Level::Debug, fmt::format(f, std::forward<A>(args)...));
    }
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... args) {
        if (Wants(Level::Info)) Write(Level::Info, fmt::format(f, std::forward<A>(args)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... args) {
        if (Wants(Level::Warning)) Write(Level::Warning, fmt::format(f, std::forward<A>(args)...));
    }
    /// Errors are counted even while the log is switched off (the bot's exit status reads it).
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... args) {
        CountError();
        if (Wants(Level::Error)) Write(Level::Error, fmt::format(f, std::forward<A>(args)...));
    }

    /// The game's switch (the start-up scene turns it off).
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    /// Forces output at `level` and above, whatever `SetEnabled` says later (`--log-level`).
    static void Force(Level level);
    /// Minimum level written while enabled.
    static void SetLevel(Level level);
    /// Parses "debug", "info", "warning"/"warn", "error", "off"; false for anything else.
    static bool ParseLevel(std::string_view text, Level& out);

    /// Number of Error lines since start or the last reset.
    static int ErrorCount();
    static void ResetErrorCount();

    static void Write(Level level, const std::string& line);

private:
    static bool Wants(Level level);
    static void CountError();
};

}  // namespace platform
