/*
 * Sorts the colliders under an object into ground triangles and oriented obstacle boxes and feeds
 * them to a nav mesh build. Enabling builds at once and records the generation of the new mesh;
 * disabling clears the live mesh only if that generation still matches. The geometry is a snapshot
 * in world space, so colliders moved later need another build to count.
 */
#include "platform/nav/NavMeshSurface.h"

#include "platform/kernel/GameObject.h"
#include "platform/kernel/LayerMask.h"
#include "platform/kernel/Log.h"
#include "platform/nav/NavMeshState.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// The upward face of a box collider as two triangles, in world space.
NavMeshGround TopFace(const BoxCollider& box) {
    const Matrix4x4 m = box.transform().localToWorldMatrix();
    const Vector3 h = box.size() * 0.5f;
    const Vector3 c = box.center();
    // For a box turned upside down, the local -y face is the one on top.
    const float up = box.transform().up().y >= 0.0f ? 1.0f : -1.0f;
    NavMeshGround g;
    for (const auto& [sx, sz] : {std::pair{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}})
        g.vertices.push_back(m.MultiplyPoint(c + Vector3{sx * h.x, up * h.y, sz * h.z}));
    g.triangles = {0, 1, 2, 0, 2, 3};
    return g;
}

// The box that holds the collider, oriented with its object.
NavMeshObstacle Bounds(const Collider& c) {
    const Transform& t = c.transform();
    const ColliderShape s = c.shape();
    Vector3 size = s.size;
    if (s.kind == ColliderShape::Kind::Sphere) size = Vector3::one() * (2.0f * s.radius);
    if (s.kind == ColliderShape::Kind::Capsule) {
        const float d = 2.0f * s.radius;
        // A height below the diameter counts as a sphere: radius 0.5 and height 0.6 give a length
        // of 1.
        const float len = std::max(s.height, d);
        size = s.direction == 0 ? Vector3{len, d, d}
                                : (s.direction == 1 ? Vector3{d, len, d} : Vector3{d, d, len});
    }
    // A mirrored object has a negative scale, which must not give a negative size: 2 scaled by -3
    // is 6.
    return {c.worldCenter(), Vector3::Scale(size, Abs(t.lossyScale())), t.rotation()};
}

}  // namespace

void NavMeshSurface::CollectGeometry(NavMeshGround& ground, std::vector<NavMeshObstacle>& obstacles) const {
    const uint32_t walkable = walkableLayers ? walkableLayers : LayerMask::Bit(gameObject().layer());
    for (const Collider* c : gameObject().GetComponentsInChildren<Collider>(false)) {
        if (!c->enabled() || c->isTrigger() || c->gameObject().GetComponentInParent<Rigidbody>()) continue;
        const auto* box = dynamic_cast<const BoxCollider*>(c);
        // Being on a walkable layer is not enough: a sphere or capsule there still becomes an
        // obstacle.
        if (box && (walkable & LayerMask::Bit(c->gameObject().layer())))
            ground.Add(TopFace(*box));
        else
            obstacles.push_back(Bounds(*c));
    }
}

bool NavMeshSurface::BuildNavMesh() {
    NavMeshGround ground;
    std::vector<NavMeshObstacle> obstacles;
    CollectGeometry(ground, obstacles);
    // Leaves before Build, so a mesh from an earlier call stays live and mGeneration still refers
    // to it.
    if (ground.triangles.empty()) {
        Log::Error("NavMeshSurface on '{}': no enabled static box collider on the walkable layers",
                   gameObject().name());
        return false;
    }
    const bool ok = NavMesh::Build(settings, ground, obstacles);
    // Read after the build, since each load moves the generation on. Generations count up from 0,
    // so -1 matches none.
    mGeneration = ok ? NavMeshState::Get().generation() : -1;
    return ok;
}

void NavMeshSurface::OnEnable() {
    BuildNavMesh();
}

void NavMeshSurface::OnDisable() {
    // Only the mesh this surface built: another stage may have replaced it since.
    if (mGeneration >= 0 && mGeneration == NavMeshState::Get().generation()) NavMesh::Clear();
    mGeneration = -1;
}

}  // namespace platform
