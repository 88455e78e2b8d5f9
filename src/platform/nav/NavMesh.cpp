/*
 * Serves the whole stage from one shared mesh state: a build turns ground and obstacles into a
 * Detour tile and loads it, and the queries then read that tile through the state's query object
 * and filter. Path and ray queries first snap their source onto the mesh and carry on from the
 * polygon found there. Results go into structs the caller supplies, and the return value tells
 * whether they count as a hit or a path. Without a mesh, sampling and path finding return false,
 * while a raycast relies on the failed snap to report itself blocked.
 */
#include "platform/nav/NavMesh.h"

#include "platform/kernel/Log.h"
#include "platform/nav/NavAgentSystem.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshState.h"

#include <DetourCommon.h>
#include <DetourStatus.h>

#include <cfloat>

namespace platform {
namespace {

// Sizes the polygon arrays on the stack. A route through more polygons is cut at this count, so
// its last polygon is not the target's and CalculatePath reports it as Partial.
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 64;

Vector3 V(const float* p) {
    return {p[0], p[1], p[2]};
}

}  // namespace

NavMeshGround NavMeshGround::Rectangle(const Vector3& center, float size_x, float size_z) {
    const float hx = size_x * 0.5f, hz = size_z * 0.5f;
    NavMeshGround g;
    g.vertices = {center + Vector3{-hx, 0, -hz}, center + Vector3{-hx, 0, hz}, center + Vector3{hx, 0, hz},
                  center + Vector3{hx, 0, -hz}};
    // The two triangles share the diagonal from corner 0 to corner 2, and both face up in this
    // order.
    g.triangles = {0, 1, 2, 0, 2, 3};
    return g;
}

void NavMeshGround::Add(const NavMeshGround& other) {
    // Taken before the insert, while it still equals the index of the first appended vertex: with
    // 4 vertices present, the other ground's index 2 becomes 6.
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (int i : other.triangles)
        triangles.push_back(base + i);
}

bool NavMesh::Build(const NavMeshBuildSettings& settings, const NavMeshGround& ground,
                    const std::vector<NavMeshObstacle>& obstacles) {
    // The agents' system clears the mesh on Engine::Reset; it must exist even before the first agent.
    NavAgentSystem::Get();
    NavMeshState& state = NavMeshState::Get();
    // The old mesh goes first, so a failure in either step below leaves none rather than a stale
    // one.
    state.Clear();
    std::vector<unsigned char> tile;
    std::string error;
    if (!NavMeshBuilder::Build(settings, ground, obstacles, tile, error)) {
        Log::Error("NavMesh::Build ({} ground triangles, {} obstacles): {}", ground.triangles.size() / 3,
                   obstacles.size(), error);
        return false;
    }
    if (!state.Load(settings, tile)) {
        Log::Error("NavMesh::Build: Detour refused the tile ({} bytes)", tile.size());
        return false;
    }
    return true;
}

void NavMesh::Clear() {
    NavMeshState::Get().Clear();
}

bool NavMesh::IsBuilt() {
    return NavMeshState::Get().built();
}

const NavMeshBuildSettings& NavMesh::settings() {
    return NavMeshState::Get().settings();
}

bool NavMesh::SamplePosition(const Vector3& source, float max_distance, NavMeshHit& hit) {
    NavMeshState& state = NavMeshState::Get();
    // Written as a negation so that NaN is refused along with negative distances.
    if (!state.built() || !(max_distance >= 0.0f)) return false;
    const float extents[3] = {max_distance, max_distance, max_distance};
    const float pos[3] = {source.x, source.y, source.z};
    float nearest[3];
    dtPolyRef ref = 0;
    state.query().findNearestPoly(pos, extents, &state.filter(), &ref, nearest);
    if (!ref) return false;
    // Detour searches a box, whose corners lie further off than max_distance. With a limit of 1, a
    // point 0.9 away on both x and z is inside the box but about 1.27 away, and is rejected here.
    const float distance = Vector3::Distance(V(nearest), source);
    if (distance > max_distance) return false;
    hit.position = V(nearest);
    hit.normal = Vector3::up();
    hit.distance = distance;
    return true;
}

bool NavMesh::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit) {
    NavMeshState& state = NavMeshState::Get();
    Vector3 start;
    const dtPolyRef ref = state.Nearest(source, start, false);
    if (!ref) {
        // With nowhere to start, the ray counts as blocked at once: zero distance and a zero
        // normal, which tells this case from a real wall.
        hit.position = source;
        hit.normal = {};
        hit.distance = 0.0f;
        return true;
    }
    const float from[3] = {start.x, start.y, start.z};
    const float to[3] = {target.x, target.y, target.z};
    float t = 0.0f, normal[3] = {0, 0, 0};
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    state.query().raycast(ref, from, to, &state.filter(), &t, normal, polys, &count, kMaxPathPolys);
    // Detour leaves t at FLT_MAX when the ray reaches its end; otherwise t is the fraction
    // covered. On an 8 m ray, t = 0.25 stops it after 2 m.
    const bool blocked = t <= 1.0f;
    const Vector3 end = blocked ? Vector3::LerpUnclamped(start, target, t) : target;
    hit.position = end;
    hit.normal = V(normal);
    // Measured from the snapped start, so the gap between source and mesh is not included.
    hit.distance = Vector3::Distance(start, end);
    return blocked;
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path) {
    // Reset before any early return, so a failed call cannot leave the previous path in the reused
    // struct.
    path.corners.clear();
    path.status = NavMeshPathStatus::Invalid;
    NavMeshState& state = NavMeshState::Get();
    Vector3 start, end;
    const dtPolyRef startRef = state.Nearest(source, start, false);
    const dtPolyRef endRef = state.Nearest(target, end, true);
    if (!startRef || !endRef) return false;
    dtNavMeshQuery& q = state.query();
    const float from[3] = {start.x, start.y, start.z};
    float to[3] = {end.x, end.y, end.z};
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    q.findPath(startRef, endRef, from, to, &state.filter(), polys, &count, kMaxPathPolys);
    if (count == 0) return false;
    // When the target cannot be reached, findPath still returns a route to the polygon nearest to
    // it, so only the last polygon tells the two cases apart.
    const bool complete = polys[count - 1] == endRef;
    // The end point has to lie on the last polygon of the route, so it is moved there in place
    // before the corners are computed.
    if (!complete) q.closestPointOnPoly(polys[count - 1], to, to, nullptr);
    float corners[kMaxCorners * 3];
    int ncorners = 0;
    q.findStraightPath(from, to, polys, count, corners, nullptr, nullptr, &ncorners, kMaxCorners);
    for (int i = 0; i < ncorners; ++i)
        path.corners.push_back(V(&corners[i * 3]));
    path.status = complete ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
    // A Partial path also returns true; callers that need to arrive must look at the status.
    return ncorners > 0;
}

}  // namespace platform
