#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"
#include "platform/kernel/Vector3.h"
#include "platform/nav/NavMesh.h"

#include <memory>

namespace platform {

class Rigidbody;

/// Walks its object over the nav mesh to a destination. With a dynamic Rigidbody on the object it steers
/// by setting the body's horizontal velocity before every physics step (vertical velocity stays with
/// physics, unless the body has no solid collider to stand on: then the agent holds it on the mesh), so
/// contacts and pushes stay physical and a push fades at `acceleration`; otherwise it moves the transform
/// itself. A disabled agent leaves its body alone, and an agent with no path stands.
///
/// Paths are re-planned only when the destination moves further than `repathDistance` from where the path
/// was planned to (or slides behind a wall, or the agent is pushed off its path), so hundreds of agents
/// can chase moving targets every frame; a clear straight line needs no search at all. A new destination
/// is taken up when the agents steer (after the frame's updates) or when the path is first asked about,
/// so a destination set several times in a frame is followed once.
class NavMeshAgent : public ComponentT<NavMeshAgent> {
public:
    NavMeshAgent();
    /// Copies the settings; the copy has no path.
    NavMeshAgent(const NavMeshAgent& other);
    ~NavMeshAgent() override;

    /// Heads for `target`; a point off the mesh is taken to its nearest point on it. False when there is
    /// no mesh or the agent is inactive (the destination is kept and taken up once it is active).
    bool SetDestination(const Vector3& target);
    /// The destination as asked for.
    Vector3 destination() const { return mDestination; }
    /// Forgets the destination and the path; the agent stands.
    void ResetPath();
    /// Puts the agent at the nearest mesh point to `position`; false when there is none.
    bool Warp(const Vector3& position);

    /// m/s (default 3.5).
    float speed() const { return mSpeed; }
    void SetSpeed(float speed) { mSpeed = speed > 0.0f ? speed : 0.0f; }
    /// m/s^2 of velocity change while steering (default 8); 0 changes velocity at once.
    float acceleration() const { return mAcceleration; }
    void SetAcceleration(float a) { mAcceleration = a > 0.0f ? a : 0.0f; }
    /// Degrees per second of turning towards the walking direction (default 120).
    float angularSpeed() const { return mAngularSpeed; }
    void SetAngularSpeed(float degrees) { mAngularSpeed = degrees > 0.0f ? degrees : 0.0f; }
    /// Metres short of the destination where the agent stops (default 0).
    float stoppingDistance() const { return mStoppingDistance; }
    void SetStoppingDistance(float d) { mStoppingDistance = d > 0.0f ? d : 0.0f; }
    /// Whether the agent turns its object to face where it walks (default true).
    bool updateRotation() const { return mUpdateRotation; }
    void SetUpdateRotation(bool on) { mUpdateRotation = on; }
    /// A stopped agent keeps its path and stands.
    bool isStopped() const { return mStopped; }
    void SetIsStopped(bool stopped) { mStopped = stopped; }
    /// How far the destination may move before the path is planned again (default 1 m).
    float repathDistance() const { return mRepathDistance; }
    void SetRepathDistance(float d) { mRepathDistance = d > 0.0f ? d : 0.0f; }

    bool hasPath() const;
    NavMeshPathStatus pathStatus() const;
    /// Metres left along the path (0 without a path).
    float remainingDistance() const { return mRemaining; }
    /// The velocity the agent is moving at (its body's, when it drives one), m/s.
    Vector3 velocity() const;
    /// The horizontal velocity it steers towards, m/s.
    Vector3 desiredVelocity() const { return mDesired; }
    bool isOnNavMesh() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavAgentSystem;
    struct Path;
    void Steer(float dt);
    /// The velocity that heads for `towards` and brakes to stop `left` metres on.
    Vector3 Approach(const Vector3& from, const Vector3& towards, float left, float dt) const;
    void Drive(float step);
    bool Plan();
    /// Takes up a destination set since the agent last steered.
    void SettleDestination();
    void FollowDestination();
    void Turn(float dt);
    bool MeshHeight(float& y) const;
    Rigidbody* DrivenBody() const;

    float mSpeed = 3.5f;
    float mAcceleration = 8.0f;
    float mAngularSpeed = 120.0f;
    float mStoppingDistance = 0.0f;
    float mRepathDistance = 1.0f;
    bool mUpdateRotation = true;
    bool mStopped = false;
    bool mHasDestination = false;
    bool mFollowPending = false;  // a destination set since the last SettleDestination
    Vector3 mDestination;
    // The plan's own state sits here, beside the destination, rather than in the corridor's large block:
    // a unit asks for its destination every frame, and most asks find the plan still good.
    bool mPlanned = false;
    int mPlanGeneration = -1;  // of the mesh it was planned on
    Vector3 mPlannedFor;       // the destination as asked when planned
    float mSnapGap = 0.0f;     // how far that destination was from the mesh
    NavMeshPathStatus mPathStatus = NavMeshPathStatus::Invalid;
    Vector3 mDesired;
    Vector3 mVelocity;  // transform mode
    float mRemaining = 0.0f;
    Ref<Rigidbody> mBody;
    std::unique_ptr<Path> mPath;
    int mSlot = -1;
};

}  // namespace platform
