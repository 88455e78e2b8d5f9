/*
 * Poses are checked as pure values here: a controller state name and a time go through FromState,
 * Evaluate turns the input and a MotionStyle into a Pose, and the tests look at single roles of
 * it. Limbs are judged by the direction they hang in, the root by its tilt or offset, with +z as
 * forward. The bounds are loose on purpose, so a motion may be retuned as long as its direction,
 * timing and looping hold. No engine or window is needed.
 */
#include "platform/render/ModelPose.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Where a limb hanging straight down from its joint points after the pose.
Vector3 Hanging(const Pose& p, PoseRole role) {
    // The role's own rotation turns a unit vector pointing down, so y = -1 is a limb at rest and z
    // is the sine of its swing: z above 0.5 means more than 30 degrees forward. Parent rotations
    // are not added.
    return p[role].rotation * Vector3{0, -1, 0};
}

TEST(ModelPose, StateNamesOfTheControllersMapToMotions) {
    struct Case {
        const char* state;
        MotionKind kind;
        int variant;
        bool left;
    };
    // Trailing digits select a zero-based variant: "Attack2" gives 1 and "die33" gives 2. A layer
    // prefix such as "Base Layer." is ignored, and an unknown name falls back to Idle instead of
    // failing.
    const Case cases[] = {
        {"idle", MotionKind::Idle, 0, false},
        {"walk", MotionKind::Walk, 0, false},
        {"Walk", MotionKind::Walk, 0, false},
        {"attack", MotionKind::Attack, 0, false},
        {"Attack2", MotionKind::Attack, 1, false},
        {"Attack_Left", MotionKind::Attack, 0, true},
        {"Attack_Right", MotionKind::Attack, 0, false},
        {"die11", MotionKind::Death, 0, false},
        {"die22", MotionKind::Death, 1, false},
        {"die33", MotionKind::Death, 2, false},
        {"Die", MotionKind::Death, 0, false},
        {"cheer", MotionKind::Cheer, 0, false},
        {"catch", MotionKind::Held, 0, false},
        {"ready", MotionKind::Ready, 0, false},
        {"Base Layer.walk", MotionKind::Walk, 0, false},
        {"SomethingElse", MotionKind::Idle, 0, false},
    };
    for (const Case& c : cases) {
        const PoseInput in = ModelPose::FromState(c.state, 0.3f);
        EXPECT_EQ(in.kind, c.kind) << c.state;
        EXPECT_EQ(in.variant, c.variant) << c.state;
        EXPECT_EQ(in.leftSide, c.left) << c.state;
        // The time must pass through unchanged, since Evaluate is what interprets it.
        EXPECT_FLOAT_EQ(in.time, 0.3f) << c.state;
    }
}

TEST(ModelPose, ASwingWindsUpBehindAndStrikesInFrontAtTheEventTime) {
    MotionStyle style;
    PoseInput in = ModelPose::FromState("attack", 0.0f);
    // The impact is the moment of the blow on the same scale as the time, so 0.35 lies before it
    // and 0.5 exactly on it.
    in.impact = 0.5f;
    in.time = 0.35f;  // wind-up
    const Vector3 windup = Hanging(ModelPose::Evaluate(in, style), PoseRole::ArmR);
    in.time = 0.5f;  // the blow
    const Vector3 blow = Hanging(ModelPose::Evaluate(in, style), PoseRole::ArmR);
    EXPECT_LT(windup.z, -0.5f) << "the arm is drawn back";
    EXPECT_GT(blow.z, 0.5f) << "the arm is in front at the impact";
    // The same moment with a later event is still winding up.
    in.impact = 0.8f;
    // Time is still 0.5 here, but with the impact at 0.8 the arm must still be behind the body.
    // The wind-up has to stretch with the event, not run on a fixed clock.
    EXPECT_LT(Hanging(ModelPose::Evaluate(in, style), PoseRole::ArmR).z, 0.0f);
    // A left-handed attack moves the left arm.
    in = ModelPose::FromState("Attack_Left", 0.5f);
    EXPECT_GT(Hanging(ModelPose::Evaluate(in, style), PoseRole::ArmL).z, 0.5f);
}

TEST(ModelPose, WalkingSwingsOppositeLimbsAndLoops) {
    MotionStyle style;
    const Pose quarter = ModelPose::Evaluate(ModelPose::FromState("walk", 0.25f), style);
    // Half a cycle after the first sample the legs must have changed places.
    const Pose three_quarters = ModelPose::Evaluate(ModelPose::FromState("walk", 0.75f), style);
    EXPECT_GT(Hanging(quarter, PoseRole::LegL).z, 0.3f);
    EXPECT_LT(Hanging(quarter, PoseRole::LegR).z, -0.3f);
    EXPECT_LT(Hanging(quarter, PoseRole::ArmL).z, -0.2f) << "arms swing against the legs";
    EXPECT_LT(Hanging(three_quarters, PoseRole::LegL).z, -0.3f);
    // 1.25 is one full cycle plus 0.25, so it must match the quarter pose.
    const Pose next_loop = ModelPose::Evaluate(ModelPose::FromState("walk", 1.25f), style);
    EXPECT_NEAR(Hanging(next_loop, PoseRole::LegL).z, Hanging(quarter, PoseRole::LegL).z, 1e-4f);
    // The quarter pose was evaluated before this change and keeps the default stride, which makes
    // it the reference for the longer step.
    style.stride = 1.6f;
    EXPECT_GT(Hanging(ModelPose::Evaluate(ModelPose::FromState("walk", 0.25f), style), PoseRole::LegL).z,
              Hanging(quarter, PoseRole::LegL).z);
}

TEST(ModelPose, DeathsFallTheWayTheirBoolSaysAndStayDown) {
    MotionStyle style;
    // Tilts the up vector by the root's rotation: y is 1 when standing and 0 when lying flat. A
    // component beyond 0.95 means within about 18 degrees of flat.
    auto top = [&](const char* state, float t) {
        return ModelPose::Evaluate(ModelPose::FromState(state, t), style)[PoseRole::Root].rotation *
               Vector3::up();
    };
    EXPECT_NEAR(top("die11", 0.0f).y, 1.0f, 1e-4f);
    EXPECT_LT(top("die11", 1.0f).z, -0.95f) << "falls backwards";
    EXPECT_GT(top("die22", 1.0f).z, 0.95f) << "falls forwards";
    // The absolute value accepts a fall to either side.
    EXPECT_GT(std::fabs(top("die33", 1.0f).x), 0.95f) << "falls sideways";
    EXPECT_LT(top("die11", 0.5f).y, top("die11", 0.2f).y) << "keeps falling";
    // Times past 1 hold the last pose, unlike walking, which wraps around.
    EXPECT_NEAR(top("die11", 3.0f).z, top("die11", 1.0f).z, 1e-5f) << "stays down";
}

TEST(ModelPose, ALeapArcsForwardLandsOnTheBlowAndComesBack) {
    MotionStyle style;
    style.attack = AttackStyle::Leap;
    // Reads the root's offset, because a leap moves the whole body and not just the limbs.
    auto root = [&](float t) {
        PoseInput in = ModelPose::FromState("attack", t);
        in.impact = 0.5f;
        return ModelPose::Evaluate(in, style)[PoseRole::Root].offset;
    };
    EXPECT_NEAR(root(0.0f).z, 0.0f, 1e-4f);
    // 0.42 is shortly before the blow at 0.5, so the body must still be off the ground.
    EXPECT_GT(root(0.42f).y, 0.3f) << "in the air";
    EXPECT_NEAR(root(0.5f).y, 0.0f, 1e-3f) << "lands on the blow";
    EXPECT_GT(root(0.5f).z, 0.8f) << "on the target";
    // The sample is taken just short of the end, so a little of the way back may remain; hence
    // 0.02 rather than the 1e-4 used at the start.
    EXPECT_NEAR(root(0.999f).z, 0.0f, 0.02f) << "back where it started";
}

TEST(ModelPose, BlendGoesFromTheOldPoseToTheNew) {
    MotionStyle style;
    const Pose a = ModelPose::Evaluate(ModelPose::FromState("walk", 0.25f), style);
    const Pose b = ModelPose::Evaluate(ModelPose::FromState("cheer", 0.25f), style);
    // Weight 0 must give the first pose and weight 1 the second, otherwise a transition would jump
    // where it begins or ends.
    const Pose start = ModelPose::Blend(a, b, 0.0f), end = ModelPose::Blend(a, b, 1.0f);
    const Pose half = ModelPose::Blend(a, b, 0.5f);
    EXPECT_NEAR(Hanging(start, PoseRole::ArmL).z, Hanging(a, PoseRole::ArmL).z, 1e-4f);
    EXPECT_NEAR(Hanging(end, PoseRole::ArmL).y, Hanging(b, PoseRole::ArmL).y, 1e-4f);
    // Cheering lifts the arm above its walking position, so halfway it must be higher than in the
    // walk but not above the cheer. The small slack on the upper bound allows for rounding.
    EXPECT_GT(Hanging(half, PoseRole::ArmL).y, Hanging(a, PoseRole::ArmL).y);
    EXPECT_LT(Hanging(half, PoseRole::ArmL).y, Hanging(b, PoseRole::ArmL).y + 1e-4f);
}

}  // namespace
