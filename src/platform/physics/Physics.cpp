/*
 * A static front for the one PhysicsWorld, which holds all the state. What is added here is a
 * range check on layer numbers and the choice of whether a query sees triggers; the rest is passed
 * straight on.
 */
#include "platform/physics/Physics.h"

#include "platform/kernel/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace {
// The world indexes its matrix and shifts bits by these numbers unchecked when it writes, so bad
// ones must stop here.
bool ValidLayer(int layer) {
    return layer >= 0 && layer < LayerMask::kMaxLayers;
}
// The global setting is read at each query. With it off, UseGlobal gives false while Collide still
// gives true.
bool WantsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::UseGlobal ? PhysicsWorld::Get().queriesHitTriggers()
                                                   : q == QueryTriggerInteraction::Collide;
}
}  // namespace

GameObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

Vector3 Physics::gravity() {
    return PhysicsWorld::Get().gravity();
}
void Physics::SetGravity(const Vector3& g) {
    PhysicsWorld::Get().SetGravity(g);
}
bool Physics::autoSimulation() {
    return PhysicsWorld::Get().autoSimulation();
}
void Physics::SetAutoSimulation(bool on) {
    PhysicsWorld::Get().SetAutoSimulation(on);
}
bool Physics::queriesHitTriggers() {
    return PhysicsWorld::Get().queriesHitTriggers();
}
void Physics::SetQueriesHitTriggers(bool on) {
    PhysicsWorld::Get().SetQueriesHitTriggers(on);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("Physics::IgnoreLayerCollision({}, {}): layers are 0..31", a, b);
        return;
    }
    // The world only marks its matrix as changed; pairs already found are filtered again at its
    // next flush, before a step, sync or query.
    PhysicsWorld::Get().IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("Physics::GetIgnoreLayerCollision({}, {}): layers are 0..31", a, b);
        return false;
    }
    return PhysicsWorld::Get().GetIgnoreLayerCollision(a, b);
}

void Physics::Simulate(float step) {
    // Works whatever autoSimulation says, but a call from a contact callback is logged and
    // ignored.
    PhysicsWorld::Get().Simulate(step);
}

void Physics::SyncTransforms() {
    PhysicsWorld::Get().SyncTransforms();
}

bool Physics::Raycast(const Ray& ray, float max_distance, uint32_t layer_mask, RaycastHit& hit,
                      QueryTriggerInteraction triggers) {
    // The world caps the ray at 100000 m, and a distance that is zero, negative or NaN hits
    // nothing.
    return PhysicsWorld::Get().Raycast(ray, max_distance, layer_mask, hit, WantsTriggers(triggers));
}

int Physics::OverlapSphere(const Vector3& center, float radius, uint32_t layer_mask,
                           std::vector<Collider*>& out, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().OverlapSphere(center, radius, layer_mask, out, WantsTriggers(triggers));
}

}  // namespace platform
