#pragma once

#include "platform/kernel/Component.h"

namespace Vantor {

/// Marks where the event bus lives in the loading scene; no behaviour.
class EventManagerLoader : public platform::ComponentT<EventManagerLoader> {};

}  // namespace Vantor
