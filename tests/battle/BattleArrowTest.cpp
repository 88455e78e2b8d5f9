/*
 * Checks the swinging marker of the battle arrow: its path over time, its speed, and what happens
 * when it is stopped. SwingOffset is tested alone as a pure function of time, while the fixture
 * tests build the arrow on a canvas and drive it through BattleStart and ReleaseBattle.
 * BattleStart freezes the marker and returns its offset, which decides between the Perfect and
 * Forward reactions; ReleaseBattle sets it swinging again and reapplies the speed. The player
 * record must be given before MakeArrow, because the talent level is read from it.
 */
#include "BattleSetupFixture.h"

#include "battle/BattleArrow.h"
#include "core/UiBuilder.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <optional>
#include <string>

using namespace Vantor;
using Vantor::testing::BattleSetupTest;

namespace {

class BattleArrowTest : public BattleSetupTest {
protected:
    /// The arrow on its own canvas, as the battle scene builds it.
    BattleArrow& MakeArrow() {
        platform::Canvas& canvas = UiBuilder::Canvas("BattleCanvas", 5);
        mCanvas = &canvas.gameObject();
        return BattleArrow::Build(canvas.transform());
    }
    static float MarkerX(const BattleArrow& arrow) { return arrow.mArrow->transform().localPosition().x; }

    platform::GameObject* mCanvas = nullptr;
};

}  // namespace

TEST(BattleArrowSwing, TheMarkerPingPongsBetweenTheEndsAtAnEvenPace) {
    const float a = BattleArrow::kSwingAmplitude;
    struct Case {
        float t;
        float x;
    };
    // One full swing takes 1 second, from -a to a and back. At 0.125 a quarter of the way across
    // is done, so x is -a + 2a * 0.25 = -a/2; at 2.5 two whole swings and a half have passed,
    // which gives a.
    for (const Case c : {Case{0, -a}, Case{0.125f, -a / 2}, Case{0.25f, 0}, Case{0.5f, a}, Case{0.75f, 0},
                         Case{1, -a}, Case{1.25f, 0}, Case{2.5f, a}})
        EXPECT_NEAR(BattleArrow::SwingOffset(c.t), c.x, 1e-3f) << c.t;
}

TEST_F(BattleArrowTest, TheSwingSpeedFollowsTheTalentAndAMissingTalentIsCreatedAtOne) {
    struct Case {
        std::optional<std::string> level;
        float speed;
    };
    // The coefficient falls by 0.01 a level: level 0 gives 1.0 and level 10 gives 0.9. A missing
    // entry is created as level 1, hence 0.99.
    for (const Case& c : {Case{std::nullopt, 0.99f}, Case{"0", 1.0f}, Case{"10", 0.9f}}) {
        SCOPED_TRACE(c.level.value_or("missing"));
        // Running the fixture's teardown and setup by hand gives the next case a fresh record, so
        // a level created or saved by the case before cannot leak into it.
        TearDown();
        SetUp();
        if (c.level)
            GivenRecord({{"Level", "1"}, {"ArrowSpeedLevel", *c.level}});
        else
            GivenRecord({{"Level", "1"}});
        BattleArrow& arrow = MakeArrow();
        arrow.ArrowSpeed = 1;
        // Switching the canvas off and on activates the arrow again now that ArrowSpeed is 1,
        // before the speeds are read.
        mCanvas->SetActive(false);
        mCanvas->SetActive(true);
        EXPECT_FLOAT_EQ(arrow.ArrowSpeedCoefficient, c.speed);
        EXPECT_FLOAT_EQ(arrow.mAnimator->speed(), c.speed);
        if (!c.level) {
            EXPECT_EQ(Value("ArrowSpeedLevel"), "1");
            EXPECT_EQ(SavedValue("ArrowSpeedLevel"), "1");
        }

        // A base speed of 2 runs the swing twice as fast, slowed by the same talent.
        arrow.ArrowSpeed = 2;
        // Changing ArrowSpeed is followed by ReleaseBattle, which passes the product on to the
        // animator: at level 10 that is 2 * 0.9 = 1.8.
        arrow.ReleaseBattle();
        EXPECT_FLOAT_EQ(arrow.mAnimator->speed(), 2 * c.speed);
    }
}

TEST_F(BattleArrowTest, StoppingFreezesTheMarkerWhereItIsAndReleasingSwingsItAgain) {
    GivenRecord({{"Level", "1"}, {"ArrowSpeedLevel", "0"}});
    mConfig->mPerfectAngle = {300, 180, 90, 35};
    BattleArrow& arrow = MakeArrow();
    Frames(5);
    const float before = MarkerX(arrow);
    Frames(5);
    const float moving = MarkerX(arrow);
    EXPECT_NE(before, moving);
    EXPECT_LE(std::fabs(moving), BattleArrow::kSwingAmplitude);

    const float stop = arrow.BattleStart();
    EXPECT_FLOAT_EQ(stop, MarkerX(arrow));
    Frames(10);
    EXPECT_FLOAT_EQ(MarkerX(arrow), stop) << "frozen";

    arrow.ReleaseBattle();
    Frames(5);
    EXPECT_NE(MarkerX(arrow), stop);
}

TEST_F(BattleArrowTest, OnlyAStopStrictlyInsideThePerfectBoundPlaysThePerfectReaction) {
    GivenRecord({{"Level", "1"}, {"ArrowSpeedLevel", "0"}});
    // The last entry, 35, is the perfect bound in this test. Offsets count by distance from the
    // centre, so -34.5 is inside, while 35 lies exactly on the bound and is already outside.
    mConfig->mPerfectAngle = {300, 180, 90, 35};
    BattleArrow& arrow = MakeArrow();
    Frames(2);
    struct Case {
        float offset;
        const char* reaction;
    };
    int bursts = 0;
    for (const Case c :
         {Case{-34.5f, "Perfect"}, Case{35, "Forward"}, Case{0, "Perfect"}, Case{-250, "Forward"}}) {
        SCOPED_TRACE(c.offset);
        // SetNextStop fixes where the next BattleStart stops, which makes the offset exact instead
        // of dependent on frame timing. That start uses it up.
        arrow.SetNextStop(c.offset);
        EXPECT_FLOAT_EQ(arrow.BattleStart(), c.offset);
        EXPECT_FALSE(arrow.nextStop()) << "the lever holds for one start";
        Frames(2);
        EXPECT_TRUE(arrow.mArrowAnimator->IsInState(c.reaction));
        // The particle's play count is cumulative, so over the four cases it must read 1, 1, 2, 2;
        // a Forward stop leaves it unchanged.
        if (std::string(c.reaction) == "Perfect") ++bursts;
        EXPECT_EQ(arrow.mPerfectParticle->playCount(), bursts);
        arrow.ReleaseBattle();
        Frames(2);
        EXPECT_TRUE(arrow.mArrowAnimator->IsInState("Idle"));
    }
}
