#pragma once

#include "platform/console/CommandResult.h"

#include <nlohmann/json.hpp>

namespace platform {

/// An ok answer carrying the members of `object` (include this only in .cpp files).
inline CommandResult OkJson(const nlohmann::ordered_json& object) {
    std::string text = object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // Strip the braces: the console puts "ok" first.
    if (text.size() >= 2 && text.front() == '{') text = text.substr(1, text.size() - 2);
    return CommandResult::Ok(std::move(text));
}

}  // namespace platform
