/*
 * Filters log lines through a few process-wide atomic settings and hands those that pass to a
 * single coloured spdlog logger on standard error. The templates in the header ask Wants first,
 * format only if it agrees, then call Write; errors are counted before that test. A forced level,
 * while set, replaces both the on/off switch and the normal minimum level.
 */
#include "platform/kernel/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <string>

namespace platform {
namespace {

struct LogState {
    std::atomic<bool> enabled{true};
    std::atomic<bool> forced{false};
    std::atomic<int> level{static_cast<int>(Log::Level::Info)};
    std::atomic<int> forcedLevel{static_cast<int>(Log::Level::Info)};
    std::atomic<int> errors{0};
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::logger& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto made = spdlog::stderr_color_mt("quibbet");
        made->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        // Lets every level through, so spdlog itself drops nothing that Wants has accepted.
        made->set_level(spdlog::level::trace);
        return made;
    }();
    return *logger;
}

spdlog::level::level_enum ToSpd(Log::Level level) {
    switch (level) {
        case Log::Level::Debug:
            return spdlog::level::debug;
        case Log::Level::Info:
            return spdlog::level::info;
        case Log::Level::Warning:
            return spdlog::level::warn;
        case Log::Level::Error:
            return spdlog::level::err;
        case Log::Level::Off:
            return spdlog::level::off;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::SetEnabled(bool enabled) {
    State().enabled = enabled;
}
bool Log::IsEnabled() {
    return State().enabled || State().forced;
}

// Passing Off lifts the override and hands control back to SetEnabled and SetLevel.
void Log::Force(Level level) {
    State().forced = level != Level::Off;
    State().forcedLevel = static_cast<int>(level);
}

void Log::SetLevel(Level level) {
    State().level = static_cast<int>(level);
}

bool Log::ParseLevel(std::string_view text, Level& out) {
    std::string lower(text);
    // The unsigned char parameter matters, because tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (lower == "debug")
        out = Level::Debug;
    else if (lower == "info")
        out = Level::Info;
    else if (lower == "warning" || lower == "warn")
        out = Level::Warning;
    else if (lower == "error")
        out = Level::Error;
    else if (lower == "off")
        out = Level::Off;
    else
        return false;
    return true;
}

int Log::ErrorCount() {
    return State().errors;
}
void Log::ResetErrorCount() {
    State().errors = 0;
}
void Log::CountError() {
    ++State().errors;
}

bool Log::Wants(Level level) {
    const LogState& s = State();
    // After Force(Warning), Info fails (1 >= 2) and Error passes (3 >= 2), even if
    // SetEnabled(false) was called.
    if (s.forced) return static_cast<int>(level) >= s.forcedLevel;
    return s.enabled && static_cast<int>(level) >= s.level;
}

void Log::Write(Level level, const std::string& line) {
    // The line goes in as an argument, so braces inside it are not parsed as a format.
    Logger().log(ToSpd(level), "{}", line);
}

}  // namespace platform
