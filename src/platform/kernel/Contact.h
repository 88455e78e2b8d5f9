#pragma once

#include "platform/kernel/Ref.h"
#include "platform/kernel/Vector3.h"

namespace platform {

class Component;
class GameObject;

/// What a contact or trigger callback is told about the other side. Valid during the callback;
/// keep the Refs, not the struct, if the other side is needed later.
struct Contact {
    Ref<GameObject> gameObject;  ///< the other object
    Ref<Component> collider;     ///< the other object's collider component
    Vector3 point;               ///< a world contact point (the other collider's centre for triggers)
    Vector3 normal;              ///< points from the other object towards this one
    Vector3 relativeVelocity;    ///< this body's velocity minus the other's, m/s
};

}  // namespace platform
