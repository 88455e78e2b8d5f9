#include "PhysicsFixture.h"

#include "platform/kernel/Contact.h"

#include <algorithm>
#include <iterator>
#include <string>

using namespace platform;
using Journal = std::vector<std::string>;

using Contacts = PhysicsTest;

TEST_F(Contacts, FallingBallTouchesGroundOnceOnBothSidesAndLeavesWhenThrownUp) {
    Journal j;
    GameObject* ground = Ground();
    ground->AddComponent<ContactLog>(&j);
    GameObject* ball = Ball("ball", {0, 2, 0});
    auto& log = ball->AddComponent<ContactLog>(&j);
    Steps(100);  // falls, lands and rests for well over a second
    // Both sides hear it, the older collider first.
    EXPECT_EQ(j, (Journal{"ground:CollisionEnter:ball", "ball:CollisionEnter:ground"}));
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    // The normal points from the other side towards the receiver.
    EXPECT_GT(log.last.normal.y, 0.9f);
    EXPECT_EQ(log.last.collider.get(), ground->GetComponent<BoxCollider>());

    j.clear();
    ball->GetComponent<Rigidbody>()->SetVelocity({0, 8, 0});
    Steps(10);
    EXPECT_EQ(j, (Journal{"ground:CollisionExit:ball", "ball:CollisionExit:ground"}));
}

TEST_F(Contacts, TriggerReportsEnterAndExitAndNeverPushes) {
    Journal j;
    StaticBox("zone", {0, 0, 0}, {1, 4, 4}, kGround, true)->AddComponent<ContactLog>(&j);
    GameObject* ball = Ball("ball", {-3, 0, 0}, 0.25f);
    ball->AddComponent<ContactLog>(&j);
    auto& rb = *ball->GetComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetVelocity({5, 0, 0});
    Steps(60);  // 6 m: through the zone and out
    EXPECT_EQ(j, (Journal{"zone:TriggerEnter:ball", "ball:TriggerEnter:zone", "zone:TriggerExit:ball",
                          "ball:TriggerExit:zone"}));
    EXPECT_FLOAT_EQ(rb.velocity().x, 5.0f);
    EXPECT_NEAR(ball->transform().position().x, 3.0f, 1e-3f);
}

TEST_F(Contacts, ContactsNeedADynamicBodyAndTriggersAnyBody) {
    Journal j;
    // A kinematic body in a static box and in another kinematic body: no collision callbacks.
    GameObject* k1 = Ball("k1", {0, 0, 0});
    k1->GetComponent<Rigidbody>()->SetIsKinematic(true);
    k1->AddComponent<ContactLog>(&j);
    GameObject* k2 = Ball("k2", {0.5f, 0, 0});
    k2->GetComponent<Rigidbody>()->SetIsKinematic(true);
    StaticBox("wall", {0, 0, 0}, {2, 2, 2})->AddComponent<ContactLog>(&j);
    // ... but a static trigger overlapping a kinematic body reports it.
    StaticBox("zone", {0, 5, 0}, {2, 2, 2}, 0, true)->AddComponent<ContactLog>(&j);
    GameObject* k3 = Ball("k3", {0, 5, 0});
    k3->GetComponent<Rigidbody>()->SetIsKinematic(true);
    // Two static colliders never report anything.
    StaticBox("s1", {0, 10, 0}, {2, 2, 2})->AddComponent<ContactLog>(&j);
    StaticBox("s2", {0, 10, 0}, {2, 2, 2}, 0, true);
    Steps(5);
    EXPECT_EQ(j, (Journal{"zone:TriggerEnter:k3"}));
}

TEST_F(Contacts, DisabledOrDestroyedCollidersGetNoFurtherCallbacksAndSendNoExit) {
    Journal j;
    Ground()->AddComponent<ContactLog>(&j);
    GameObject* a = Ball("a", {0, 0.5f, 0});
    a->AddComponent<ContactLog>(&j);
    GameObject* b = Ball("b", {5, 0.5f, 0});
    b->AddComponent<ContactLog>(&j);
    Steps(3);
    ASSERT_EQ(j.size(), 4u);
    j.clear();

    auto& collider = *a->GetComponent<SphereCollider>();
    collider.SetEnabled(false);
    a->GetComponent<Rigidbody>()->SetIsKinematic(true);  // so that it does not fall while its collider is off
    Object::DestroyImmediate(b);
    Steps(5);
    EXPECT_TRUE(j.empty()) << j.front();

    // Back on while still touching: a fresh contact.
    a->GetComponent<Rigidbody>()->SetIsKinematic(false);
    collider.SetEnabled(true);
    Steps(2);
    EXPECT_EQ(j, (Journal{"ground:CollisionEnter:a", "a:CollisionEnter:ground"}));
}

TEST_F(Contacts, ObjectDeactivatedInsideATriggerLeavesSilentlyAndReentersWhenActivated) {
    Journal j;
    StaticBox("die", {0, 0, 0}, {4, 4, 4}, kGround, true)->AddComponent<ContactLog>(&j);
    GameObject* unit = Ball("unit", {0, 0, 0});
    unit->GetComponent<Rigidbody>()->SetUseGravity(false);
    unit->AddComponent<ContactLog>(&j);
    Steps(2);
    EXPECT_EQ(j, (Journal{"die:TriggerEnter:unit", "unit:TriggerEnter:die"}));
    j.clear();
    unit->SetActive(false);
    Steps(3);
    EXPECT_TRUE(j.empty());
    unit->SetActive(true);
    Steps(1);
    EXPECT_EQ(j, (Journal{"die:TriggerEnter:unit", "unit:TriggerEnter:die"}));
}

TEST_F(Contacts, CallbackThatDisablesTheOtherSideStopsItsDelivery) {
    // The first receiver (lower creation order) turns off the other collider: the other hears nothing.
    struct Killer : ComponentT<Killer> {
        void OnTriggerEnter(const Contact& c) override {
            if (c.collider) c.collider->SetEnabled(false);
        }
    };
    Journal j;
    GameObject* zone = StaticBox("zone", {0, 0, 0}, {4, 4, 4}, 0, true);
    zone->AddComponent<Killer>();
    GameObject* unit = Ball("unit", {0, 0, 0});
    unit->GetComponent<Rigidbody>()->SetUseGravity(false);
    unit->AddComponent<ContactLog>(&j);
    Steps(3);
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(unit->GetComponent<SphereCollider>()->inWorld());
}

TEST_F(Contacts, TurningAColliderIntoATriggerEndsTheCollisionAndStartsATrigger) {
    Journal j;
    GameObject* b = Ball("b", {0, 0, 0});
    b->GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* a = Ball("a", {0, 1, 0});  // resting on top of b
    a->AddComponent<ContactLog>(&j);
    Steps(10);
    ASSERT_EQ(j, (Journal{"a:CollisionEnter:b"}));
    j.clear();
    b->GetComponent<SphereCollider>()->SetIsTrigger(true);
    Steps(1);
    EXPECT_EQ(j, (Journal{"a:CollisionExit:b", "a:TriggerEnter:b"}));
    Steps(40);  // a falls through b
    EXPECT_LT(a->transform().position().y, 0.0f);
}

TEST_F(Contacts, ContactsReachTheBodyObjectOfAChildCollider) {
    Journal j;
    Ground();
    GameObject* body = GameObject::Create("body");
    body->transform().SetPosition({0, 3, 0});
    body->AddComponent<Rigidbody>().SetConstraints(kFreezeRotation);
    body->AddComponent<ContactLog>(&j);
    GameObject* foot = GameObject::Create("foot", &body->transform());
    foot->transform().SetLocalPosition({0, -1, 0});
    foot->AddComponent<SphereCollider>().SetRadius(0.5f);
    foot->AddComponent<ContactLog>(&j);
    GameObject* head = GameObject::Create("head", &body->transform());
    head->transform().SetLocalPosition({0, 1, 0});
    head->AddComponent<SphereCollider>().SetRadius(0.5f);
    Steps(150);
    EXPECT_EQ(j, (Journal{"foot:CollisionEnter:ground", "body:CollisionEnter:ground"}));
    // The two spheres make one body, which comes to rest on the foot.
    EXPECT_EQ(head->GetComponent<SphereCollider>()->attachedRigidbody(), body->GetComponent<Rigidbody>());
    EXPECT_NEAR(foot->transform().position().y, 0.5f, 0.05f);
    EXPECT_GT(head->transform().position().y, foot->transform().position().y);
}

TEST_F(Contacts, BodyTurnedKinematicStopsTouchingStaticsUntilItTurnsDynamicAgain) {
    Journal j;
    Ground();
    GameObject* ball = Ball("ball", {0, 0.5f, 0});
    ball->AddComponent<ContactLog>(&j);
    GameObject* other = Ball("other", {0.9f, 0.5f, 0});
    Steps(2);
    ASSERT_EQ(j, (Journal{"ball:CollisionEnter:ground", "ball:CollisionEnter:other"}));
    j.clear();
    auto& rb = *ball->GetComponent<Rigidbody>();
    rb.SetIsKinematic(true);
    Steps(2);
    // Kinematic against static is no contact; against a dynamic body it still is.
    EXPECT_EQ(j, (Journal{"ball:CollisionExit:ground"}));
    j.clear();
    rb.SetIsKinematic(false);
    Steps(2);
    EXPECT_EQ(j, (Journal{"ball:CollisionEnter:ground"}));
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    (void)other;
}

TEST_F(Contacts, BodyThatGetsItsFirstColliderLaterMeetsWhatItAlreadyOverlaps) {
    // A body without solids meets nothing and its pairs are left out of the world; once a collider joins,
    // what it already overlaps must be found again, whether a static box or another hollow body turned solid.
    Journal j;
    StaticBox("wall", {0, 0, 0}, {2, 2, 2})->AddComponent<ContactLog>(&j);
    std::vector<GameObject*> bodies;
    for (const char* name : {"a", "b"}) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition({0.8f, 0, 0});
        go->AddComponent<Rigidbody>().SetUseGravity(false);
        go->AddComponent<ContactLog>(&j);
        bodies.push_back(go);
    }
    Steps(3);
    EXPECT_TRUE(j.empty());
    bodies[0]->AddComponent<SphereCollider>().SetRadius(0.5f);
    bodies[1]->AddComponent<SphereCollider>().SetRadius(0.5f);
    Steps(1);
    std::sort(j.begin(), j.end());
    EXPECT_EQ(j, (Journal{"a:CollisionEnter:b", "a:CollisionEnter:wall", "b:CollisionEnter:a",
                          "b:CollisionEnter:wall", "wall:CollisionEnter:a", "wall:CollisionEnter:b"}));
}

TEST_F(Contacts, EachPairOfACrowdStartsAndEndsOnceInTheOrderTheObjectsWereMade) {
    // Appending keeps g++ 12's -Wrestrict false alarm on `"b" + std::to_string(i)` quiet.
    const auto name = [](int i, const char* rest = "") {
        std::string s = "b";
        s += std::to_string(i);
        s += rest;
        return s;
    };
    Journal j;
    Ground();
    std::vector<GameObject*> balls;
    for (int i = 0; i < 24; ++i) {
        GameObject* ball =
            Ball(name(i), {1.5f * static_cast<float>(i) - 17.0f, 0.5f + 0.4f * static_cast<float>(i % 5), 0});
        ball->AddComponent<ContactLog>(&j);
        balls.push_back(ball);
    }
    Steps(60);  // landed at different times, all resting now
    std::sort(j.begin(), j.end());
    Journal landed;
    for (int i = 0; i < 24; ++i)
        landed.push_back(name(i, ":CollisionEnter:ground"));
    std::sort(landed.begin(), landed.end());
    EXPECT_EQ(j, landed);

    // Every third ball is thrown up; one in the middle leaves the world and comes back before the next
    // step, which makes it a new partner of the ground.
    j.clear();
    Journal exits;
    for (int i = 0; i < 24; i += 3) {
        balls[static_cast<size_t>(i)]->GetComponent<Rigidbody>()->SetVelocity({0, 8, 0});
        exits.push_back(name(i, ":CollisionExit:ground"));
    }
    auto& collider = *balls[10]->GetComponent<SphereCollider>();
    collider.SetEnabled(false);
    collider.SetEnabled(true);
    Steps(5);
    Journal ended;
    std::copy_if(j.begin(), j.end(), std::back_inserter(ended),
                 [](const std::string& line) { return line.find("Exit") != std::string::npos; });
    EXPECT_EQ(ended, exits);
    EXPECT_EQ(std::count(j.begin(), j.end(), "b10:CollisionEnter:ground"), 1);
    EXPECT_EQ(j.size(), exits.size() + 1);
}
