/*
 * Checks how a camera group turns its members into a point to aim at and a radius to frame. A
 * member is a transform with a weight and a radius of its own; the tests write the list directly
 * and then ask for the centre and the radius. The engine is reset around each test, so no object
 * carries over.
 */
#include "presentation/CameraTargetGroup.h"

#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"

#include <gtest/gtest.h>

using platform::GameObject;
using Vantor::CameraTarget;
using Vantor::CameraTargetGroup;

namespace {

class CameraTargetGroupTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Engine::Reset(); }
    void TearDown() override { platform::Engine::Reset(); }

    static platform::Transform* Point(const platform::Vector3& at) {
        GameObject* go = GameObject::Create("Point");
        go->transform().SetPosition(at);
        return &go->transform();
    }
};

}  // namespace

TEST_F(CameraTargetGroupTest, TheAimIsTheWeightedCentreAndTheFramingHoldsEveryMembersSphere) {
    CameraTargetGroup& group = GameObject::Create("Group")->AddComponent<CameraTargetGroup>();
    group.mTargets = {{Point({0, 0, 0}), 1.0f, 1.0f}, {Point({6, 0, 0}), 2.0f, 0.5f}};
    // The weights 1 and 2 give x = (0 * 1 + 6 * 2) / 3 = 4.
    const platform::Vector3 center = group.Center();
    EXPECT_FLOAT_EQ(center.x, 4.0f);
    EXPECT_FLOAT_EQ(center.z, 0.0f);
    // The light member is 4 from the aim and needs 1 around it; the heavy one 2 and 0.5.
    EXPECT_FLOAT_EQ(group.BoundingRadius(), 5.0f);
}

TEST_F(CameraTargetGroupTest, GoneAndWeightlessMembersDoNotCount) {
    GameObject* holder = GameObject::Create("Group");
    holder->transform().SetPosition({1, 2, 3});
    CameraTargetGroup& group = holder->AddComponent<CameraTargetGroup>();
    // With nothing to count, the centre falls back to the group's own position and the radius to
    // zero.
    EXPECT_FALSE(group.HasMembers());
    EXPECT_FLOAT_EQ(group.Center().y, 2.0f);
    EXPECT_FLOAT_EQ(group.BoundingRadius(), 0.0f);

    platform::Transform* gone = Point({100, 0, 0});
    group.mTargets = {{gone, 1.0f, 9.0f}, {Point({0, 0, 10}), 0.0f, 9.0f}, {Point({0, 0, 2}), 1.0f, 1.5f}};
    // The list keeps its entry for the destroyed member. Had the weightless one at z = 10 counted,
    // the radius would be 8 + 9 = 17.
    platform::Object::DestroyImmediate(&gone->gameObject());
    EXPECT_TRUE(group.HasMembers());
    EXPECT_FLOAT_EQ(group.Center().z, 2.0f);
    EXPECT_FLOAT_EQ(group.BoundingRadius(), 1.5f);

    // A copy points at nothing of the source's scene.
    GameObject* copy = GameObject::Instantiate(*holder);
    EXPECT_TRUE(copy->GetComponent<CameraTargetGroup>()->mTargets.empty());
}
