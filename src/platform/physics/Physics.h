#pragma once

#include "platform/kernel/LayerMask.h"
#include "platform/kernel/Ray.h"
#include "platform/kernel/Vector3.h"

#include <cstdint>
#include <vector>

namespace platform {

class Collider;
class GameObject;
class Rigidbody;

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// The first collider a ray met. Pointers are valid until that collider is destroyed; keep a Ref to hold on.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  ///< the body the collider is attached to, nullptr for a static collider
    Vector3 point;                   ///< world position of the hit, metres
    Vector3 normal;                  ///< surface normal at the point (unit length)
    float distance = 0.0f;           ///< from the ray's origin, metres

    GameObject* gameObject() const;
};

/// The physics scene: settings, the layer collision matrix, queries and manual stepping. One world holds
/// every enabled collider and body of every loaded scene; it steps once per fixed step (0.02 s).
class Physics {
public:
    /// Every layer but "Ignore Raycast", the default of the phone engine's queries.
    static constexpr uint32_t kDefaultRaycastLayers = ~LayerMask::Bit(2);

    /// World gravity in m/s^2 (default (0, -9.81, 0)); reset by Engine::Reset.
    static Vector3 gravity();
    static void SetGravity(const Vector3& g);

    /// When false the engine's fixed steps leave physics alone and the game calls Simulate (default true;
    /// reset by Engine::Reset).
    static bool autoSimulation();
    static void SetAutoSimulation(bool on);

    /// Whether queries with QueryTriggerInteraction::UseGlobal report triggers (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);

    /// Makes colliders on layers `a` and `b` pass through each other (or collide again), contacts and
    /// triggers included. The matrix is configuration: it survives Engine::Reset. Bad layers are logged.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    /// Advances the world by `step` seconds now: transforms in, bodies step, poses out, then contact and
    /// trigger callbacks. For scenes that step by hand; a step <= 0 is logged and ignored.
    static void Simulate(float step);
    /// Pushes transforms that were moved since the last step into the world, for queries that must see
    /// them before the next step (queries otherwise see poses as of the last step and new colliders).
    static void SyncTransforms();

    /// The nearest collider on `layer_mask` hit by `ray` within `max_distance` metres. Colliders the ray
    /// starts inside and disabled colliders are not hit. False (and `hit` untouched) when nothing is hit.
    static bool Raycast(const Ray& ray, float max_distance, uint32_t layer_mask, RaycastHit& hit,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Fills `out` (cleared first; its storage is reused) with the enabled colliders on `layer_mask` that
    /// touch the sphere, in creation order. Pointers are valid until those colliders are destroyed.
    /// Returns the count.
    static int OverlapSphere(const Vector3& center, float radius, uint32_t layer_mask,
                             std::vector<Collider*>& out,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace platform
