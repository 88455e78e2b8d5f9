#pragma once

#include "platform/kernel/FrameSystem.h"
#include "platform/physics/Physics.h"

#include <memory>
#include <vector>

namespace platform {

class Collider;
class Component;
class Rigidbody;

/// The one physics world (engine-internal; the game uses Physics, Rigidbody and the colliders). It keeps
/// the Bullet objects of every enabled collider and body, steps them in the engine's fixed steps and
/// reports contacts. Created on first use, it registers itself with the engine and is rebuilt from
/// scratch on Engine::Reset, so that a rebuilt scene steps exactly as the first one did.
class PhysicsWorld final : public FrameSystem {
public:
    static PhysicsWorld& Get();

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    /// The collider's shape, centre or trigger switch changed.
    void RefreshCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    /// Mass, kinematic switch, gravity, constraints or friction changed.
    void RefreshBody(Rigidbody& body);
    /// The body's velocity was set, or a force or move queued, since the last step.
    void BodyQueued(Rigidbody& body);
    Rigidbody* AttachedBody(const Collider& collider) const;
    bool HasSolids(const Rigidbody& body) const;

    void Simulate(float step);
    void SyncTransforms();
    /// Layers must be valid (Physics checks them).
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    Vector3 gravity() const;
    void SetGravity(const Vector3& g);
    bool autoSimulation() const;
    void SetAutoSimulation(bool on);
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool on);
    bool Raycast(const Ray& ray, float max_distance, uint32_t layer_mask, RaycastHit& hit, bool triggers);
    int OverlapSphere(const Vector3& center, float radius, uint32_t layer_mask, std::vector<Collider*>& out,
                      bool triggers);

    /// Diagnostics: while a clock is set (seconds, any epoch), the time spent inside Bullet's own step is
    /// added up, apart from our transform syncs and contact callbacks. nullptr stops it.
    void SetStepClock(double (*clock)());
    /// Seconds inside Bullet's step since the clock was set.
    double bulletSeconds() const;

    /// Number of colliders and bodies in the world (tests and diagnostics).
    int colliderCount() const;
    int bodyCount() const;

    void FixedStep(float step) override;
    void OnEngineReset() override;
    int Order() const override { return 100; }

    ~PhysicsWorld() override;

private:
    PhysicsWorld();
    bool Full(const Component& what) const;
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace platform
