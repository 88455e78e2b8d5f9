/*
 * Drops, pushes and ray-casts capsules against boxes and checks where their surfaces end up. The
 * Capsule helper makes each body with the same size, so every expected position follows from a
 * radius of 0.3 and a half length of 0.6. A test places its bodies, lets Steps run the simulation
 * and then reads the transforms, while the ray test queries without stepping.
 */
#include "PhysicsFixture.h"

#include <cmath>

using namespace platform;

using CapsuleOnBox = PhysicsTest;

namespace {
// Direction 1 stands the capsule along y and 0 lays it along x. The height of 1.2 includes both
// caps, which leaves a straight part of 0.6 between the cap centres.
GameObject* Capsule(const Vector3& at, int direction, uint32_t constraints = kConstraintsNone) {
    GameObject* go = GameObject::Create("capsule");
    go->transform().SetPosition(at);
    go->AddComponent<Rigidbody>().SetConstraints(constraints);
    auto& c = go->AddComponent<CapsuleCollider>();
    c.SetRadius(0.3f);
    c.SetHeight(1.2f);
    c.SetDirection(direction);
    return go;
}
}  // namespace

TEST_F(CapsuleOnBox, UprightAndLyingCapsulesComeToRestOnTheBox) {
    std::vector<std::string> j;
    Ground()->AddComponent<ContactLog>(&j);
    // Freezing x and z keeps the capsule from toppling, while it may still turn about its own
    // axis.
    GameObject* upright = Capsule({0, 2, 0}, 1, kFreezeRotationX | kFreezeRotationZ);
    GameObject* lying = Capsule({3, 2, 0}, 0);
    Steps(150);
    EXPECT_NEAR(upright->transform().position().y, 0.6f, 0.02f);
    // Resting on both ends, it stays level and does not roll away.
    EXPECT_NEAR(lying->transform().position().y, 0.3f, 0.02f);
    EXPECT_LT(Quaternion::Angle(lying->transform().rotation(), Quaternion::identity()), 1.0f);
    EXPECT_NEAR(lying->transform().position().x, 3.0f, 0.02f);
    // Both capsules share a name, so it does not matter which lands first. The lying one rests on
    // two ends and still counts as one contact.
    EXPECT_EQ(j,
              (std::vector<std::string>{"ground:CollisionEnter:capsule", "ground:CollisionEnter:capsule"}));
}

TEST_F(CapsuleOnBox, CapsuleStopsAtAWallAndIsPushedOutOfABoxItStartsIn) {
    StaticBox("wall", {2, 1, 0}, {0.5f, 2, 4});
    GameObject* runner = Capsule({0, 1, 0}, 1, kFreezeRotation);
    auto& rb = *runner->GetComponent<Rigidbody>();
    // Without gravity or an obstacle the runner would cover 4 m in these 50 steps, so stopping at
    // 2 - 0.25 - 0.3 = 1.45 is the wall's doing.
    rb.SetUseGravity(false);
    rb.SetVelocity({4, 0, 0});
    Steps(50);
    EXPECT_NEAR(runner->transform().position().x, 2.0f - 0.25f - 0.3f, 0.03f);

    // Started mostly inside the box's right half: it leaves through the nearest face (+x).
    GameObject* stuck = Capsule({2.15f, 1, 0}, 1, kFreezeRotation);
    // The box spans x from 1.75 to 2.25, so the centre at 2.15 is 0.1 from the right face and 0.4
    // from the left.
    stuck->GetComponent<Rigidbody>()->SetUseGravity(false);
    Steps(50);
    EXPECT_GT(stuck->transform().position().x, 2.25f + 0.3f - 0.03f);
}

TEST_F(CapsuleOnBox, RayHitsTheCapsuleSurface) {
    Capsule({0, 0, 0}, 1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({-5, 0.2f, 0}, {1, 0, 0}), 10, LayerMask::kEverything, hit));
    EXPECT_NEAR(hit.point.x, -0.3f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(Ray({-5, 0.5f, 0}, {1, 0, 0}), 10, LayerMask::kEverything, hit));
    // The upper cap's centre is at y = 0.3, so the ray passes 0.2 above it and meets the cap at x
    // = -0.224 instead of -0.3.
    EXPECT_NEAR(hit.point.x, -std::sqrt(0.3f * 0.3f - 0.2f * 0.2f), 2e-3f);  // on the cap
    ASSERT_TRUE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0}), 10, LayerMask::kEverything, hit));
    EXPECT_NEAR(hit.point.y, 0.6f, 1e-3f);  // the top of the cap: height is the total length
}
