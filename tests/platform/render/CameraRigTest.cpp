/*
 * Drives a CameraRig on a tagged main camera and checks where it puts that camera. Shots are
 * registered under state names, a state is chosen by hand or through an Animator, and ticking the
 * Engine moves the camera to frame the shot's target group. The tests measure the outcome from the
 * camera's transform and from viewport projections of the group's members. Engine and Screen hold
 * global state, so the fixture resets both before building its objects.
 */
#include "platform/anim/Animator.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/render/CameraTargetGroup.h"
#include "platform/render/Screen.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class CameraRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Screen::Reset();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        mCamera = &cam->AddComponent<Camera>();
        mRig = &cam->AddComponent<CameraRig>();
        mGroup = &GameObject::Create("Group")->AddComponent<CameraTargetGroup>();
    }
    void TearDown() override { Engine::Reset(); }
    // Advances the engine by n steps of 1/30 s, so 30 calls to Tick make one second of simulated
    // time.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Engine::Tick(1.0f / 30.0f);
    }
    Transform& Target(const Vector3& at) {
        Transform& t = GameObject::Create("Target")->transform();
        t.SetPosition(at);
        return t;
    }
    /// Every member's sphere is on the screen.
    void ExpectFramed(const std::string& what) {
        // The camera's own right and up axes give the outermost points of a sphere as seen on
        // screen, so four points per member are enough whatever way the camera is turned.
        const Vector3 right = mCamera->transform().right(), up = mCamera->transform().up();
        for (const CameraTargetGroup::Target& t : mGroup->targets()) {
            for (const Vector3& edge : {right, -right, up, -up}) {
                const Vector3 v = mCamera->WorldToViewportPoint(t.transform->position() + edge * t.radius);
                // Depth is checked as well, because a point behind the camera can still project to
                // coordinates between 0 and 1.
                EXPECT_GT(v.z, 0.0f) << what;
                EXPECT_TRUE(v.x >= -0.001f && v.x <= 1.001f && v.y >= -0.001f && v.y <= 1.001f)
                    << what << ": a member is off the screen at " << v.x << ", " << v.y;
            }
        }
    }

    Camera* mCamera = nullptr;
    CameraRig* mRig = nullptr;
    CameraTargetGroup* mGroup = nullptr;
};

TEST_F(CameraRigTest, AShotKeepsEveryMemberOfItsGroupInViewHoweverFarTheySpread) {
    CameraShot shot;
    shot.group = mGroup;
    // With no damping the camera reaches its framing at once, which lets the loop below check it
    // after a single frame.
    shot.damping = 0.0f;
    mRig->SetShot("fighting", shot);
    mRig->SetState("fighting");
    struct Case {
        std::vector<Vector3> points;
        float radius;
    };
    const Case cases[] = {
        {{{0, 0, 0}}, 1.0f},
        {{{-6, 0, -10}, {6, 0, -10}, {0, 0, 10}}, 1.675f},
        {{{-1, 0, 0}, {1, 0, 0}}, 4.45f},
        {{{-30, 0, 0}, {30, 0, 40}}, 2.0f},
    };
    for (const Case& c : cases) {
        // The group is emptied first, so that only this case's points count and not those of the
        // case before.
        mGroup->Clear();
        for (const Vector3& p : c.points)
            mGroup->AddTarget(Target(p), 1.0f, c.radius);
        Frames(1);
        ExpectFramed(std::to_string(c.points.size()) + " members");
    }
    // Looking down the field from behind: the camera sits at negative z and above.
    EXPECT_LT(mCamera->transform().forward().y, -0.5f);
    EXPECT_GT(mCamera->transform().forward().z, 0.3f);
}

TEST_F(CameraRigTest, AGroupWithNoMembersIsViewedAtItsOwnPlaceFromTheNearestDistance) {
    CameraShot shot;
    shot.group = mGroup;
    shot.minDistance = 12.0f;
    mGroup->transform().SetPosition({3, 0, 4});
    Vector3 position;
    Quaternion rotation;
    // Frame is called on the class and writes the pose into its output arguments, so no state or
    // tick is needed here. The aspect 9/16 is that of an upright screen.
    CameraRig::Frame(shot, 9.0f / 16.0f, position, rotation);
    EXPECT_NEAR(Vector3::Distance(position, {3, 0, 4}), 12.0f, 1e-3f);
    // A vanished member does not count.
    mGroup->AddTarget(Target({100, 0, 100}), 1.0f, 5.0f);
    // The group is not told to remove the entry. Were the destroyed member still counted, the view
    // would move towards {100, 0, 100} and the distance check below would fail.
    Object::DestroyImmediate(&mGroup->targets()[0].transform->gameObject());
    EXPECT_FALSE(mGroup->HasMembers());
    CameraRig::Frame(shot, 9.0f / 16.0f, position, rotation);
    EXPECT_NEAR(Vector3::Distance(position, {3, 0, 4}), 12.0f, 1e-3f);
}

TEST_F(CameraRigTest, ItFollowsTheAnimatorsStatesAndBlendsAsTheTransitionsDo) {
    // This reference stays on the original group when mGroup is pointed at the other one near the
    // end.
    CameraTargetGroup& ready = *mGroup;
    CameraTargetGroup& fight = GameObject::Create("Fight")->AddComponent<CameraTargetGroup>();
    ready.AddTarget(Target({0, 0, -8}), 1.0f, 2.0f);
    fight.AddTarget(Target({0, 0, 10}), 1.0f, 1.0f);
    CameraShot a;
    a.group = &ready;
    a.damping = 0.0f;
    // Copying the first shot carries its zero damping over, so any gradual movement seen below
    // comes from the blend.
    CameraShot b = a;
    b.group = &fight;
    mRig->SetShot("ready_to_fight", a);
    mRig->SetShot("fighting", b);
    mRig->SetShot("scene_load", a);
    GameObject* manager = GameObject::Create("CameraManager");
    auto& animator = manager->AddComponent<Animator>();
    ASSERT_TRUE(animator.SetController(std::string("CameraRig")));
    mRig->Follow(&animator);
    Frames(2);
    EXPECT_EQ(CameraRig::Key(mRig->state()), "sceneload");
    animator.SetTrigger("ready_to_fight");
    // 40 frames are about 1.33 s, given to the camera to settle on the ready group before its z is
    // recorded.
    Frames(40);
    const float ready_z = mCamera->transform().position().z;
    animator.SetTrigger("fighting");
    Frames(1);
    EXPECT_EQ(mRig->state(), "fighting");
    // With the frame above this makes 21 frames, or 0.7 s of the 1.5 s blend, so the progress must
    // still be below 1 while the camera has already moved.
    Frames(20);  // the controller blends over 1.5 s: part way there
    const float mid_z = mCamera->transform().position().z;
    EXPECT_GT(mid_z, ready_z + 1.0f);
    EXPECT_LT(mRig->blendProgress(), 1.0f);
    // The total is now 61 frames, about 2.03 s, which is past the end of the blend.
    Frames(40);
    EXPECT_FLOAT_EQ(mRig->blendProgress(), 1.0f);
    EXPECT_GT(mCamera->transform().position().z, mid_z + 1.0f);
    // ExpectFramed reads its members from mGroup, so it has to point at the group now being shown.
    mGroup = &fight;
    ExpectFramed("after the blend");
}

TEST_F(CameraRigTest, ShotNamesMatchStateNamesWhateverTheirSpelling) {
    EXPECT_EQ(CameraRig::Key("ReadyToFight"), CameraRig::Key("ready_to_fight"));
    // A layer prefix ending in a dot, capitals and underscores make no difference: both spellings
    // reduce to "sceneload".
    EXPECT_EQ(CameraRig::Key("Base Layer.SceneLoad"), CameraRig::Key("scene_load"));
    CameraShot shot;
    mRig->SetShot("ready_to_fight", shot);
    EXPECT_NE(mRig->shot("ReadyToFight"), nullptr);
    mRig->SetState("nonsense");  // logged, ignored
    EXPECT_EQ(mRig->state(), "");
}

}  // namespace
