/*
 * Checks what raycasts and sphere overlaps report, when moved colliders show up in queries, and
 * how ignored layer pairs affect contacts. The query tests build a small scene and ask Physics
 * directly, in most cases without running a step. The largest one compares OverlapSphere with
 * distances worked out by hand for thousands of random spheres. The layer tests run steps and
 * judge by the height of a ball whether the ground still holds it.
 */
#include "PhysicsFixture.h"

#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <tuple>
#include <utility>

using namespace platform;

using Queries = PhysicsTest;

TEST_F(Queries, RaycastTakesTheNearestColliderOnTheMaskOnly) {
    GameObject* near = StaticBox("near", {0, 0, 5}, {2, 2, 1}, kPlayer);
    GameObject* far = StaticBox("far", {0, 0, 10}, {2, 2, 1}, kAI);
    const Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, 100, LayerMask::kEverything, hit));
    // Both boxes are on the ray; the near one's front face is at 5 - 0.5 = 4.5.
    EXPECT_EQ(hit.gameObject(), near);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    // The normal points out of the face that was hit, against the ray.
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);

    // The nearer box is on the Player layer, so the mask lets the ray pass through it.
    ASSERT_TRUE(Physics::Raycast(ray, 100, LayerMask::GetMask({"AI"}), hit));
    EXPECT_EQ(hit.gameObject(), far);
    // The far box begins at z = 9.5, half a unit beyond this range.
    EXPECT_FALSE(Physics::Raycast(ray, 9, LayerMask::GetMask({"AI"}), hit));  // too short
    EXPECT_FALSE(Physics::Raycast(ray, 100, LayerMask::GetMask({"Ground"}), hit));
}

TEST_F(Queries, RaycastSkipsDisabledCollidersTriggersOnRequestAndTheShapeItStartsIn) {
    GameObject* zone = StaticBox("zone", {0, 0, 3}, {2, 2, 1}, 0, true);
    GameObject* off = StaticBox("off", {0, 0, 5}, {2, 2, 1});
    off->GetComponent<BoxCollider>()->SetEnabled(false);
    GameObject* wall = StaticBox("wall", {0, 0, 8}, {2, 2, 1});
    // The ray's origin is at the centre of this ball, yet the first hit below has to be the zone.
    GameObject* self = Ball("self", {0, 0, 0});
    const Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, 100, LayerMask::kEverything, hit));
    EXPECT_EQ(hit.gameObject(), zone);  // triggers are hit by default
    ASSERT_TRUE(Physics::Raycast(ray, 100, LayerMask::kEverything, hit, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject(), wall);
    // Changes the default for calls that pass no trigger argument, so the next call skips the zone
    // without asking for it.
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast(ray, 100, LayerMask::kEverything, hit));
    EXPECT_EQ(hit.gameObject(), wall);
    // A body hit by a ray from outside reports its body.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, -5}, {0, 0, 1}), 100, LayerMask::kEverything, hit));
    // Coming from z = -5, the ray enters the ball at z = -0.5, before it reaches the zone.
    EXPECT_EQ(hit.gameObject(), self);
    EXPECT_EQ(hit.rigidbody, self->GetComponent<Rigidbody>());
}

// The spheres and the zone lie at most 2 from the origin, with their nearest surface at 1.5 or
// less, so a query radius of 2 reaches them. The distant ball and the disabled one must stay out.
TEST_F(Queries, OverlapSphereFillsTheCallersVectorByMaskInCreationOrder) {
    GameObject* p1 = Ball("p1", {1, 0, 0}, 0.5f, kPlayer);
    GameObject* a1 = Ball("a1", {0, 0, 2}, 0.5f, kAI);
    GameObject* p2 = Ball("p2", {-2, 0, 0}, 0.5f, kPlayer);
    Ball("farAway", {20, 0, 0}, 0.5f, kPlayer);
    GameObject* zone = StaticBox("zone", {0, 0, -2}, {1, 1, 1}, kPlayer, true);
    GameObject* off = Ball("off", {0, 0, 1}, 0.5f, kPlayer);
    off->GetComponent<SphereCollider>()->SetEnabled(false);

    std::vector<Collider*> found(7, nullptr);  // stale content is cleared, storage reused
    // Kept to show that the call refills the vector in place; three results fit in the room for
    // seven.
    const auto* storage = found.data();
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.0f, LayerMask::GetMask({"Player"}), found), 3);
    // The order is that of creation, not of distance.
    EXPECT_EQ(found,
              (std::vector<Collider*>{p1->GetComponent<SphereCollider>(), p2->GetComponent<SphereCollider>(),
                                      zone->GetComponent<BoxCollider>()}));
    EXPECT_EQ(found.data(), storage);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.0f, LayerMask::GetMask({"Player"}), found,
                                     QueryTriggerInteraction::Ignore),
              2);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.0f, LayerMask::kEverything, found), 4);
    // a1 was made between p1 and p2, so with its layer included it takes the second place.
    EXPECT_EQ(found[1], a1->GetComponent<SphereCollider>());
    // The nearest enabled surface is p1's, 0.5 from the centre, so a radius of 0.2 touches
    // nothing.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 0.2f, LayerMask::kEverything, found), 0);
    EXPECT_TRUE(found.empty());
}

namespace {

// A capsule as a segment and a radius, in world space.
struct Capsule {
    Vector3 a, b;
    float radius;
};

// Projects p onto the line and clamps the result to the segment. For a segment from (0,0,0) to
// (0,2,0) and p = (3,5,0), t is 10 / 4, clamped to 1, and the distance is that to the upper end,
// about 4.24. The caller subtracts the radius.
float SegmentDistance(const Vector3& p, const Capsule& c) {
    const Vector3 ab = c.b - c.a;
    const float len2 = Vector3::Dot(ab, ab);
    // A sphere is given as a segment of no length; t = 0 then avoids a division by zero.
    const float t = len2 > 0 ? std::clamp(Vector3::Dot(p - c.a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (c.a + ab * t)).magnitude();
}

}  // namespace

TEST_F(Queries, OverlapSphereFindsCapsulesSpheresAndBoxesByTheirTrueShapeAlsoInsideACompoundBody) {
    // A standing capsule scaled up, a lying one (axis x, turned about y), a body of two capsules on child
    // objects (a compound shape), a sphere on a body, a static sphere, a turned static box and a thin box
    // riding on the compound body.
    GameObject* standing = GameObject::Create("standing");
    standing->transform().SetPosition({0, 1, 0});
    standing->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
    standing->AddComponent<Rigidbody>();
    auto& standingCapsule = standing->AddComponent<CapsuleCollider>();
    standingCapsule.SetRadius(0.4f);
    standingCapsule.SetHeight(2.0f);
    // The centre offset is scaled too: the capsule's middle is at y = 1 + 1.5 x 0.2 = 1.3.
    standingCapsule.SetCenter({0, 0.2f, 0});

    GameObject* lying = GameObject::Create("lying");
    lying->transform().SetPosition({3, 0.5f, 0});
    lying->transform().SetRotation(Quaternion::AngleAxis(30, {0, 1, 0}));
    auto& lyingCapsule = lying->AddComponent<CapsuleCollider>();
    lyingCapsule.SetRadius(0.3f);
    lyingCapsule.SetHeight(3.0f);
    // Direction 0 lays the capsule along its local x axis; the parts below use 2 for z.
    lyingCapsule.SetDirection(0);

    GameObject* pair = GameObject::Create("pair");
    pair->transform().SetPosition({-3, 1, 1});
    pair->transform().SetRotation(Quaternion::AngleAxis(45, {0, 0, 1}));
    pair->AddComponent<Rigidbody>();
    std::vector<CapsuleCollider*> pairCapsules;
    // The parts have colliders but no Rigidbody of their own, so they belong to the body on their
    // parent and turn with it.
    for (float x : {-0.6f, 0.6f}) {
        GameObject* part = GameObject::Create("part", &pair->transform());
        part->transform().SetLocalPosition({x, 0, 0});
        auto& c = part->AddComponent<CapsuleCollider>();
        c.SetRadius(0.25f);
        c.SetHeight(1.5f);
        c.SetDirection(2);
        pairCapsules.push_back(&c);
    }
    GameObject* ball = Ball("ball", {0, 0.5f, 3}, 0.6f);
    GameObject* rock = GameObject::Create("rock");
    rock->transform().SetPosition({0, 0.5f, -3});
    rock->AddComponent<SphereCollider>().SetRadius(0.8f);
    GameObject* crate = StaticBox("crate", {3, 0.5f, -3}, {1.2f, 1.0f, 0.6f});
    crate->transform().SetRotation(Quaternion::Euler({20, 35, 0}));
    GameObject* plate = GameObject::Create("plate", &pair->transform());
    plate->transform().SetLocalPosition({0, 0.6f, 0});
    auto& plateBox = plate->AddComponent<BoxCollider>();
    plateBox.SetSize({1.6f, 0.1f, 1.0f});
    // Brings the poses set after the colliders were added into the physics world. A step would do
    // so as well, but would also let the bodies fall away from the places written out below.
    Physics::SyncTransforms();
    // Boxes written out by their centre, axes and half sizes; the margin rounds their edges by up to 0.04.
    struct Box {
        Collider* collider;
        const Transform* transform;
        Vector3 half;
    };
    const std::vector<Box> boxes{
        {crate->GetComponent<BoxCollider>(), &crate->transform(), {0.6f, 0.5f, 0.3f}},
        {&plateBox, &plate->transform(), {0.8f, 0.05f, 0.5f}}};
    // Moves the point into the box's own space and measures how far it sticks out on each axis,
    // with zero inside. For the crate, a local point (1.0, 0.2, 0) is 0.4 outside in x, so a
    // sphere of radius 0.5 has gap -0.1 and overlaps. This needs transforms of scale 1, as local
    // lengths are used as world lengths.
    const auto boxGap = [](const Box& b, const Vector3& p, float radius) {
        const Vector3 rel = b.transform->InverseTransformPoint(p);
        const Vector3 out{std::max(std::fabs(rel.x) - b.half.x, 0.0f),
                          std::max(std::fabs(rel.y) - b.half.y, 0.0f),
                          std::max(std::fabs(rel.z) - b.half.z, 0.0f)};
        return out.magnitude() - radius;
    };

    // The same shapes written out: segment ends in world space (half lengths in metres) and radii.
    const auto along = [](GameObject* go, const Vector3& local_axis, const Vector3& centre, float half) {
        const Vector3 mid = go->transform().TransformPoint(centre);
        const Vector3 dir = go->transform().TransformDirection(local_axis);
        return std::pair{mid - dir * half, mid + dir * half};
    };
    std::vector<std::pair<Collider*, Capsule>> truth;
    {
        // Scaled 1.5: radius 0.6, and the straight middle 1.5 x 2 - 2 x 0.6 long.
        auto [a, b] = along(standing, {0, 1, 0}, {0, 0.2f, 0}, (3.0f - 1.2f) / 2);
        truth.push_back({&standingCapsule, {a, b, 0.6f}});
        // Height minus both round caps leaves 2.4 of straight length, so each end is 1.2 from the
        // middle.
        std::tie(a, b) = along(lying, {1, 0, 0}, {}, (3.0f - 0.6f) / 2);
        truth.push_back({&lyingCapsule, {a, b, 0.3f}});
        for (CapsuleCollider* c : pairCapsules) {
            std::tie(a, b) = along(&c->gameObject(), {0, 0, 1}, {}, (1.5f - 0.5f) / 2);
            truth.push_back({c, {a, b, 0.25f}});
        }
        // Spheres go in as capsules whose two ends are the same point.
        truth.push_back({ball->GetComponent<SphereCollider>(), {{0, 0.5f, 3}, {0, 0.5f, 3}, 0.6f}});
        truth.push_back({rock->GetComponent<SphereCollider>(), {{0, 0.5f, -3}, {0, 0.5f, -3}, 0.8f}});
    }

    std::mt19937 random(11);
    std::uniform_real_distribution<float> coord(-5.0f, 5.0f), height(-1.0f, 3.0f), size(0.05f, 1.5f);
    std::vector<Collider*> found;
    int touches = 0;
    for (int i = 0; i < 3000; ++i) {
        // The braces fix the order of the draws as x, y, z, so a seed gives the same centres
        // again.
        const Vector3 centre{coord(random), height(random), coord(random)};
        const float radius = size(random);
        Physics::OverlapSphere(centre, radius, LayerMask::kEverything, found);
        for (const auto& [collider, shape] : truth) {
            // The space between the two surfaces; negative means they overlap.
            const float gap = SegmentDistance(centre, shape) - shape.radius - radius;
            if (std::fabs(gap) < 1e-3f) continue;  // too close to call in single precision
            const bool listed = std::find(found.begin(), found.end(), collider) != found.end();
            EXPECT_EQ(listed, gap < 0) << collider->gameObject().name() << " at " << centre.x << ","
                                       << centre.y << "," << centre.z << " r " << radius << " gap " << gap;
            touches += gap < 0;
        }
        for (const Box& b : boxes) {
            const float gap = boxGap(b, centre, radius);
            // Wider than the 0.04 by which the rounded edges may differ from the exact box, so
            // only clear cases are judged.
            if (std::fabs(gap) < 0.05f) continue;
            const bool listed = std::find(found.begin(), found.end(), b.collider) != found.end();
            EXPECT_EQ(listed, gap < 0) << b.collider->gameObject().name() << " gap " << gap;
            touches += gap < 0;
        }
    }
    EXPECT_GT(touches, 300);  // the sweep did test overlaps, not only misses
}

TEST_F(Queries, CollidersMovedByTheirTransformAreFoundAtTheirNewPlaceAfterAStep) {
    // The box reaches from x = -0.5 to 0.5, so the ray at x = 5 misses it until it is moved.
    GameObject* slot = StaticBox("slot", {0, 0, 0}, {1, 1, 1});
    RaycastHit hit;
    const Ray down({5, 10, 0}, {0, -1, 0});
    ASSERT_FALSE(Physics::Raycast(down, 100, LayerMask::kEverything, hit));
    slot->transform().SetPosition({5, 0, 0});
    // Makes the new position visible to queries without advancing time.
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(down, 100, LayerMask::kEverything, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    slot->transform().SetPosition({5, 2, 0});
    // This time there is no explicit sync: the step itself has to pick up the move, putting the
    // top face at 2 + 0.5.
    Steps(1);
    ASSERT_TRUE(Physics::Raycast(down, 100, LayerMask::kEverything, hit));
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
}

using LayerMatrix = PhysicsTest;

TEST_F(LayerMatrix, IgnoredLayersPassThroughEachOtherEvenWhenChangedWhileTouching) {
    std::vector<std::string> j;
    Ground(kGround);
    GameObject* player = Ball("player", {0, 0.5f, 0}, 0.5f, kPlayer);
    GameObject* enemy = Ball("enemy", {3, 0.5f, 0}, 0.5f, kAI);
    // The log is on the enemy alone, so the player's own contact with the ground does not appear
    // in it.
    enemy->AddComponent<ContactLog>(&j);
    Steps(5);
    // Five steps of lasting contact give one enter line, not one for each step.
    EXPECT_EQ(j, (std::vector<std::string>{"enemy:CollisionEnter:ground"}));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kAI, kGround));

    // The layers are passed in the opposite order to the queries around it, because the setting
    // holds for the pair both ways.
    Physics::IgnoreLayerCollision(kGround, kAI);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kAI, kGround));
    Steps(30);
    // At earth gravity, 0.6 seconds of free fall drop the ball about 1.8, from 0.5 to roughly
    // -1.3.
    EXPECT_LT(enemy->transform().position().y, -1.0f);  // fell through
    // The Player and Ground layers still collide, so only the enemy falls.
    EXPECT_NEAR(player->transform().position().y, 0.5f, 0.02f);
    // Switching the pair off during contact must end that contact with an exit line.
    EXPECT_EQ(j, (std::vector<std::string>{"enemy:CollisionEnter:ground", "enemy:CollisionExit:ground"}));

    // Moving an object to another layer re-filters it too.
    player->SetLayer(kAI);
    Steps(30);
    EXPECT_LT(player->transform().position().y, -1.0f);
}

TEST_F(LayerMatrix, AStaticColliderMovedToAnIgnoredLayerLetsBodiesThrough) {
    Physics::IgnoreLayerCollision(kPlayer, kAI);
    // Several steps with no layer change first: the change after them must still be seen.
    GameObject* floor = Ground(kPlayer);
    // Ball and floor share the Player layer, which still collides with itself, so the ball rests
    // at first.
    GameObject* ball = Ball("ball", {0, 0.5f, 0}, 0.5f, kPlayer);
    Steps(30);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    // The floor has no Rigidbody, so this covers a layer change on the static side. The pair
    // becomes Player and AI, which is ignored.
    floor->SetLayerRecursively(kAI);
    Steps(30);
    EXPECT_LT(ball->transform().position().y, -1.0f);
}

// Indices below and above the valid range must be accepted without effect, and asking about such a
// pair answers false.
TEST_F(LayerMatrix, BadLayersAreRefused) {
    Physics::IgnoreLayerCollision(-1, 3);
    Physics::IgnoreLayerCollision(3, 32);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 32));
}
