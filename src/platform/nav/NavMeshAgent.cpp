#include "platform/nav/NavMeshAgent.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/Quaternion.h"
#include "platform/nav/NavAgentSystem.h"
#include "platform/nav/NavMeshState.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <DetourPathCorridor.h>

#include <cfloat>
#include <cmath>

namespace platform {
namespace {

constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 4;
// Closer than this to the end the agent has arrived, whatever its stopping distance.
constexpr float kArrival = 0.05f;
// A destination that slides along a wall by more than this (beyond how far it was off the mesh) has gone
// round a corner: the path is planned again.
constexpr float kTargetSlack = 0.25f;
// Pushed this far off its path, the agent plans from where it is.
constexpr float kOffPath = 1.0f;
// A body can be pushed off the mesh onto ground the mesh does not cover (the mesh keeps clear of the
// ground's edges): a destination this close beyond the mesh is walked to straight from the path's end.
constexpr float kOffMeshReach = 1.5f;

float Flat(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
Vector3 V(const float* p) {
    return {p[0], p[1], p[2]};
}
Vector3 MoveTowards(const Vector3& from, const Vector3& to, float max_delta) {
    return max_delta > 0.0f ? Vector3::MoveTowards(from, to, max_delta) : to;
}

}  // namespace

/// The agent's corridor over the mesh; its buffers are made once, when the agent is made.
struct NavMeshAgent::Path {
    dtPathCorridor corridor;
    dtPolyRef scratch[kMaxPathPolys];
    float corners[kMaxCorners * 3];
    unsigned char cornerFlags[kMaxCorners];
    dtPolyRef cornerPolys[kMaxCorners];
    Path() { corridor.init(kMaxPathPolys); }
};

NavMeshAgent::NavMeshAgent() : mPath(std::make_unique<Path>()) {}

NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : ComponentT<NavMeshAgent>(other),
      mSpeed(other.mSpeed),
      mAcceleration(other.mAcceleration),
      mAngularSpeed(other.mAngularSpeed),
      mStoppingDistance(other.mStoppingDistance),
      mRepathDistance(other.mRepathDistance),
      mUpdateRotation(other.mUpdateRotation),
      mStopped(other.mStopped),
      mPath(std::make_unique<Path>()) {}

NavMeshAgent::~NavMeshAgent() = default;

bool NavMeshAgent::SetDestination(const Vector3& target) {
    mDestination = target;
    mHasDestination = true;
    if (!NavMeshState::Get().built() || mSlot < 0) return false;
    mFollowPending = true;
    return true;
}

void NavMeshAgent::SettleDestination() {
    if (!mFollowPending) return;
    mFollowPending = false;
    if (mHasDestination && NavMeshState::Get().built()) FollowDestination();
}

void NavMeshAgent::ResetPath() {
    mHasDestination = false;
    mFollowPending = false;
    mPlanned = false;
    mPathStatus = NavMeshPathStatus::Invalid;
    mRemaining = 0.0f;
    mDesired = {};
}

bool NavMeshAgent::Warp(const Vector3& position) {
    Vector3 onMesh;
    if (!NavMeshState::Get().Nearest(position, onMesh, true)) return false;
    transform().SetPosition(onMesh);
    mVelocity = {};
    mPlanned = false;
    return true;
}

bool NavMeshAgent::hasPath() const {
    // A destination set this frame is planned when first asked about (the agent itself is not const).
    const_cast<NavMeshAgent*>(this)->SettleDestination();
    return mHasDestination && mPlanned;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    const_cast<NavMeshAgent*>(this)->SettleDestination();
    return mPlanned ? mPathStatus : NavMeshPathStatus::Invalid;
}

Vector3 NavMeshAgent::velocity() const {
    if (const Rigidbody* rb = DrivenBody()) return rb->velocity();
    return mSlot >= 0 ? mVelocity : Vector3{};
}

bool NavMeshAgent::isOnNavMesh() const {
    Vector3 onMesh;
    return NavMeshState::Get().Nearest(transform().position(), onMesh, false) != 0;
}

Rigidbody* NavMeshAgent::DrivenBody() const {
    Rigidbody* rb = mBody.get();
    return rb && rb->inWorld() && !rb->isKinematic() ? rb : nullptr;
}

void NavMeshAgent::OnEnable() {
    mBody = Ref<Rigidbody>(GetComponent<Rigidbody>());
    mVelocity = {};
    NavAgentSystem::Get().Add(*this);
}

void NavMeshAgent::OnDisable() {
    NavAgentSystem::Get().Remove(*this);
    ResetPath();
    mVelocity = {};
}

bool NavMeshAgent::Plan() {
    Path& p = *mPath;
    NavMeshState& state = NavMeshState::Get();
    mPlanned = false;
    mPathStatus = NavMeshPathStatus::Invalid;
    if (!state.built()) return false;
    mPlanGeneration = state.generation();
    Vector3 start, end;
    const dtPolyRef startRef = state.Nearest(transform().position(), start, true);
    const dtPolyRef endRef = state.Nearest(mDestination, end, true);
    if (!startRef || !endRef) return false;
    dtNavMeshQuery& q = state.query();
    const float from[3] = {start.x, start.y, start.z};
    float to[3] = {end.x, end.y, end.z};
    p.corridor.reset(startRef, from);
    // In the open most chases are a straight line: the ray's visited polygons are the corridor.
    dtRaycastHit hit{};
    hit.path = p.scratch;
    hit.maxPath = kMaxPathPolys;
    q.raycast(startRef, from, to, &state.filter(), 0, &hit);
    int count = 0;
    bool complete = false;
    if (hit.t == FLT_MAX && hit.pathCount > 0 && p.scratch[hit.pathCount - 1] == endRef) {
        count = hit.pathCount;
        complete = true;
    } else {
        q.findPath(startRef, endRef, from, to, &state.filter(), p.scratch, &count, kMaxPathPolys);
        if (count == 0) return false;
        complete = p.scratch[count - 1] == endRef;
        if (!complete) q.closestPointOnPoly(p.scratch[count - 1], to, to, nullptr);
    }
    p.corridor.setCorridor(to, p.scratch, count);
    mPlanned = true;
    mPathStatus = complete ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
    mPlannedFor = mDestination;
    mSnapGap = Flat(mDestination, V(to));
    return true;
}

void NavMeshAgent::FollowDestination() {
    Path& p = *mPath;
    NavMeshState& state = NavMeshState::Get();
    if (!mPlanned || mPlanGeneration != state.generation() ||
        Flat(mDestination, mPlannedFor) > mRepathDistance) {
        Plan();
        return;
    }
    if (mDestination == mPlannedFor) return;
    const float to[3] = {mDestination.x, mDestination.y, mDestination.z};
    if (!p.corridor.moveTargetPosition(to, &state.query(), &state.filter()) ||
        Flat(V(p.corridor.getTarget()), mDestination) > mSnapGap + kTargetSlack)
        Plan();
}

void NavMeshAgent::Steer(float dt) {
    // A body added or replaced after OnEnable is found here; a live one stays the first one.
    if (!mBody) mBody = Ref<Rigidbody>(GetComponent<Rigidbody>());
    SettleDestination();
    NavMeshState& state = NavMeshState::Get();
    Path& p = *mPath;
    mDesired = {};
    mRemaining = 0.0f;
    if (!state.built() || !mHasDestination) {
        mPlanned = false;
    } else {
        if (!mPlanned || mPlanGeneration != state.generation()) Plan();
        if (mPlanned) {
            const Vector3 pos = transform().position();
            const float at[3] = {pos.x, pos.y, pos.z};
            if (!p.corridor.movePosition(at, &state.query(), &state.filter()) ||
                Flat(V(p.corridor.getPos()), pos) > kOffPath)
                Plan();
        }
        if (mPlanned) {
            const Vector3 pos = transform().position();
            const int n = p.corridor.findCorners(p.corners, p.cornerFlags, p.cornerPolys, kMaxCorners,
                                                 &state.query(), &state.filter());
            Vector3 from = pos;
            for (int i = 0; i < n; ++i) {
                mRemaining += Flat(from, V(&p.corners[i * 3]));
                from = V(&p.corners[i * 3]);
            }
            if (n > 0 && !(p.cornerFlags[n - 1] & DT_STRAIGHTPATH_END))
                mRemaining += Flat(from, V(p.corridor.getTarget()));
            const float left = mRemaining - std::max(mStoppingDistance, kArrival);
            if (n > 0 && left > 0.0f && !mStopped) {
                mDesired = Approach(pos, V(p.corners), left, dt);
            } else if (!mStopped && DrivenBody() && mPathStatus == NavMeshPathStatus::Complete) {
                // At the mesh's end of the path, short of a destination just beyond it: on, straight.
                const float gap = Flat(mDestination, V(p.corridor.getTarget()));
                const float beyond = Flat(pos, mDestination) - std::max(mStoppingDistance, kArrival);
                if (gap > kArrival && gap <= kOffMeshReach && beyond > 0.0f)
                    mDesired = Approach(pos, mDestination, beyond, dt);
            }
        }
    }
    if (!DrivenBody() && dt > 0.0f) {
        mVelocity = MoveTowards(mVelocity, mDesired, mAcceleration * dt);
        if (mVelocity.sqrMagnitude() > 0.0f) {
            const Vector3 next = transform().position() + mVelocity * dt;
            const float to[3] = {next.x, next.y, next.z};
            // Kept on the mesh: the corridor slides along walls.
            if (mPlanned && p.corridor.movePosition(to, &state.query(), &state.filter()))
                transform().SetPosition(V(p.corridor.getPos()));
            else
                transform().SetPosition(next);
        }
    }
    Turn(dt);
}

Vector3 NavMeshAgent::Approach(const Vector3& from, const Vector3& towards, float left, float dt) const {
    Vector3 dir{towards.x - from.x, 0.0f, towards.z - from.z};
    dir = dir.normalized();
    // Brake so as to stop at the end, and never overshoot it within one frame.
    float v = mSpeed;
    if (mAcceleration > 0.0f) v = std::min(v, std::sqrt(2.0f * mAcceleration * left));
    if (dt > 0.0f) v = std::min(v, left / dt);
    return dir * v;
}

void NavMeshAgent::Drive(float step) {
    Rigidbody* rb = DrivenBody();
    if (!rb) return;
    const Vector3 v = rb->velocity();
    const Vector3 h = MoveTowards({v.x, 0.0f, v.z}, mDesired, mAcceleration * step);
    float vertical = v.y;
    float ground = 0.0f;
    // With nothing solid to stand on (a collider turned into a trigger, say) the body would fall through
    // the stage: the agent holds it on the mesh, as it holds an object that has no body.
    if (!rb->hasSolidColliders() && MeshHeight(ground)) {
        const float gravity = rb->useGravity() ? Physics::gravity().y : 0.0f;
        vertical = (ground - rb->transform().position().y) / step - gravity * step;
    }
    rb->SetVelocity({h.x, vertical, h.z});
}

bool NavMeshAgent::MeshHeight(float& y) const {
    if (mPlanned) {
        y = mPath->corridor.getPos()[1];
        return true;
    }
    Vector3 onMesh;
    if (!NavMeshState::Get().Nearest(transform().position(), onMesh, false)) return false;
    y = onMesh.y;
    return true;
}

void NavMeshAgent::Turn(float dt) {
    if (!mUpdateRotation || mDesired.sqrMagnitude() < 1e-4f || dt <= 0.0f) return;
    Transform& t = transform();
    const Quaternion target = Quaternion::LookRotation({mDesired.x, 0.0f, mDesired.z});
    const Quaternion current = t.rotation();
    const float angle = Quaternion::Angle(current, target);
    const float step = mAngularSpeed * dt;
    t.SetRotation(angle <= step ? target : Quaternion::Slerp(current, target, step / angle));
}

}  // namespace platform
