#pragma once

#include "platform/kernel/Component.h"

namespace Vantor {

/// Marks a placeholder of an enemy formation: an object whose name is a key of the enemy unit catalogue and
/// whose local position, rotation and scale give where that unit stands. Its enemy team lists it in
/// `mRobotResourceObjList`, and the battle setup replaces it by a copy of the catalogue's unit.
class RobotEnemyPlaceholder : public platform::ComponentT<RobotEnemyPlaceholder> {};

}  // namespace Vantor
