#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

/// The words of one console line after the command name ("quoted words" keep their spaces) and the
/// raw rest of the line.
struct CommandArgs {
    std::vector<std::string> words;
    std::string rest;

    size_t size() const { return words.size(); }
    const std::string& operator[](size_t i) const { return words[i]; }
    /// Parses word `i` as a number; nullopt when missing or not entirely a number.
    std::optional<long long> Int(size_t i) const;
    std::optional<double> Number(size_t i) const;
};

}  // namespace platform
