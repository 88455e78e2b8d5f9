/*
 * Runs coroutines on a small test component and checks when they resume, in what order, and what
 * ends them. Each test starts routines through the component, steps the engine with Frames, then
 * reads what the routines left in the component's log and resumedAt. A frame is 1/30 s, so waits
 * in seconds turn into frame counts.
 */
#include "KernelFixture.h"

#include "platform/kernel/Routine.h"
#include "platform/kernel/Time.h"

using namespace platform;

namespace {

struct Host : ComponentT<Host> {
    std::vector<std::string> log;
    // Starts at a value that fails the time checks if the routine never resumes.
    double resumedAt = -1;

    Routine WaitThenMark(float seconds) {
        co_await WaitForSeconds{seconds};
        resumedAt = Time::time();
        log.push_back("done");
    }
    Routine Steps() {
        log.push_back("a");
        co_await NextFrame{};
        log.push_back("b@" + std::to_string(Time::frameCount()));
        co_await WaitForEndOfFrame{};
        log.push_back("eof@" + std::to_string(Time::frameCount()));
    }
    Routine Child() {
        co_await WaitForSeconds{0.1f};
        log.push_back("child");
    }
    Routine Parent() {
        // Parent has no wait of its own, so "parent" can only follow "child".
        co_await Child();
        log.push_back("parent");
    }
    Routine Realtime(float seconds) {
        co_await WaitForSecondsRealtime{seconds};
        resumedAt = Time::unscaledTime();
    }
};

}  // namespace

using RoutineTest = KernelTest;

TEST_F(RoutineTest, WaitForSecondsFollowsTheGameClockUnderTimeScale) {
    struct Case {
        float scale;
        int framesToResume;  // at 1/30 s frames, 1 s of game time
    };
    for (const Case& c : {Case{1.0f, 30}, Case{2.0f, 15}, Case{0.5f, 60}}) {
        // Each case needs a clock that starts at zero, because resumedAt is compared with an
        // absolute 1.0.
        Engine::Reset();
        Time::SetTimeScale(c.scale);
        Host& h = GameObject::Create("h")->AddComponent<Host>();
        h.StartCoroutine(h.WaitThenMark(1.0f));
        // Stops one frame short to catch an early resume. At scale 2 a frame adds 1/15 s, so 14
        // frames give 0.93 s and the 15th reaches 1 s.
        Frames(c.framesToResume - 1);
        EXPECT_TRUE(h.log.empty()) << "scale " << c.scale;
        Frames(1);
        EXPECT_EQ(h.log, std::vector<std::string>{"done"}) << "scale " << c.scale;
        EXPECT_NEAR(h.resumedAt, 1.0, 1e-3);
    }
    Time::SetTimeScale(1.0f);
}

TEST_F(RoutineTest, PausedGameClockHoldsGameWaitsButNotRealtimeWaits) {
    Time::SetTimeScale(0.0f);
    Host& a = GameObject::Create("a")->AddComponent<Host>();
    Host& b = GameObject::Create("b")->AddComponent<Host>();
    a.StartCoroutine(a.WaitThenMark(0.5f));
    b.StartCoroutine(b.Realtime(0.5f));
    // 20 frames are 0.67 s of real time, past both 0.5 s waits, yet game time stays at 0.
    Frames(20);
    EXPECT_TRUE(a.log.empty());
    EXPECT_NEAR(b.resumedAt, 0.5, 1e-3);
    Time::SetTimeScale(1.0f);
}

TEST_F(RoutineTest, RunsToTheFirstWaitAtOnceThenResumesInLaterPhases) {
    Host& h = GameObject::Create("h")->AddComponent<Host>();
    h.StartCoroutine(h.Steps());
    EXPECT_EQ(h.log, std::vector<std::string>{"a"});
    Frames(1);
    EXPECT_EQ(h.log, (std::vector<std::string>{"a", "b@1", "eof@1"}));
}

TEST_F(RoutineTest, AwaitingARoutineWaitsForItToFinish) {
    Host& h = GameObject::Create("h")->AddComponent<Host>();
    h.StartCoroutine(h.Parent());
    // Two frames are 0.067 s, still short of the child's 0.1 s wait.
    Frames(2);
    EXPECT_TRUE(h.log.empty());
    int frames = 0;
    // Stops at the first frame that logs anything, so finding both entries afterwards proves they
    // came in one frame. The limit of 10 keeps a stuck routine from hanging the test.
    while (h.log.empty() && frames++ < 10)
        Frames(1);
    EXPECT_EQ(h.log, (std::vector<std::string>{"child", "parent"}))
        << "the parent goes on in the child's last frame";
}

TEST_F(RoutineTest, RoutinesStopWithTheirOwnerButNotWhenOnlyTheComponentIsDisabled) {
    Host& a = GameObject::Create("a")->AddComponent<Host>();
    Host& b = GameObject::Create("b")->AddComponent<Host>();
    Host& c = GameObject::Create("c")->AddComponent<Host>();
    a.StartCoroutine(a.WaitThenMark(0.1f));
    b.StartCoroutine(b.WaitThenMark(0.1f));
    c.StartCoroutine(c.WaitThenMark(0.1f));
    GameObject* bObject = &b.gameObject();
    Object::Destroy(&a.gameObject());
    bObject->SetActive(false);
    c.SetEnabled(false);
    Frames(10);
    EXPECT_TRUE(b.log.empty());
    EXPECT_EQ(c.log, std::vector<std::string>{"done"});
    // Ten more frames while active tell a stopped routine from one that was merely paused.
    bObject->SetActive(true);
    Frames(10);
    EXPECT_TRUE(b.log.empty()) << "deactivation stopped it for good";
}

TEST_F(RoutineTest, StopCoroutineAndInvoke) {
    Host& h = GameObject::Create("h")->AddComponent<Host>();
    const RoutineId id = h.StartCoroutine(h.WaitThenMark(0.1f));
    int calls = 0;
    h.Invoke([&] { ++calls; }, 0.2f);
    h.StopCoroutine(id);
    // 0.167 s: past the stopped routine's 0.1 s but short of the Invoke's 0.2 s, which
    // StopCoroutine must leave pending. Two more frames reach 0.233 s.
    Frames(5);
    EXPECT_TRUE(h.log.empty());
    EXPECT_EQ(calls, 0);
    Frames(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, StartCoroutineOnAnInactiveObjectDoesNotRun) {
    GameObject* go = GameObject::Create("h");
    Host& h = go->AddComponent<Host>();
    go->SetActive(false);
    // An id of 0 means that no coroutine was started.
    EXPECT_EQ(h.StartCoroutine(h.WaitThenMark(0.0f)), 0u);
}
