#pragma once

#include "platform/kernel/Quaternion.h"
#include "platform/kernel/Vector3.h"

#include <vector>

namespace platform {

/// How a nav mesh is built: the agents it is for and the voxel grid it is made on (metres, degrees).
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;    ///< walls and obstacles keep agents' centres this far away
    float agentHeight = 2.0f;    ///< clearance needed under anything overhead
    float agentMaxClimb = 0.4f;  ///< steps up to this height are walkable
    float agentMaxSlope = 45.0f;
    float cellSize = 0.25f;  ///< horizontal voxel size; smaller is finer and slower to build
    float cellHeight = 0.2f;
};

/// Walkable ground as triangles (three indices into `vertices` each, either winding).
struct NavMeshGround {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    /// A flat rectangle `size_x` by `size_z` centred on `center`.
    static NavMeshGround Rectangle(const Vector3& center, float size_x, float size_z);
    /// Appends another ground's triangles.
    void Add(const NavMeshGround& other);
};

/// A box agents walk around (its footprint grows by the agent radius).
struct NavMeshObstacle {
    Vector3 center;
    Vector3 size = Vector3::one();
    Quaternion rotation;
};

/// A point on the mesh found by a query.
struct NavMeshHit {
    Vector3 position;
    Vector3 normal;         ///< Raycast: the wall's normal at the hit (horizontal)
    float distance = 0.0f;  ///< from the query's source, metres
};

enum class NavMeshPathStatus {
    Complete,  ///< reaches the (snapped) target
    Partial,   ///< the target cannot be reached; the path ends as near to it as the mesh allows
    Invalid    ///< no mesh, or the source is nowhere near it
};

/// A path as corners from the source to the end, in the caller's storage (reused across calls).
struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
};

/// The navigation mesh of the loaded stage, shared by every NavMeshAgent. One mesh at a time: building a
/// new one replaces the old, and agents re-plan on it. Engine::Reset clears it.
class NavMesh {
public:
    /// Builds the mesh from the stage's walkable ground and obstacles (a 60 x 60 m stage takes ~15 ms).
    /// On failure (no ground, a grid too large, nothing walkable) it logs why, leaves no mesh and returns
    /// false.
    static bool Build(const NavMeshBuildSettings& settings, const NavMeshGround& ground,
                      const std::vector<NavMeshObstacle>& obstacles);
    static void Clear();
    static bool IsBuilt();
    /// The settings of the current mesh (defaults when none).
    static const NavMeshBuildSettings& settings();

    /// The nearest point on the mesh within `max_distance` of `source`; false when none (or no mesh).
    static bool SamplePosition(const Vector3& source, float max_distance, NavMeshHit& hit);
    /// Walks the mesh surface from `source` (snapped onto it) towards `target`; true when a wall or the
    /// mesh's edge stops it, with `hit` at the stop. False (hit = the end point) when the way is clear.
    static bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit);
    /// The shortest path over the mesh; a target off the mesh is taken to its nearest point. Returns false
    /// when no path at all was found (path.status Invalid).
    static bool CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path);
};

}  // namespace platform
