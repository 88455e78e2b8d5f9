#pragma once

#include "battle/RobotBase.h"
#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"
#include "platform/kernel/Vector3.h"

#include <vector>

namespace platform {
class GameObject;
class ParticleEmitter;
class TrailRenderer;
class Transform;
}  // namespace platform

namespace Vantor {

/// A pooled thrown object (the chair thrower's chair): free while hidden, in use from its throw to its
/// landing. It flies one high arc and tips from nose-up to nose-down on the way; landing plays the
/// impact and, on bonus levels while the fleeing countdown runs, scores a gold.
///
/// Its parts, found at Awake: the visible projectile (child "Arrow"), a particle effect on it or below
/// it, and its trail.
class ArcherArrow : public LinkFreeComponentT<ArcherArrow, platform::Component> {
public:
    /// The trail shows only above this height (metres).
    static constexpr float kTrailHeight = 0.8f;

    bool mIsInUse = false;
    /// Distance per second that sets the flight time.
    float mFlySpeed = 5;
    /// Seconds flown so far in the current throw.
    float mCurrentFlySpeed = 25;
    /// Height of the arc (metres).
    float mJumpHeight = 20;
    /// Flight time of the current throw (seconds).
    float mFlyTime = 3.5f;
    platform::Ref<platform::Transform> mArrawTransform;
    /// Tilt at launch (Euler degrees); the landing tilt is its negation.
    platform::Vector3 mArrowRotationUp{20, 0, 0};
    platform::Ref<platform::ParticleEmitter> mParticleSystem;
    platform::Ref<platform::TrailRenderer> mTrailRenderer;

    /// Shows the projectile at `from` facing `to` and starts its arc to `to`; it lands on arrival.
    void FireAnArrow(const platform::Vector3& from, const platform::Vector3& to);
    /// Landing (the end of the arc). `obj` is the projectile's own object.
    virtual void HitGround(platform::GameObject& obj);
    /// Back to the pool at once: flight cancelled, hidden, particles stopped, trail cleared.
    void Recall();

    /// Drops every reference; Awake collects them again.
    virtual void DropLinks();

    void Awake() override;
    void Update() override;

protected:
    /// Free and hidden, particles stopped; shared by every landing.
    void Land();
    /// The units whose colliders touch the sphere and are not on `spared_layer`, each once, in collider
    /// creation order (the blast of the exploding kinds).
    static std::vector<platform::Ref<RobotBase>> UnitsWithin(const platform::Vector3& center, float radius,
                                                             int spared_layer);
};

}  // namespace Vantor
