/*
 * Checks when tweens start, advance, repeat and finish, measured in engine frames of 1/30 s unless
 * a test passes another length. The parameterised test covers the game clock at several time
 * scales and the unscaled clock; the others cover delay, pause, loops and very long frames.
 * Expected positions follow from linear easing: elapsed time over duration, times the distance.
 * The last test leaves the engine out and checks the easing curves directly.
 */
#include "TweenFixture.h"

#include "platform/tween/Easing.h"

#include <cmath>

using namespace platform;

namespace {

// One run of the clock test. A tween of one second needs 30 frames divided by the time scale, so a
// scale of 0.5 gives 60; with unscaled set, the scale does not matter.
struct ClockCase {
    const char* name;
    float timeScale;
    bool unscaled;
    int framesToFinish;  // -1: never within the limit
};

class TweenClock : public TweenTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(TweenClock, OneSecondTweenFinishesAfterOneSecondOfItsClock) {
    const ClockCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    Transform& t = NewObject();
    // Doubles as the stop condition: it stays at -1 until the completion callback stores a frame
    // number.
    int finishedAt = -1;
    Tween tween =
        Tween::Move(t, {3, 0, 0}, 1.0f).SetEase(Ease::Linear).SetUnscaled(c.unscaled).OnComplete([&] {
            finishedAt = Time::frameCount();
        });
    // The limit of 120 frames is twice what the slowest finishing case needs, and it ends the loop
    // when the clock is stopped.
    const int ticked = FramesUntil([&] { return finishedAt >= 0; }, 120);
    if (c.framesToFinish < 0) {
        EXPECT_EQ(finishedAt, -1);
        // A stopped clock holds the tween; it is neither dropped nor completed.
        EXPECT_TRUE(tween.IsActive());
        EXPECT_EQ(t.position().x, 0.0f);
    } else {
        EXPECT_EQ(ticked, c.framesToFinish);
        EXPECT_EQ(t.position().x, 3.0f);
        EXPECT_FALSE(tween.IsActive());
    }
}

// The lambda turns the case name into part of the test name, so names may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Clocks, TweenClock,
                         ::testing::Values(ClockCase{"normal", 1.0f, false, 30},
                                           ClockCase{"half", 0.5f, false, 60},
                                           ClockCase{"double", 2.0f, false, 15},
                                           ClockCase{"stopped", 0.0f, false, -1},
                                           ClockCase{"unscaled_stopped", 0.0f, true, 30},
                                           ClockCase{"unscaled_double", 2.0f, true, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, TweenStartsOnTheFrameAfterItsCreationAndMovesLinearly) {
    Transform& t = NewObject();
    Tween::Move(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    // Creating a tween does not touch the object; the first change comes with a tick.
    EXPECT_EQ(t.position().x, 0.0f);
    Frames(15);
    EXPECT_NEAR(t.position().x, 0.5f, 1e-5f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheDelayEnds) {
    Transform& t = NewObject();
    Tween::Move(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(10);
    EXPECT_EQ(t.position().x, 0.0f);
    t.SetPosition({4, 0, 0});  // moved by someone else during the delay
    Frames(5 + 15);            // delay over, then half of the tween
    // Halfway from 4 to 10 is 7. A start value read at creation would give 5 instead.
    EXPECT_NEAR(t.position().x, 7.0f, 1e-4f);
}

TEST_F(TweenTest, PausedTweenHoldsUntilPlayed) {
    Transform& t = NewObject();
    Tween tween = Tween::Move(t, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(6);
    tween.Pause();
    const float held = t.position().x;
    Frames(30);
    EXPECT_EQ(t.position().x, held);
    EXPECT_FALSE(tween.IsPlaying());
    tween.Play();
    // 6 frames before the pause and 24 after it make the full 30, so the paused frames must not
    // count.
    Frames(24);
    EXPECT_EQ(t.position().x, 1.0f);
}

TEST_F(TweenTest, DelayedCallFollowsTheGameClockUnlessUnscaled) {
    Time::SetTimeScale(0.5f);
    int scaled = -1;
    int unscaled = -1;
    Tween::DelayedCall(0.5f, [&] { scaled = Time::frameCount(); });
    Tween::DelayedCall(0.5f, [&] { unscaled = Time::frameCount(); }).SetUnscaled();
    Frames(40);
    // Half a second is 15 frames of real time, but 30 frames of a game clock running at half
    // speed.
    EXPECT_EQ(unscaled, 15);
    EXPECT_EQ(scaled, 30);
}

TEST_F(TweenTest, RestartLoopsRepeatAndYoyoComesBack) {
    Transform& a = NewObject("a");
    Transform& b = NewObject("b");
    int stepsA = 0, doneA = 0, stepsB = 0;
    Tween::Move(a, {1, 0, 0}, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(3)
        .OnStepComplete([&] { ++stepsA; })
        .OnComplete([&] { ++doneA; });
    Tween::Move(b, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnStepComplete([&] {
        ++stepsB;
    });
    Frames(15);  // end of loop 1 for both
    // Exactly at the end of a loop the object shows that loop's end value, not the start of the
    // next one.
    EXPECT_EQ(a.position().x, 1.0f);
    EXPECT_EQ(b.position().x, 1.0f);
    Frames(6);  // 0.2 s into loop 2
    // 0.2 of 0.5 s is 0.4 of the way: the restarting loop counts up from 0, the yoyo loop comes
    // down from 1.
    EXPECT_NEAR(a.position().x, 0.4f, 1e-5f);
    EXPECT_NEAR(b.position().x, 0.6f, 1e-5f);
    Frames(60);
    // The last loop also reports a step, while OnComplete runs once for the whole tween.
    EXPECT_EQ(stepsA, 3);
    EXPECT_EQ(doneA, 1);
    EXPECT_EQ(a.position().x, 1.0f);
    EXPECT_EQ(stepsB, 2);
    EXPECT_EQ(b.position().x, 0.0f);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, EndlessLoopRunsUntilKilledAndSurvivesAHugeFrame) {
    Transform& t = NewObject();
    int steps = 0;
    Tween tween = Tween::Scale(t, 2.0f, 0.25f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    Frames(30);
    EXPECT_EQ(steps, 4);
    // A single frame spanning 400000 loops of 0.25 s. It has to return, with the tween still
    // active.
    Engine::Tick(100000.0f);
    EXPECT_TRUE(tween.IsActive());
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, EveryEaseIsPinnedAtBothEnds) {
    // Walks the enum by number, so an ease is covered only if it lies between Linear and
    // InOutBounce.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const Ease ease = static_cast<Ease>(e);
        EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f) << e;
        EXPECT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f) << e;
        // Progress outside 0 to 1 is clamped before the curve is applied.
        EXPECT_EQ(Easing::Evaluate(ease, -3.0f), 0.0f) << e;
        EXPECT_EQ(Easing::Evaluate(ease, 7.0f), 1.0f) << e;
        const float mid = Easing::Evaluate(ease, 0.5f);
        EXPECT_TRUE(std::isfinite(mid)) << e;
    }
    // Only the input is clamped: the Back curves must be able to leave the range 0 to 1 on the
    // way.
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.2f), 0.0f);
    // 1 - (1 - 0.5)² = 0.75.
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBounce, 0.5f), 0.765625f, 1e-6f);
}

}  // namespace
