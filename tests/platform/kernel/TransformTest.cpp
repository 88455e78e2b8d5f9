/*
 * Checks transform arithmetic and the state that hangs on it: world and local values through a
 * parent chain, reparenting, rotations, and the list of watched changes. Most tests build a tiny
 * hierarchy, change one transform and compare the result with values worked out by hand. World
 * poses are cached, so some tests read a pose first and then change it or its parent, to prove
 * that the old value is dropped.
 */
#include "KernelFixture.h"

#include "platform/kernel/Quaternion.h"

using namespace platform;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

using TransformTest = KernelTest;

TEST_F(TransformTest, WorldValuesFollowTheParentChain) {
    GameObject* p = GameObject::Create("p");
    p->transform().SetLocalPosition({10, 0, 0});
    p->transform().SetLocalEulerAngles({0, 90, 0});
    p->transform().SetLocalScale({2, 2, 2});
    GameObject* c = GameObject::Create("c", &p->transform());
    c->transform().SetLocalPosition({0, 0, 1});
    // Rotating +90 about y turns forward (+z) into right (+x); scale 2 doubles the offset.
    ExpectNear(c->transform().position(), {12, 0, 0});
    ExpectNear(c->transform().forward(), {1, 0, 0});
    c->transform().SetPosition({10, 0, -4});
    // The world offset from the parent is (0, 0, -4). Undoing the 90 degree turn makes it (4, 0,
    // 0), and dividing by the scale of 2 gives (2, 0, 0).
    ExpectNear(c->transform().localPosition(), {2, 0, 0});
    ExpectNear(c->transform().lossyScale(), {2, 2, 2});
}

TEST_F(TransformTest, PositionAndRotationTogetherMatchTheTwoSettersAndMoveTheChildren) {
    GameObject* p = GameObject::Create("p");
    p->transform().SetLocalPosition({3, 1, -2});
    p->transform().SetLocalEulerAngles({10, 70, 0});
    // Uneven scale together with rotation makes the conversion from world to local depend on every
    // part of the parent's pose.
    p->transform().SetLocalScale({2, 1, 0.5f});
    const Vector3 where{-1, 4, 7};
    const Quaternion turn = Quaternion::Euler({0, -35, 20});
    // The cast gives both list entries the same type, which the braced list needs; null stands for
    // no parent.
    for (Transform* parent : {static_cast<Transform*>(nullptr), &p->transform()}) {
        SCOPED_TRACE(parent ? "under a parent" : "at the root");
        GameObject* one = GameObject::Create("one", parent);
        GameObject* two = GameObject::Create("two", parent);
        GameObject* child = GameObject::Create("child", &two->transform());
        child->transform().SetLocalPosition({0, 0, 1});
        const Vector3 before = child->transform().position();  // cached now
        one->transform().SetPosition(where);
        one->transform().SetRotation(turn);
        two->transform().SetPositionAndRotation(where, turn);
        // Compared exactly, without a tolerance: the combined setter must give the very same local
        // values as the two separate ones.
        EXPECT_EQ(two->transform().localPosition(), one->transform().localPosition());
        EXPECT_EQ(two->transform().localRotation(), one->transform().localRotation());
        ExpectNear(child->transform().position(), two->transform().TransformPoint({0, 0, 1}));
        EXPECT_FALSE(child->transform().position() == before) << "the child's cached pose was dropped";
    }
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalValues) {
    GameObject* a = GameObject::Create("a");
    a->transform().SetPosition({5, 0, 0});
    GameObject* b = GameObject::Create("b");
    b->transform().SetPosition({1, 2, 3});
    // With true the world pose stays and the local position is recomputed: (1, 2, 3) minus the
    // parent's (5, 0, 0) is (-4, 2, 3). With false, further down, those local values stay and
    // become the world position at the root.
    b->transform().SetParent(&a->transform(), true);
    ExpectNear(b->transform().position(), {1, 2, 3});
    ExpectNear(b->transform().localPosition(), {-4, 2, 3});
    b->transform().SetParent(nullptr, false);
    ExpectNear(b->transform().position(), {-4, 2, 3});
}

TEST_F(TransformTest, ACycleIsRefused) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", &a->transform());
    // The refusal is silent: the call returns normally and both parent links stay as they were.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
}

TEST_F(TransformTest, EulerAnglesRoundTripInDegrees) {
    struct Case {
        Vector3 euler;
    };
    // The raw numbers are compared, so 270 and 350 must come back as such and not as -90 and -10.
    for (const Case& c : {Case{{0, 0, 0}}, Case{{30, 45, 60}}, Case{{10, 270, 0}}, Case{{350, 10, 5}}}) {
        const Vector3 back = Quaternion::Euler(c.euler).eulerAngles();
        ExpectNear(back, c.euler, 1e-2f);
    }
}

TEST_F(TransformTest, LookRotationFacesTheTarget) {
    GameObject* a = GameObject::Create("a");
    a->transform().SetPosition({0, 0, 0});
    a->transform().LookAt({-3, 0, 0});
    ExpectNear(a->transform().forward(), {-1, 0, 0});
    ExpectNear(a->transform().up(), {0, 1, 0});
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDisablesComponents) {
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    GameObject* c = GameObject::Create("c");
    c->AddComponent<Recorder>(&j);
    // The object's own active flag is never touched; the state comes from the parent. No frame
    // runs before the checks, so both callbacks must fire inside SetParent.
    c->transform().SetParent(&hidden->transform());
    EXPECT_EQ(j.back(), "r:OnDisable");
    c->transform().SetParent(nullptr);
    EXPECT_EQ(j.back(), "r:OnEnable");
}

TEST_F(TransformTest, AWatchedTransformIsListedOnceForAnyChangeOfItsPoseUntilTaken) {
    std::vector<Transform*> changed;
    Transform::TakeWatchedChanges(changed);  // whatever earlier tests left
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    GameObject* other = GameObject::Create("other");
    Transform& c = child->transform();
    // Any nonzero value turns the watch on and comes back from poseWatch; 0 means unwatched.
    c.SetPoseWatch(7);
    (void)c.position();  // read: a parent's move changes its pose from now on

    c.SetLocalPosition({1, 0, 0});
    // A second change before the list is taken must not add a second entry.
    c.SetRotation(Quaternion::Euler({0, 90, 0}));
    other->transform().SetPosition({5, 0, 0});  // not watched
    Transform::TakeWatchedChanges(changed);
    EXPECT_EQ(changed, std::vector<Transform*>{&c});
    EXPECT_EQ(changed[0]->poseWatch(), 7u);
    // Taking empties the list and replaces what the vector held, so a second take with no change
    // between gives nothing.
    Transform::TakeWatchedChanges(changed);
    EXPECT_TRUE(changed.empty()) << "taken";

    (void)c.position();
    parent->transform().SetPosition({0, 2, 0});
    Transform::TakeWatchedChanges(changed);
    EXPECT_EQ(changed, std::vector<Transform*>{&c}) << "moved by its parent";

    // A copy starts unwatched; a transform destroyed while listed leaves a null entry.
    GameObject* copy = GameObject::Instantiate(*child);
    EXPECT_EQ(copy->transform().poseWatch(), 0u);
    copy->transform().SetPosition({3, 0, 0});
    // Puts the child on the list just before it is destroyed. The entry then becomes null instead
    // of dangling, so whoever takes the list must check for null. The copy's move adds no entry.
    c.SetPosition({4, 0, 0});
    Object::DestroyImmediate(child);
    Frames(1);  // its memory goes at the end of the frame
    Transform::TakeWatchedChanges(changed);
    EXPECT_EQ(changed, std::vector<Transform*>{nullptr});
}
