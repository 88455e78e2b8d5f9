/*
 * Checks what Engine::Tick does in a frame: fixed steps, clocks, system phases, actions queued
 * from other threads, and the reset. The fixture resets the engine before each test, so frame
 * counts and times can be compared with absolute values. Frames ticks 1/30 s at a time unless told
 * otherwise.
 */
#include "KernelFixture.h"

#include "platform/kernel/FrameSystem.h"
#include "platform/kernel/MainThreadDispatcher.h"
#include "platform/kernel/Time.h"

#include <thread>

using namespace platform;

using FrameLoop = KernelTest;

TEST_F(FrameLoop, FixedStepsComeFromAnAccumulatorScaledByTimeScale) {
    struct Counter : ComponentT<Counter> {
        int fixed = 0;
        float seen = 0;
        void FixedUpdate() override {
            ++fixed;
            // Inside FixedUpdate the delta must be the fixed step, not the length of the frame.
            seen = Time::deltaTime();
        }
    };
    Counter& c = GameObject::Create("c")->AddComponent<Counter>();
    Frames(1);  // Start happens here
    c.fixed = 0;
    Frames(30);  // 1 s of frames at 1/30 s -> 50 steps of 0.02 s
    // One step of slack, because part of a step may be left in the accumulator at either end.
    EXPECT_NEAR(c.fixed, 50, 1);
    EXPECT_FLOAT_EQ(c.seen, 0.02f);
    Time::SetTimeScale(2.0f);
    c.fixed = 0;
    Frames(30);
    // One second of frames at double speed is 2 s of game time, and 2 / 0.02 = 100 steps.
    EXPECT_NEAR(c.fixed, 100, 1);
    Time::SetTimeScale(0.0f);
    c.fixed = 0;
    Frames(30);
    EXPECT_EQ(c.fixed, 0);
    Time::SetTimeScale(1.0f);
}

TEST_F(FrameLoop, TimeAdvancesScaledAndUnscaled) {
    Time::SetTimeScale(0.5f);
    Frames(30);
    // Thirty frames of 1/30 s make 1 s, halved by the time scale.
    EXPECT_NEAR(Time::time(), 0.5, 1e-4);
    EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-4);
    EXPECT_EQ(Time::frameCount(), 30);
    Time::SetTimeScale(-3.0f);
    // A negative scale is clamped to zero, so time cannot run backwards.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Time::SetTimeScale(1.0f);
}

TEST_F(FrameLoop, SystemsRunInTheirPhasesInOrder) {
    struct Sys : FrameSystem {
        std::vector<std::string>* j;
        std::string n;
        int order;
        void PreUpdate() override { j->push_back(n + ":pre"); }
        void PostUpdate() override { j->push_back(n + ":post"); }
        void FixedStep(float) override { j->push_back(n + ":fixed"); }
        void Render() override { j->push_back(n + ":render"); }
        void EndOfFrame() override { j->push_back(n + ":end"); }
        int Order() const override { return order; }
    };
    std::vector<std::string> j;
    Sys late, early;
    late.j = early.j = &j;
    late.n = "late";
    late.order = 10;
    early.n = "early";
    early.order = -10;
    // Added in the wrong order on purpose: Order() must decide, not the order of adding.
    Engine::AddSystem(&late);
    Engine::AddSystem(&early);
    // Exactly one fixed step long, so each callback is expected once.
    Engine::Tick(0.02f);
    // The systems live on this stack frame, so the engine must let go of them before the test
    // returns.
    Engine::RemoveSystem(&late);
    Engine::RemoveSystem(&early);
    EXPECT_EQ(
        j, (std::vector<std::string>{"early:pre", "late:pre", "early:post", "late:post", "early:fixed",
                                     "late:fixed", "early:render", "late:render", "early:end", "late:end"}));
}

TEST_F(FrameLoop, DispatcherRunsQueuedActionsOnTheNextFrame) {
    int ran = 0;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            MainThreadDispatcher::Enqueue([&] { ++ran; });
    });
    // After the join all 100 actions are queued but none has run. They run on this thread inside
    // Frames, so a plain int is enough for the count.
    worker.join();
    EXPECT_EQ(ran, 0);
    Frames(1);
    EXPECT_EQ(ran, 100);
}

TEST_F(FrameLoop, ResetLeavesNothingBehind) {
    for (int i = 0; i < 10; ++i)
        GameObject::Create("x")->AddComponent<Recorder>();
    Frames(3);
    Engine::Reset();
    EXPECT_EQ(Engine::ObjectCount(), 0u);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::time(), 0.0);
}
