/*
 * Checks frame pacing against a fake clock, then the physics takeover in a live scene. PaceFrame
 * moves the due time on by one slot per call, sleeps through most of the wait and spins through
 * the rest; the fake clock records the sleeps and charges for every reading, so both parts can be
 * measured. The scene test covers what the enabled component changes in the engine and what it
 * restores when disabled.
 */
#include "hub/ForceRenderRate.h"

#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Vantor;

namespace {

/// A clock that only moves when the pacer sleeps or reads it (each read costs `spin` seconds).
struct FakeClock {
    double now = 0;
    // Has to be above zero, or a loop that spins until a due time would never end on this clock.
    double spin = 1e-6;
    std::vector<double> sleeps;

    // Both functions hold a pointer to this object, so it must outlive them.
    ForceRenderRate::Clock Clock() {
        return {[this] { return now += spin; },
                [this](double seconds) {
                    sleeps.push_back(seconds);
                    now += seconds;
                }};
    }
};

}  // namespace

TEST(ForceRenderRatePacing, AFrameSleepsWholeMillisecondsThenSpinsUpToItsDueTime) {
    FakeClock clock;
    double due = 0;
    ForceRenderRate::PaceFrame(due, 50, clock.Clock());
    EXPECT_DOUBLE_EQ(due, 0.02);
    ASSERT_EQ(clock.sleeps.size(), 1u);
    // The first reading has already cost 1e-6 s, so 0.02 - 0.000001 - 0.01 leaves 9.999 ms, which
    // is cut to 9.
    EXPECT_DOUBLE_EQ(clock.sleeps[0], 0.009) << "until 10 ms before the due time, whole milliseconds";
    EXPECT_GE(clock.now, 0.02);
    EXPECT_LT(clock.now, 0.02001) << "released as soon as the clock reaches it";

    // Less than 10 ms ahead: no sleep, spin only.
    clock.now = 0.035;
    // The next slot ends at 0.04, only 5 ms after the clock's new time.
    ForceRenderRate::PaceFrame(due, 50, clock.Clock());
    EXPECT_EQ(clock.sleeps.size(), 1u);
    EXPECT_GE(clock.now, 0.04);
}

TEST(ForceRenderRatePacing, AfterAStallFramesRunBackToBackUntilTheSlotsCatchUp) {
    FakeClock clock;
    double due = 0;
    ForceRenderRate::PaceFrame(due, 50, clock.Clock());
    clock.now += 1.0;  // a frame that took a second
    int released_at_once = 0;
    // Each call adds 0.02 s to the due time however late it is. The lost second spans 1 / 0.02 =
    // 50 slots, so 50 calls find their due time already past and the last 10 wait again.
    for (int i = 0; i < 60; ++i) {
        const double before = clock.now;
        ForceRenderRate::PaceFrame(due, 50, clock.Clock());
        if (clock.now - before < 0.001) ++released_at_once;
    }
    EXPECT_EQ(released_at_once, 50) << "the slots of the lost second are not moved";
    EXPECT_NEAR(due, 0.02 * 61, 1e-9);
}

TEST(ForceRenderRateScene, PhysicsStepsTwicePerFixedStepWhileThePacerRunsAndIsGivenBackAfter) {
    platform::Engine::Reset();
    platform::GameObject* ball = platform::GameObject::Create("Ball");
    ball->AddComponent<platform::SphereCollider>();
    auto& body = ball->AddComponent<platform::Rigidbody>();
    auto& pacer = platform::GameObject::Create("Pacer")->AddComponent<ForceRenderRate>();
    pacer.Rate = 1000;  // keep the test's own frames short

    // The pacer takes over during this tick, so the fall is measured only from the next one.
    platform::Engine::Tick(0.02f);
    EXPECT_FALSE(platform::Physics::autoSimulation());
    EXPECT_EQ(platform::Time::targetFrameRate(), ForceRenderRate::kUncappedFrameRate);
    EXPECT_EQ(platform::Time::vSyncCount(), 0);
    const float before = body.velocity().y;
    platform::Engine::Tick(0.02f);  // one fixed step
    // Two simulation steps of 0.02 s change the speed by 0.04 times gravity; a single step would
    // give half of that.
    EXPECT_NEAR(body.velocity().y - before, 2 * 0.02f * platform::Physics::gravity().y, 1e-3f);

    pacer.SetEnabled(false);
    EXPECT_TRUE(platform::Physics::autoSimulation()) << "the engine steps physics again";
    platform::Engine::Reset();
}
