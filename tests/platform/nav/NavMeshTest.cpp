/*
 * Builds navigation meshes and checks what path, sample and ray queries answer on them. The mesh
 * is one shared state behind static NavMesh calls: a successful build puts it in place, the
 * queries read it, and a failed build, Engine::Reset or the loss of the stage object takes it
 * away. A test therefore builds first, through the fixture's BuildStage or with its own ground and
 * obstacles, and queries after. The last test reaches the same state from a JSON stage, which
 * becomes a template, then an instance whose colliders feed the mesh.
 */
#include "NavFixture.h"

#include "platform/kernel/LayerMask.h"
#include "platform/kernel/TemplateFactory.h"
#include "platform/nav/NavTemplates.h"
#include "platform/physics/PhysicsTemplates.h"

#include <nlohmann/json.hpp>

using namespace platform;

using NavMeshQueries = NavTest;

TEST_F(NavMeshQueries, PathGoesAroundTheWallAndKeepsTheAgentRadiusFromIt) {
    BuildStage(0.4f);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    // The straight line at x = 0 runs into the wall, so a valid path needs at least one corner
    // between its two ends.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().z, -5.0f, 0.3f);
    EXPECT_NEAR(path.corners.back().z, 5.0f, 0.3f);
    // Round an end of the wall, at least the agent radius clear of it.
    float widest = 0.0f;
    for (const Vector3& c : path.corners)
        widest = std::max(widest, std::fabs(c.x));
    // The radius given to BuildStage counts here: 8 + 0.4 - 0.05 = 8.35 is the least distance out.
    // The absolute value lets the path pass either end, and the bound of 9.5 rules out a
    // needlessly wide detour.
    EXPECT_GE(widest, 8.0f + 0.4f - 0.05f);
    EXPECT_LT(widest, 9.5f);
}

TEST_F(NavMeshQueries, SamplePositionAndRaycastFindTheMeshAndItsWalls) {
    BuildStage();
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({3, 1, 3}, 2.0f, hit));
    EXPECT_NEAR(hit.position.x, 3.0f, 0.05f);
    EXPECT_NEAR(hit.position.y, 0.0f, 0.25f);
    // Off the edge: found within reach, not beyond it.
    ASSERT_TRUE(NavMesh::SamplePosition({16, 0, 0}, 2.0f, hit));
    EXPECT_NEAR(hit.position.x, 15.0f - 0.4f - 0.25f, 0.2f);  // radius rounded out to whole cells
    EXPECT_FALSE(NavMesh::SamplePosition({25, 0, 0}, 2.0f, hit));

    ASSERT_TRUE(NavMesh::Raycast({0, 0, -5}, {0, 0, 5}, hit));  // the wall is in the way
    // A ray stops at the edge of the walkable area, not at the wall itself: the face at -0.5 moves
    // out by the radius to -0.9. The normal points back towards the start of the ray.
    EXPECT_NEAR(hit.position.z, -0.5f - 0.4f, 0.3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.05f);
    EXPECT_FALSE(NavMesh::Raycast({10, 0, -5}, {10, 0, 5}, hit));  // past its end
}

TEST_F(NavMeshQueries, UnbuildableStagesFailWithNoMeshLeft) {
    // A good mesh comes first so that the failed build has something to lose.
    BuildStage();
    ASSERT_TRUE(NavMesh::IsBuilt());
    EXPECT_FALSE(NavMesh::Build({}, NavMeshGround{}, {}));
    EXPECT_FALSE(NavMesh::IsBuilt());
    NavMeshGround bad = NavMeshGround::Rectangle({0, 0, 0}, 10, 10);
    // The three indices form one whole triangle, so the list length stays valid and the index 7
    // alone makes this ground unusable.
    bad.triangles.push_back(7);
    bad.triangles.push_back(0);
    bad.triangles.push_back(1);
    EXPECT_FALSE(NavMesh::Build({}, bad, {}));
    // An obstacle over the whole ground leaves nothing to walk on.
    EXPECT_FALSE(
        NavMesh::Build({}, NavMeshGround::Rectangle({0, 0, 0}, 10, 10), {{{0, 1, 0}, {12, 2, 12}, {}}}));
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);

    BuildStage();
    Engine::Reset();
    EXPECT_FALSE(NavMesh::IsBuilt());
}

TEST_F(NavMeshQueries, RotatedObstacleBlocksItsTurnedFootprint) {
    NavMeshBuildSettings s;
    s.agentRadius = 0.3f;
    // A 10 m wall turned 90 degrees about y runs along z.
    const NavMeshObstacle wall{{0, 1, 0}, {10, 2, 1}, Quaternion::Euler(0, 90, 0)};
    ASSERT_TRUE(NavMesh::Build(s, NavMeshGround::Rectangle({0, 0, 0}, 30, 30), {wall}));
    NavMeshHit hit;
    // Turned, the wall covers z from -5 to 5 and blocks z = 3. Unturned it would end at z = 0.5
    // and this ray would pass. The next ray, at z = 7, clears the end even with the radius of 0.3
    // added.
    EXPECT_TRUE(NavMesh::Raycast({-4, 0, 3}, {4, 0, 3}, hit));
    EXPECT_FALSE(NavMesh::Raycast({-4, 0, 7}, {4, 0, 7}, hit));
}

TEST_F(NavMeshQueries, StageSurfaceBuildsFromItsCollidersWhenInstantiatedAndClearsWhenGone) {
    // The document refers to the layer and the component types by name, so these are made known
    // before the template is built.
    LayerMask::Define(10, "Ground");
    RegisterNavTemplates();
    RegisterPhysicsTemplates();
    const auto doc = nlohmann::json::parse(R"({
        "name": "Stage", "layer": "Ground",
        "components": [{"type": "NavMeshSurface", "agentRadius": 0.4}],
        "children": [
            {"name": "floor", "layer": "Ground", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "size": [30, 1, 30]}]},
            {"name": "wall", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [16, 2, 1]}]},
            {"name": "die", "layer": "Ground", "position": [0, 0, 14],
             "components": [{"type": "BoxCollider", "size": [30, 2, 2], "isTrigger": true}]},
            {"name": "crate", "position": [5, 0.5, 5],
             "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]}
        ]})");
    std::string error;
    GameObject* tpl = TemplateFactory::Build(doc, "Stage/Test.json", error);
    ASSERT_NE(tpl, nullptr) << error;
    EXPECT_FALSE(NavMesh::IsBuilt());  // templates never build

    GameObject* stage = GameObject::Instantiate(*tpl);
    ASSERT_TRUE(NavMesh::IsBuilt());
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::Raycast({0, 0, -5}, {0, 0, 5}, hit));       // the wall is an obstacle
    // The trigger box covers z from 13 to 15, so this ray ends in its middle and would be stopped
    // if triggers counted as obstacles.
    EXPECT_FALSE(NavMesh::Raycast({0, 0, 10}, {0, 0, 14}, hit));     // the trigger is not
    EXPECT_FALSE(NavMesh::Raycast({3, 0, 5}, {7, 0, 5}, hit));       // nor the crate on its body
    // The mesh starts about 0.9 from the wall's centre line, 0.3 away from this point and so
    // beyond the reach of 0.1.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0.6f}, 0.1f, hit));  // beside the wall, within the radius

    Object::DestroyImmediate(stage);
    EXPECT_FALSE(NavMesh::IsBuilt());
}
