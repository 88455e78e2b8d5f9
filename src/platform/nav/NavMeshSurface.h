#pragma once

#include "platform/kernel/Component.h"
#include "platform/nav/NavMesh.h"

#include <cstdint>

namespace platform {

/// Builds the nav mesh from a stage's own colliders when the stage becomes active, and clears it when the
/// stage goes away. Under its object, enabled static box colliders on the walkable layers give the ground
/// (their top faces); every other enabled static solid collider is an obstacle. Triggers and colliders
/// that ride on bodies are left out.
class NavMeshSurface : public ComponentT<NavMeshSurface> {
public:
    NavMeshBuildSettings settings;
    /// Layers whose boxes are walkable ground; 0 (the default) means the surface object's own layer.
    uint32_t walkableLayers = 0;

    /// Builds now (done on enable); false (logged) when the stage gives no walkable mesh.
    bool BuildNavMesh();
    /// The ground and obstacles BuildNavMesh would use, in world space.
    void CollectGeometry(NavMeshGround& ground, std::vector<NavMeshObstacle>& obstacles) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    int mGeneration = -1;  // of the mesh this surface built
};

}  // namespace platform
