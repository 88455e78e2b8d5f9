/*
 * Converts unit kinds to their names and back through one shared table, so the two directions
 * cannot disagree.
 */
#include "battle/RobotUnitType.h"

#include <array>

namespace Vantor {
namespace {
// Indexed by the enumerator's value, so the order must follow the enum; parsing compares the
// spelling exactly, case included.
constexpr std::array<std::string_view, 8> kNames = {"Officer", "ChairThrower", "Fatty", "StickMan",
                                                    "spear",   "bomber",       "magic", "boss"};
}

std::string_view RobotUnitTypeName(RobotUnitType type) {
    const auto i = static_cast<size_t>(type);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<RobotUnitType> ParseRobotUnitType(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<RobotUnitType>(i);
    return std::nullopt;
}

}  // namespace Vantor
