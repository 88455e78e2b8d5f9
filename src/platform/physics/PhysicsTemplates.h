#pragma once

namespace platform {

/// Registers the template builders "Rigidbody", "SphereCollider", "CapsuleCollider" and "BoxCollider".
/// Fields (all optional): Rigidbody {mass, drag, angularDrag, friction, useGravity, isKinematic,
/// constraints: [names such as "FreezeRotationX", "FreezeRotation", "FreezeAll"]}; every collider
/// {enabled, isTrigger, center: [x, y, z]}; SphereCollider {radius}; CapsuleCollider {radius, height,
/// direction: 0/1/2 or "x"/"y"/"z"}; BoxCollider {size: [x, y, z]}. The app calls it once.
void RegisterPhysicsTemplates();

}  // namespace platform
