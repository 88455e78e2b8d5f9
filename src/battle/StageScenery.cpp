/*
 * Turns a stage's settings and its obstacle props into the shared nav mesh, and colours the main
 * camera's background. Start triggers the build, which gathers the ground and the obstacles in
 * world space; a flag remembers whether it succeeded, so that destruction clears the mesh only
 * then.
 */
#include "battle/StageScenery.h"

#include "battle/StageProp.h"
#include "platform/kernel/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"

namespace Vantor {

// The built flag is left out and stays false, so destroying a copy that never built a mesh leaves
// the shared one alone.
StageScenery::StageScenery(const StageScenery& other)
    : ComponentT(other),
      mHorizonColor(other.mHorizonColor),
      mNavCenter(other.mNavCenter),
      mNavSize(other.mNavSize),
      mAgentRadius(other.mAgentRadius),
      mCellSize(other.mCellSize) {}

platform::NavMeshGround StageScenery::NavGround() const {
    const platform::Vector3 scale = transform().lossyScale();
    // The y of the size is the extent along z: 36 with a z scale of 2 gives 72.
    return platform::NavMeshGround::Rectangle(transform().TransformPoint(mNavCenter), mNavSize.x * scale.x,
                                              mNavSize.y * scale.z);
}

std::vector<platform::NavMeshObstacle> StageScenery::NavObstacles() const {
    std::vector<platform::NavMeshObstacle> out;
    for (const StageProp* prop : gameObject().GetComponentsInChildren<StageProp>()) {
        if (!prop->mIsObstacle) continue;
        const auto* box = prop->gameObject().GetComponent<platform::BoxCollider>();
        // A missing, disabled or trigger collider cuts nothing out, even when the prop is marked
        // as an obstacle.
        if (!box || !box->enabled() || box->isTrigger()) continue;
        const platform::Transform& t = prop->transform();
        const platform::Vector3 scale = t.lossyScale();
        const platform::Vector3 size = box->size();
        out.push_back({t.TransformPoint(box->center()),
                       {size.x * scale.x, size.y * scale.y, size.z * scale.z},
                       t.rotation()});
    }
    return out;
}

bool StageScenery::BuildNavMesh() {
    platform::NavMeshBuildSettings settings;
    settings.agentRadius = mAgentRadius;
    settings.cellSize = mCellSize;
    mBuiltNavMesh = platform::NavMesh::Build(settings, NavGround(), NavObstacles());
    return mBuiltNavMesh;
}

void StageScenery::Start() {
    // Built on the first frame rather than at creation: by then the builder has placed the stage.
    BuildNavMesh();
    if (platform::Camera* camera = platform::Camera::main()) camera->SetBackgroundColor(mHorizonColor);
}

void StageScenery::OnDestroy() {
    if (mBuiltNavMesh) platform::NavMesh::Clear();
}

}  // namespace Vantor
