/*
 * Converts single words to numbers with std::from_chars, which ignores the locale and throws
 * nothing.
 */
#include "platform/console/CommandArgs.h"

#include <charconv>

namespace platform {

std::optional<long long> CommandArgs::Int(size_t i) const {
    if (i >= words.size()) return std::nullopt;
    const std::string& w = words[i];
    long long v = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // Parsing stops at the first character that does not fit, so "12px" is refused by the end
    // check and an out-of-range value by ec.
    if (ec != std::errc() || p != w.data() + w.size()) return std::nullopt;
    return v;
}

std::optional<double> CommandArgs::Number(size_t i) const {
    if (i >= words.size()) return std::nullopt;
    const std::string& w = words[i];
    double v = 0;
    // Accepts "inf" and "nan" too, so callers that need a finite value must test for it.
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || p != w.data() + w.size()) return std::nullopt;
    return v;
}

}  // namespace platform
