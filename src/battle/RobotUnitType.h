#pragma once

#include <optional>
#include <string_view>

namespace Vantor {

/// Kind of a unit; the combat rules branch on it (spear units are the dogs).
enum class RobotUnitType {
    Officer = 0,
    ChairThrower = 1,
    Fatty = 2,
    StickMan = 3,
    spear = 4,
    bomber = 5,
    magic = 6,
    boss = 7
};

/// The enumerator's own name ("Officer", "spear", ...).
std::string_view RobotUnitTypeName(RobotUnitType type);
/// Parses an enumerator name; empty when it names none.
std::optional<RobotUnitType> ParseRobotUnitType(std::string_view name);

}  // namespace Vantor
