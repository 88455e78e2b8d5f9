/*
 * Checks when animation events reach their handlers: in time order, once per crossing, on the
 * frame that crosses them, and not after a handler has stopped, redirected or destroyed its
 * animator. Most tests build an object with an animator and a sink that journals events as
 * "event@frame", then advance the engine and compare the journal. Frame numbers count from the
 * engine reset before each test, and an animator's first step plays no time, so the tests usually
 * spend one frame before measuring.
 */
#include "AnimFixture.h"

#include "platform/kernel/Object.h"

using namespace platform;
using Journal = std::vector<std::string>;

namespace {

// Loop declares its events out of time order on purpose (1.0, 0.25, 0.5), while the tests expect
// them sorted. Once has events at both ends, 0.0 and 1.0, to cover entry and finish.
const char* kEvents = R"({
  "parameters": [ { "name": "once", "type": "trigger" } ],
  "states": [
    { "name": "Loop", "length": 1.0, "loop": true,
      "events": [ { "time": 1.0, "handler": "c" }, { "time": 0.25, "handler": "a" }, { "time": 0.5, "handler": "b" } ] },
    { "name": "Once", "length": 0.5,
      "events": [ { "time": 0.0, "handler": "start" }, { "time": 1.0, "handler": "end" } ] },
    { "name": "Other", "loop": true }
  ],
  "transitions": [ { "from": "Loop", "to": "Once", "conditions": [ { "parameter": "once" } ] } ]
})";

// Non-owning pointers; they dangle once the object is destroyed.
struct Rig {
    Animator* animator;
    EventSink* sink;
};

// The handlers keep a reference to the journal, so it must outlive every frame in which events can
// fire.
Rig Build(std::shared_ptr<const AnimatorController> c, Journal& j) {
    GameObject* go = GameObject::Create("unit");
    Animator& a = go->AddComponent<Animator>(std::move(c));
    EventSink& s = go->AddComponent<EventSink>();
    s.Listen(a, j, {"a", "b", "c", "start", "end"});
    return {&a, &s};
}

TEST_F(AnimTest, LoopingStateFiresItsEventsEveryPassInOrder) {
    Journal j;
    Build(Controller(kEvents), j);
    Frames(1);  // the first step plays no time
    Frames(38, 0.05f);
    // Frame 1 plays nothing, so frame k has played (k - 1) * 0.05 s: 0.25 s falls on frame 6 and
    // 1.25 s on frame 26. The 38 frames end at 1.9 s, short of the second "c" at 2.0.
    EXPECT_EQ(j, (Journal{"a@6", "b@11", "c@21", "a@26", "b@31"}));
}

TEST_F(AnimTest, OneBigStepFiresEveryCrossedEventOnceInOrder) {
    Journal j;
    Build(Controller(kEvents), j);
    Frames(1);
    Engine::Tick(2.6f);
    // 2.6 s of a 1 s loop makes two full passes of three events, plus "a" at 2.25 and "b" at 2.5,
    // all within frame 2.
    EXPECT_EQ(j, (Journal{"a@2", "b@2", "c@2", "a@2", "b@2", "c@2", "a@2", "b@2"}));
}

TEST_F(AnimTest, NonLoopingStateFiresItsStartOnEntryAndItsEndOnceWhenItEnds) {
    Journal j;
    Rig r = Build(Controller(kEvents), j);
    Frames(1);
    r.animator->SetTrigger("once");
    Frames(1);
    EXPECT_EQ(j, (Journal{"start@2"}));
    Frames(13);  // 0.4667 s of 0.5
    EXPECT_EQ(j.size(), 1u);
    Frames(1);
    Frames(30);
    EXPECT_EQ(j, (Journal{"start@2", "end@16"}));
    // Time goes on counting past the end of a state that does not loop, yet "end" does not fire
    // again.
    EXPECT_GT(r.animator->normalizedTime(), 1.0f);
}

TEST_F(AnimTest, AnExitTakenJustShortOfItsTimeStillFiresTheEndEventThere) {
    // 0.0333333 s frames over a 0.2 s state end a hair below 1.0, close enough for the exit to count.
    const char* c = R"({
      "parameters": [ { "name": "hide", "type": "trigger" } ],
      "states": [ { "name": "Idle", "loop": true },
                  { "name": "Hiding", "length": 0.2, "events": [ { "time": 1.0, "handler": "end" } ] } ],
      "transitions": [ { "from": "Idle", "to": "Hiding", "conditions": [ { "parameter": "hide" } ] },
                       { "from": "Hiding", "to": "exit", "exitTime": 1.0 } ]
    })";
    Journal j;
    Rig r = Build(Controller(c), j);
    Frames(1);
    r.animator->SetTrigger("hide");
    // Six frames reach 0.1999998 s of 0.2, where the exit is taken; the other six run in Idle and
    // would reveal a second "end".
    Frames(12, 0.0333333f);
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(j[0].rfind("end@", 0), 0u);
    EXPECT_EQ(r.animator->currentStateName(), "Idle");
}

TEST_F(AnimTest, HandlersOfDestroyedComponentsAreSkippedAndUnhandledEventsIgnored) {
    Journal j;
    GameObject* go = GameObject::Create("unit");
    Animator& a = go->AddComponent<Animator>(Controller(kEvents));
    EventSink& first = go->AddComponent<EventSink>();
    EventSink& second = GameObject::Create("other")->AddComponent<EventSink>();
    a.AddEventHandler("a", first, [&] { j.push_back("first"); });
    a.AddEventHandler("a", second, [&] { j.push_back("second"); });
    // Destroys only the component, not its object, so the animator lives on and must skip this
    // handler while still calling the second one.
    Object::DestroyImmediate(&first);
    Frames(1);
    Frames(8);  // past 0.25; "b" has no handler at all
    EXPECT_EQ(j, (Journal{"second"}));
    a.RemoveEventHandlers(second);
    // 38 frames played in all make 1.267 s, past the next "a" at 1.25, so the removed handler had
    // a chance to fire.
    Frames(30);
    EXPECT_EQ(j, (Journal{"second"}));
}

TEST_F(AnimTest, HandlerThatRedirectsOrDestroysTheAnimatorEndsTheStep) {
    Journal j;
    Rig r = Build(Controller(kEvents), j);
    GameObject* other = GameObject::Create("second");
    Animator& doomed = other->AddComponent<Animator>(Controller(kEvents));
    EventSink& sink = other->AddComponent<EventSink>();
    r.animator->AddEventHandler("a", *r.sink, [&] { r.animator->Play("Other"); });
    doomed.AddEventHandler("a", sink, [&] { Object::DestroyImmediate(other); });
    doomed.AddEventHandler("b", sink, [&] { j.push_back("doomed-b"); });
    // The only owner of the controller being played swaps it for another mid-step.
    GameObject* third = GameObject::Create("third");
    Animator& swapped = third->AddComponent<Animator>(Controller(kEvents));
    EventSink& third_sink = third->AddComponent<EventSink>();
    swapped.AddEventHandler("a", third_sink, [&] { swapped.SetController(Controller(kEvents)); });
    swapped.AddEventHandler("b", third_sink, [&] { j.push_back("swapped-b"); });
    Frames(1);
    // Long enough to cross "b" three times in each animator had the handlers of "a" not ended the
    // step at 0.25.
    Engine::Tick(3.0f);
    EXPECT_TRUE(r.animator->IsInState("Other"));
    EXPECT_EQ(j, (Journal{"a@2"}));
    EXPECT_TRUE(swapped.IsInState("Loop"));
    EXPECT_NEAR(swapped.normalizedTime(), 0.0f, 1e-6f) << "the new controller starts afresh";
    // Steps the engine on after one animator was destroyed in the middle of its own step; no check
    // follows.
    Frames(5);
}

TEST_F(AnimTest, HandlerThatDisablesTheAnimatorLosesNoLaterEvent) {
    Journal j;
    Rig r = Build(Controller(kEvents), j);
    r.animator->AddEventHandler("a", *r.sink, [&] { r.animator->SetEnabled(false); });
    Frames(1);
    Engine::Tick(0.6f);  // crosses a (which disables) and b
    EXPECT_EQ(j, (Journal{"a@2"}));
    // The step stops at the event that disabled the animator, and the remaining 0.35 s is dropped.
    // After enabling, 0.25 + 0.3 = 0.55 crosses "b" at 0.5.
    EXPECT_NEAR(r.animator->normalizedTime(), 0.25f, 1e-6f);
    r.animator->SetEnabled(true);
    Engine::Tick(0.3f);
    EXPECT_EQ(j, (Journal{"a@2", "b@3"}));
}

TEST_F(AnimTest, CloneCarriesNoHandlersAndStartsFromTheDefaultState) {
    Journal j;
    Rig r = Build(Controller(kEvents), j);
    r.animator->SetTrigger("once");
    Frames(3);
    GameObject* copy = GameObject::Instantiate(r.animator->gameObject());
    Animator* cloned = copy->GetComponent<Animator>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_TRUE(cloned->IsInState("Loop"));
    j.clear();
    // Even with a first step that plays no time, ten frames give the clone 0.3 s.
    Frames(10);  // the clone passes 0.25 of its loop: nothing of it reaches the sink
    EXPECT_GT(cloned->normalizedTime(), 0.25f);
    EXPECT_TRUE(j.empty());
    Frames(3);  // while the original keeps its handlers
    // The original entered Once on frame 1 without playing time, so its 0.5 s, or 15 frames, end
    // on frame 16.
    EXPECT_EQ(j, (Journal{"end@16"}));
}

}  // namespace
