#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

/// The answer to one console command: ok with extra JSON members, an error, or pending (the command
/// needs frames to finish; `poll` runs at the start of every following frame until it answers).
struct CommandResult {
    bool ok = true;
    std::string error;
    /// JSON members added after "ok", as text without braces: "\"value\":\"3\",\"n\":2". Use CommandJson.h.
    std::string members;
    std::function<std::optional<CommandResult>()> poll;

    bool pending() const { return static_cast<bool>(poll); }

    static CommandResult Ok(std::string members = {}) { return {true, {}, std::move(members), {}}; }
    static CommandResult Error(std::string message) { return {false, std::move(message), {}, {}}; }
    static CommandResult Pending(std::function<std::optional<CommandResult>()> poll) {
        return {true, {}, {}, std::move(poll)};
    }
};

}  // namespace platform
