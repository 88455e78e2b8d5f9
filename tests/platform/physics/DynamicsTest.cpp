/*
 * Steps rigid bodies through the engine and checks how they move: under forces, drag and
 * constraints, as kinematic bodies, and when colliders, scale or activity change under them.
 * Bodies with solid colliders live in Bullet's world and the others are stepped apart from it, so
 * several tests run the same motion both ways and expect the same result. The physics world is
 * shared, which is why tests that loop over cases call Engine::Reset before each one. Changes are
 * made between steps, Steps or Engine::Tick carries them out, and the results are read from the
 * body or its transform. Fixed steps last 0.02 s, the base of most expected numbers.
 */
#include "PhysicsFixture.h"

#include "platform/kernel/Time.h"
#include "platform/physics/PhysicsWorld.h"

#include <cstring>

using namespace platform;

using Dynamics = PhysicsTest;

namespace {
// The body stays at the origin with a sphere and no gravity, so in an otherwise empty world only
// what a test applies can move it. The reference must not be used after Engine::Reset, which
// empties the world.
Rigidbody& FloatingBody(float mass) {
    GameObject* go = GameObject::Create("body");
    auto& rb = go->AddComponent<Rigidbody>();
    go->AddComponent<SphereCollider>();
    rb.SetMass(mass);
    rb.SetUseGravity(false);
    return rb;
}
}  // namespace

TEST_F(Dynamics, EachForceModeChangesVelocityByItsRuleOverOneStep) {
    struct Case {
        ForceMode mode;
        float mass;
        float push;
        float expected;
    };
    // Only Force and Acceleration are scaled by the step time, and only Force and Impulse are
    // divided by the mass. So 100 * 0.02 gives 2 for Acceleration, 5 / 2 gives 2.5 for Impulse,
    // and VelocityChange adds its 3 as it is.
    const Case cases[] = {
        {ForceMode::Force, 1.0f, 450.0f, 9.0f},  // 450 N * 0.02 s / 1 kg
        {ForceMode::Force, 2.0f, 450.0f, 4.5f},
        {ForceMode::Acceleration, 2.0f, 100.0f, 2.0f},  // mass does not matter
        {ForceMode::Impulse, 2.0f, 5.0f, 2.5f},
        {ForceMode::VelocityChange, 4.0f, 3.0f, 3.0f},
    };
    for (const Case& c : cases) {
        // Each body starts at the origin, so one left from the case before would overlap the new
        // one and push it.
        Engine::Reset();
        Rigidbody& rb = FloatingBody(c.mass);
        rb.AddForce({c.push, 0, 0}, c.mode);
        EXPECT_FLOAT_EQ(rb.velocity().x, 0.0f) << "applies at the step, not before";
        Steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        Steps(1);  // nothing left over for the next step
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        // Both steps move the body at the new velocity, the first one included: 9 m/s over 0.04 s
        // is 0.36 m. Had the first step still used the old velocity, it would be 0.18 m.
        EXPECT_NEAR(rb.transform().position().x, c.expected * 0.04f, 1e-4f);
    }
}

TEST_F(Dynamics, ForcesAddedOnAFrameWithoutAStepWaitForTheNextStep) {
    Rigidbody& rb = FloatingBody(1.0f);
    Engine::Tick(0.01f);  // no fixed step yet
    rb.AddForce({450, 0, 0});
    Engine::Tick(0.01f);  // the accumulator reaches one step
    // The force was added halfway through the interval but acts for the whole step: 450 * 0.02 / 1
    // = 9.
    EXPECT_NEAR(rb.velocity().x, 9.0f, 1e-4f);
}

TEST_F(Dynamics, KinematicBodyIsNeitherPushedNorPulledAndSweepsDynamicBodiesAside) {
    Ground();
    GameObject* wall = Ball("wall", {0, 0.5f, 0});
    auto& wallBody = *wall->GetComponent<Rigidbody>();
    wallBody.SetIsKinematic(true);
    GameObject* ball = Ball("ball", {-3, 0.5f, 0});
    ball->GetComponent<Rigidbody>()->SetVelocity({10, 0, 0});
    // The push is added before the steps in which the ball also strikes the body, so the exact
    // position check below covers both influences.
    wallBody.AddForce({1000, 0, 0});
    Steps(30);
    EXPECT_EQ(wall->transform().position(), (Vector3{0, 0.5f, 0}));
    // Two spheres of radius 0.5 touch at a centre distance of 1, so the ball should stay near or
    // beyond x = -1, and 0.1 is left for overlap during the impact.
    EXPECT_LT(ball->transform().position().x, -0.9f);  // bounced off, never went through

    // Swept by MovePosition, the kinematic body shoves the resting ball ahead of it.
    GameObject* target = Ball("target", {0, 0.5f, 3});
    Steps(5);
    for (int i = 1; i <= 20; ++i) {
        // One target per step gives the body a speed of 0.1 / 0.02 = 5 m/s. It comes within
        // touching distance of the ball at z = 3 only near the end of the sweep, so the ball has
        // little time to gain its distance.
        wallBody.MovePosition({0, 0.5f, i * 0.1f});
        Steps(1);
    }
    EXPECT_NEAR(wall->transform().position().z, 2.0f, 1e-5f);
    EXPECT_GT(target->transform().position().z, 3.05f);
    EXPECT_GT(target->GetComponent<Rigidbody>()->velocity().z, 1.0f);
}

TEST_F(Dynamics, AKinematicBodyHasTheVelocityOfItsMoveAndNoneOnceItStops) {
    struct Case {
        const char* name;
        bool solid;  // in Bullet's world, or stepped apart
        bool movePosition;
    };
    const Case cases[] = {
        {"solid, transform", true, false},
        {"solid, MovePosition", true, true},
        {"hollow, transform", false, false},
        {"hollow, MovePosition", false, true},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        GameObject* go = GameObject::Create("k");
        auto& rb = go->AddComponent<Rigidbody>();
        rb.SetIsKinematic(true);
        // Without this collider the body is stepped outside Bullet's world, and the same
        // velocities are expected there.
        if (c.solid) go->AddComponent<SphereCollider>();
        Steps(3);
        EXPECT_EQ(rb.velocity(), Vector3{}) << c.name;
        for (int i = 1; i <= 5; ++i) {
            const Vector3 to{0.1f * static_cast<float>(i), 0, 0};
            if (c.movePosition)
                rb.MovePosition(to);
            else
                go->transform().SetPosition(to);
            Steps(1);
        }
        EXPECT_NEAR(rb.velocity().x, 5.0f, 1e-3f) << c.name;  // 0.1 m a step of 0.02 s
        // No new pose was given for this step, so the velocity must drop to exactly zero at once
        // instead of fading out.
        Steps(1);
        EXPECT_EQ(rb.velocity(), Vector3{}) << c.name << ": stopped";
        Steps(5);
        EXPECT_EQ(rb.velocity(), Vector3{}) << c.name << ": still";
        rb.SetVelocity({7, 0, 0});  // its velocity comes from its motion only
        Steps(1);
        EXPECT_EQ(rb.velocity(), Vector3{}) << c.name << ": set while resting";
    }
}

TEST_F(Dynamics, ABodyThatCannotTurnKeepsTheRotationItIsGiven) {
    GameObject* go = Ball("b", {0, 3, 0});
    auto& rb = *go->GetComponent<Rigidbody>();
    rb.SetConstraints(kFreezeRotation);
    rb.SetVelocity({1, 0, 2});
    const Quaternion facing = Quaternion::Euler({0, 40, 0});
    go->transform().SetRotation(facing);
    // The rotation is read back and used as the reference, because the exact comparison below
    // would fail on any rounding between setting and reading it.
    const Quaternion set = go->transform().rotation();
    Steps(5);
    EXPECT_EQ(go->transform().rotation(), set);  // moved, not turned
    EXPECT_GT(go->transform().position().z, 0.1f);
    const Quaternion turn = Quaternion::Euler({0, -70, 0});
    // Frozen axes stop the simulation from turning the body, but an explicit MoveRotation still
    // goes through.
    rb.MoveRotation(turn);
    Steps(1);
    EXPECT_NEAR(Quaternion::Angle(go->transform().rotation(), turn), 0.0f, 0.01f);
}

TEST_F(Dynamics, SwitchingToDynamicStartsFromRestAndFalls) {
    GameObject* go = Ball("b", {0, 10, 0});
    auto& rb = *go->GetComponent<Rigidbody>();
    rb.SetIsKinematic(true);
    // This velocity must not be kept and released by the switch to dynamic, which would carry the
    // body along x.
    rb.SetVelocity({3, 0, 0});
    Steps(10);
    EXPECT_EQ(go->transform().position(), (Vector3{0, 10, 0}));
    rb.SetIsKinematic(false);
    EXPECT_EQ(rb.velocity(), Vector3{});
    Steps(50);  // one second of free fall: 4.9 m
    // Each step adds to the velocity before it moves the body, so 50 steps fall about 5.0 m where
    // the formula gives 4.905 m. The tolerance of 0.15 covers that difference.
    EXPECT_NEAR(go->transform().position().y, 10.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(go->transform().position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(rb.velocity().y, -9.81f, 0.01f);
}

TEST_F(Dynamics, MovingTheTransformOfADynamicBodyPlacesItThere) {
    GameObject* go = Ball("b", {0, 0, 0});
    auto& rb = *go->GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetVelocity({1, 0, 0});
    Steps(10);
    go->transform().SetPosition({0, 5, 0});
    Steps(10);
    // The new position replaces the 0.2 m covered so far, and ten more steps at 1 m/s add 0.2 m
    // from x = 0.
    EXPECT_NEAR(go->transform().position().x, 0.2f, 1e-4f);  // the velocity is kept
    EXPECT_NEAR(go->transform().position().y, 5.0f, 1e-5f);
}

TEST_F(Dynamics, ConstraintsAndDragShapeTheMotion) {
    Ground();
    // An upright capsule with frozen rotation stays upright when shoved at its top.
    GameObject* unit = GameObject::Create("unit");
    unit->transform().SetPosition({0, 0, 0});
    auto& rb = unit->AddComponent<Rigidbody>();
    rb.SetConstraints(kFreezeRotation | kFreezePositionZ);
    auto& capsule = unit->AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(1.0f);
    // Half the height as the centre puts the lowest point of the capsule at the pivot: 0.5 - 0.5 =
    // 0.
    capsule.SetCenter({0, 0.5f, 0});
    // At y = 0.9 the ball strikes well above the capsule's centre at 0.5, which would tip the
    // capsule over if its rotation were free.
    GameObject* ball = Ball("ball", {-2, 0.9f, 0}, 0.2f);
    ball->GetComponent<Rigidbody>()->SetVelocity({6, 0, 0});
    Steps(60);
    EXPECT_EQ(unit->transform().rotation(), Quaternion::identity());
    EXPECT_NEAR(unit->transform().position().y, 0.0f, 0.02f);  // stands on its bottom cap, pivot at the feet
    EXPECT_GT(unit->transform().position().x, 0.05f);
    EXPECT_NEAR(unit->transform().position().z, 0.0f, 1e-6f);

    // Drag: v *= 1 / (1 + drag * dt) each step.
    Rigidbody& slow = FloatingBody(1.0f);
    slow.transform().SetPosition({0, 10, 0});  // clear of the ground
    slow.SetDrag(5.0f);
    slow.SetVelocity({10, 0, 0});
    Steps(1);
    // With a drag of 5 and a step of 0.02 the divisor is 1 + 0.1, so 10 becomes about 9.09.
    EXPECT_NEAR(slow.velocity().x, 10.0f / 1.1f, 1e-4f);
}

TEST_F(Dynamics, InactiveObjectsLeaveTheWorldAndComeBackAndResetLeavesNothing) {
    PhysicsWorld& world = PhysicsWorld::Get();
    Ground();
    GameObject* parent = GameObject::Create("team");
    for (int i = 0; i < 3; ++i) {
        GameObject* unit = Ball("unit", {i * 2.0f, 0.5f, 0});
        unit->transform().SetParent(&parent->transform());
    }
    // The counts are right before any step has run. The ground adds a fourth collider but no body.
    EXPECT_EQ(world.colliderCount(), 4);
    EXPECT_EQ(world.bodyCount(), 3);
    parent->SetActive(false);
    Steps(1);
    EXPECT_EQ(world.colliderCount(), 1);
    EXPECT_EQ(world.bodyCount(), 0);
    RaycastHit hit;
    // From y = 5 a ray of length 4.4 ends at y = 0.6, inside the first ball, whose top is at 1,
    // but above the ground. A hit can therefore only mean that the ball is in the world.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0}), 4.4f, LayerMask::kEverything, hit));
    parent->SetActive(true);
    // Activation puts the bodies back at once, and the ray below finds the ball without a step in
    // between.
    EXPECT_EQ(world.bodyCount(), 3);
    EXPECT_TRUE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0}), 4.4f, LayerMask::kEverything, hit));
    Steps(5);
    EXPECT_NEAR(parent->ChildObjects()[2]->transform().position().y, 0.5f, 0.02f);

    Engine::Reset();
    EXPECT_EQ(world.colliderCount(), 0);
    EXPECT_EQ(world.bodyCount(), 0);
    // This ray is long enough to reach the ground, so a miss shows that static colliders are gone
    // too.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 5, 0}, {0, -1, 0}), 100, LayerMask::kEverything, hit));
    Steps(2);  // an empty world steps fine
}

TEST_F(Dynamics, ManualSteppingWhenAutoSimulationIsOff) {
    Rigidbody& rb = FloatingBody(1.0f);
    rb.SetVelocity({1, 0, 0});
    // The engine still ticks from here on, but a body moves only when Simulate is called. The
    // switch is global, and Engine::Reset turns it back on.
    Physics::SetAutoSimulation(false);
    Steps(5);
    EXPECT_EQ(rb.transform().position().x, 0.0f);
    Physics::Simulate(0.02f);
    Physics::Simulate(0.02f);
    EXPECT_NEAR(rb.transform().position().x, 0.04f, 1e-5f);
    Physics::Simulate(-1.0f);  // refused
    EXPECT_NEAR(rb.transform().position().x, 0.04f, 1e-5f);
    Engine::Reset();
    EXPECT_TRUE(Physics::autoSimulation());
}

namespace {
// A crowd of upright capsules on two layers walking into each other, hashed frame by frame.
std::vector<uint64_t> CrowdTrajectory() {
    // Each run starts from an empty world, so nothing left by the run before can influence the
    // second one.
    Engine::Reset();
    GameObject* ground = GameObject::Create("ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>().SetSize({60, 1, 60});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 60; ++i) {
        GameObject* go = GameObject::Create("u");
        const bool left = i % 2 == 0;
        go->SetLayer(left ? 8 : 9);
        // The integer division gives bodies 0 and 1 the same row, 2 and 3 the next, so each one
        // faces a partner 12 m away. Rows are 0.7 apart and capsules 0.6 wide, which leaves a gap
        // of 0.1 at the start.
        go->transform().SetPosition({left ? -6.0f : 6.0f, 0.0f, (i / 2) * 0.7f - 10.0f});
        auto& rb = go->AddComponent<Rigidbody>();
        rb.SetConstraints(kFreezeRotationX | kFreezeRotationZ);
        auto& c = go->AddComponent<CapsuleCollider>();
        c.SetRadius(0.3f);
        c.SetHeight(1.0f);
        c.SetCenter({0, 0.5f, 0});
        bodies.push_back(&rb);
    }
    std::vector<uint64_t> hashes;
    for (int frame = 0; frame < 150; ++frame) {
        for (size_t i = 0; i < bodies.size(); ++i) {
            const float dir = i % 2 == 0 ? 1.0f : -1.0f;
            // The two sides are driven towards each other. The sideways push depends only on the
            // index and runs from -2 to 2, for example 14 % 5 - 2 = 2 for body 2, so the crowd
            // mixes while every run gets the same input.
            bodies[i]->AddForce({dir * 20.0f, 0, ((i * 7) % 5 - 2) * 1.0f});
        }
        // A frame of 1/30 s is not a whole number of 0.02 s steps, so frames run one or two of
        // them and the engine's leftover time is part of what must repeat.
        Engine::Tick(1.0f / 30.0f);
        uint64_t h = 1469598103934665603ull;
        for (Rigidbody* rb : bodies) {
            const Vector3 p = rb->transform().position();
            uint32_t bits[3];
            // The raw bits are hashed, so even a difference in the last digit of a coordinate
            // shows. This relies on a Vector3 being exactly three packed floats.
            std::memcpy(bits, &p, sizeof bits);
            // The multiplication after each xor makes the result depend on the order, so two
            // bodies that swapped places would change the hash.
            for (uint32_t b : bits)
                h = (h ^ b) * 1099511628211ull;
        }
        hashes.push_back(h);
    }
    return hashes;
}
}  // namespace

TEST_F(Dynamics, TheSameWorldBuiltTheSameWayStepsTheSameFrameForFrame) {
    const std::vector<uint64_t> first = CrowdTrajectory();
    const std::vector<uint64_t> second = CrowdTrajectory();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "frames diverge at " << i;
    EXPECT_NE(first.front(), first.back());  // things did move
}

namespace {
// A body without solid colliders is stepped apart from Bullet's world; it must move exactly as a body
// that touches nothing does inside it. The twin carries a sphere of radius 1 and mass 2.5, whose inertia
// (0.4 m r^2 = 1) equals the unit inertia a body without shapes gets, and sits on a layer the other one
// ignores, so both start from the same pose and meet nothing.
struct TwinCase {
    const char* name;
    bool kinematic;
    bool gravity;
    Vector3 velocity;
    Vector3 spin;
    uint32_t constraints;
    float drag;
};

// The collider and the layer are the only physical differences between the two bodies. Pose, mass
// and motion are set by the same calls in the same order, so any later difference comes from the
// way they are stepped.
Rigidbody& Twin(const char* name, const TwinCase& c, bool solid, int layer) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform().SetPosition({0.3f, 7.1f, -2.2f});
    go->transform().SetRotation(Quaternion::Euler({10, 35, -20}));
    auto& rb = go->AddComponent<Rigidbody>();
    rb.SetMass(2.5f);
    if (solid) go->AddComponent<SphereCollider>().SetRadius(1.0f);
    rb.SetIsKinematic(c.kinematic);
    rb.SetUseGravity(c.gravity);
    rb.SetConstraints(c.constraints);
    rb.SetDrag(c.drag);
    rb.SetVelocity(c.velocity);
    rb.SetAngularVelocity(c.spin);
    return rb;
}

void ExpectSame(const Vector3& a, const Vector3& b, const char* what, const char* name, int step) {
    // The comparison is exact on purpose, since a tolerance would hide small drift between the two
    // ways of stepping. Zero and minus zero count as equal, and a NaN fails.
    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z)
        << name << ", step " << step << ", " << what << ": (" << a.x << ", " << a.y << ", " << a.z
        << ") against (" << b.x << ", " << b.y << ", " << b.z << ")";
}
}  // namespace

TEST_F(Dynamics, ABodyWithoutSolidCollidersMovesExactlyAsOneThatTouchesNothing) {
    const TwinCase cases[] = {
        {"flung and falling", false, true, {3, 5, -2}, {}, kConstraintsNone, 0},
        {"tumbling", false, true, {1, 2, 0}, {1.5f, -2, 0.7f}, kConstraintsNone, 0},
        {"upright with drag", false, true, {4, 0, 1}, {0, 3, 0}, kFreezeRotationX | kFreezeRotationZ, 0.8f},
        {"weightless drift", false, false, {-0.5f, 0.25f, 2}, {0, 0, 0}, kFreezeRotation, 0},
        {"kinematic, moved then still", true, false, {}, {}, kConstraintsNone, 0},
    };
    for (const TwinCase& c : cases) {
        Engine::Reset();
        Physics::IgnoreLayerCollision(kPlayer, kAI);
        Rigidbody& solid = Twin("solid", c, true, kPlayer);
        Rigidbody& hollow = Twin("hollow", c, false, kAI);
        Steps(1);
        // Makes sure that the two bodies really take different routes, as comparing two of the
        // same kind would prove nothing.
        ASSERT_TRUE(solid.hasSolidColliders() && !hollow.hasSolidColliders()) << c.name;
        for (int step = 1; step <= 60; ++step) {
            // Thirty steps of 0.05 m and 2 degrees are followed by thirty without a target, so the
            // drop of velocity and spin to zero is compared as well.
            if (c.kinematic && step <= 30) {  // moved, then left standing
                const Vector3 to{0.3f + 0.05f * static_cast<float>(step), 7.1f, -2.2f};
                const Quaternion turn = Quaternion::Euler({0, 2.0f * static_cast<float>(step), 0});
                for (Rigidbody* rb : {&solid, &hollow}) {
                    rb->MovePosition(to);
                    rb->MoveRotation(turn);
                }
            }
            Steps(1);
            ExpectSame(hollow.transform().position(), solid.transform().position(), "position", c.name, step);
            const Quaternion a = hollow.transform().rotation(), b = solid.transform().rotation();
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w)
                << c.name << ", step " << step << ": rotations differ";
            ExpectSame(hollow.velocity(), solid.velocity(), "velocity", c.name, step);
            ExpectSame(hollow.angularVelocity(), solid.angularVelocity(), "spin", c.name, step);
            // Once the two have parted, later steps would mostly repeat the same failure, so the
            // first mismatch ends the test.
            if (HasFailure()) return;
        }
        // Two bodies that both stood still would also agree at every step, and this rules that
        // out.
        EXPECT_NE(hollow.transform().position(), (Vector3{0.3f, 7.1f, -2.2f})) << c.name << " did not move";
    }
}

TEST_F(Dynamics, ABodyLeavesTheCollidingWorldWithItsLastColliderAndComesBackWithANewOne) {
    Ground();
    StaticBox("lower ground", {0, -20.5f, 0}, {40, 1, 40});
    GameObject* ball = Ball("ball", {0, 0.5f, 0});
    auto& rb = *ball->GetComponent<Rigidbody>();
    Steps(10);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);  // resting on the ground

    // Only the collider goes. The body stays in the world and keeps falling, now stepped apart
    // from Bullet's world.
    ball->GetComponent<SphereCollider>()->SetEnabled(false);
    Steps(50);  // a second of falling through it
    EXPECT_TRUE(rb.inWorld());
    EXPECT_LT(ball->transform().position().y, -3.0f);
    EXPECT_LT(rb.velocity().y, -9.0f);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(Ray({0, 10, 0}, {0, -1, 0}), 100, ~0u, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "ground");  // nothing of the ball is hit

    ball->GetComponent<SphereCollider>()->SetEnabled(true);
    // The ball is already falling at nearly 10 m/s and has about 15 m to go, which takes about one
    // second of these two. The rest is for settling at -20 + 0.5 = -19.5.
    Steps(100);  // lands on the lower ground
    EXPECT_NEAR(ball->transform().position().y, -19.5f, 0.05f);
    EXPECT_NEAR(rb.velocity().y, 0.0f, 0.05f);
    // The ray starts below the upper ground, which would otherwise be hit first.
    ASSERT_TRUE(Physics::Raycast(Ray({0, -5, 0}, {0, -1, 0}), 100, ~0u, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "ball");
}

TEST_F(Dynamics, ScalingAnObjectResizesTheCollidersOnItWhereverTheyHang) {
    // What is scaled: 0 the body's own object, 1 a child carrying the body's collider, 2 a static step the
    // ball rests on. Each time the ball ends up resting higher, on or in the bigger shape.
    struct Case {
        const char* name;
        int scaled;
        float restBefore;
        float restAfter;
    };
    const Case cases[] = {
        {"collider on the body's object", 0, 0.5f, 1.0f},
        {"collider on a child of the body", 1, 0.5f, 1.0f},
        {"static collider under the ball", 2, 1.5f, 2.0f},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        Ground();
        GameObject* step = c.scaled == 2 ? StaticBox("step", {0, 0.5f, 0}, {2, 1, 2}) : nullptr;
        GameObject* ball = GameObject::Create("ball");
        ball->transform().SetPosition({0, c.restBefore, 0});
        ball->AddComponent<Rigidbody>().SetConstraints(kFreezeRotation);
        GameObject* shape = ball;
        if (c.scaled == 1) {
            // The child is scaled alone in this case, so the body's own transform keeps its scale
            // and the change has to reach the body through its child's collider.
            shape = GameObject::Create("shape", &ball->transform());
            shape->transform().SetLocalPosition({0, 0, 0});
        }
        shape->AddComponent<SphereCollider>().SetRadius(0.5f);
        Steps(20);
        // The ball must be at rest at the old height first, so that the rise checked below can
        // only come from the scaling.
        EXPECT_NEAR(ball->transform().position().y, c.restBefore, 0.02f) << c.name;

        Transform& grown = c.scaled == 2 ? step->transform() : shape->transform();
        // Doubling the sphere gives a radius of 1 and a rest height of 1. The step grows about its
        // centre at y = 0.5, so its top rises from 1 to 1.5 and the ball on it from 1.5 to 2.
        grown.SetLocalScale(c.scaled == 2 ? Vector3{1, 2, 1} : Vector3{2, 2, 2});
        // The grown shape starts out half a metre deep in its neighbour, and these steps give the
        // solver time to push it out and let it settle.
        Steps(50);
        EXPECT_NEAR(ball->transform().position().y, c.restAfter, 0.03f) << c.name;
    }
}

TEST_F(Dynamics, ABodyAtRestFollowsEveryMoveOfItsTransform) {
    // Bodies nobody moves are not looked at by a step: each way a resting body's pose can change must
    // still reach the world. A kinematic body's velocity is its last step's move (0.1 m in 0.02 s).
    enum class Mover { Itself, Parent, Grandparent, Copy };
    struct Case {
        const char* name;
        Mover mover;
    };
    const Case cases[] = {
        {"itself", Mover::Itself},
        {"parent", Mover::Parent},
        {"grandparent", Mover::Grandparent},
        {"a copy, its original destroyed", Mover::Copy},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        GameObject* team = GameObject::Create("team");
        GameObject* squad = GameObject::Create("squad", &team->transform());
        GameObject* unit = GameObject::Create("unit", &squad->transform());
        auto* rb = &unit->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        unit->AddComponent<SphereCollider>();
        GameObject* bystander = Ball("bystander", {5, 0, 0});
        bystander->GetComponent<Rigidbody>()->SetIsKinematic(true);
        Steps(5);
        GameObject* moved = unit;
        if (c.mover == Mover::Copy) {
            // The copy appears at the same place as its original. Both are kinematic, so the
            // overlap pushes neither of them.
            moved = GameObject::Instantiate(*unit, &squad->transform());
            rb = moved->GetComponent<Rigidbody>();
            Steps(5);
            unit->transform().SetPosition({0, 1, 0});  // listed, then gone before the step
            Object::DestroyImmediate(unit);
        }
        ASSERT_EQ(rb->velocity(), Vector3{}) << c.name;
        // When a parent or grandparent moves, the unit's local pose stays the same and only its
        // world pose changes, so watching the unit's own setters would not be enough.
        GameObject* mover = c.mover == Mover::Parent ? squad : (c.mover == Mover::Grandparent ? team : moved);
        mover->transform().SetPosition(mover->transform().position() + Vector3{0.1f, 0, 0});
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-3f) << c.name;
        // The other resting body must not pick up a velocity from a move that was not its own.
        EXPECT_EQ(bystander->GetComponent<Rigidbody>()->velocity(), Vector3{}) << c.name;
        RaycastHit hit;
        // Only the moved sphere reaches x = 0.55.
        EXPECT_TRUE(Physics::Raycast(Ray({0.55f, 5, 0}, {0, -1, 0}), 10, Physics::kDefaultRaycastLayers, hit))
            << c.name;
        // With a radius of 0.5 the sphere reaches x = 0.6 after the move and only 0.5 before it.
        // In the copy case this also shows that the hit belongs to the copy and not to the
        // destroyed original.
        EXPECT_EQ(hit.collider, moved->GetComponent<SphereCollider>()) << c.name;
        Steps(2);
        EXPECT_EQ(rb->velocity(), Vector3{}) << c.name << ": at rest again";
    }
}
