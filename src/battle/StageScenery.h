#pragma once

#include "platform/kernel/Color.h"
#include "platform/kernel/Component.h"
#include "platform/kernel/Vector2.h"
#include "platform/kernel/Vector3.h"
#include "platform/nav/NavMesh.h"

#include <vector>

namespace Vantor {

/// The root of a stage scenery ("Stage/" + name): the horizon colour behind it and the walkable part of
/// its ground. When the stage comes to life (its first frame) it builds the nav mesh every unit walks on:
/// the ground rectangle with the obstacle props cut out, and gives the main camera its horizon colour.
/// Destroying the stage drops the mesh it built.
class StageScenery : public platform::ComponentT<StageScenery> {
public:
    StageScenery() = default;
    /// Copies the settings; the copy builds its own mesh.
    StageScenery(const StageScenery& other);

    platform::Color mHorizonColor = platform::Color::FromRgb(0xbfd8e8);
    /// Centre of the walkable rectangle in the stage's local space, metres.
    platform::Vector3 mNavCenter;
    /// Its extent along x and z, metres.
    platform::Vector2 mNavSize{16.0f, 36.0f};
    /// Agents the mesh is made for: the widest common unit and a fine enough grid for the 1.6 m lanes.
    float mAgentRadius = 0.3f;
    float mCellSize = 0.2f;

    /// The walkable ground in world space.
    platform::NavMeshGround NavGround() const;
    /// The world boxes of the obstacle props' enabled solid box colliders, in hierarchy order.
    std::vector<platform::NavMeshObstacle> NavObstacles() const;
    /// (Re)builds the shared nav mesh from this stage; false (logged by the nav module) when it fails.
    bool BuildNavMesh();

    void Start() override;
    void OnDestroy() override;

private:
    bool mBuiltNavMesh = false;
};

}  // namespace Vantor
