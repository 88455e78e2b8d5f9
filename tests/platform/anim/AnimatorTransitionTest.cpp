/*
 * Checks how an animator picks transitions and keeps time: conditions on each parameter type,
 * trigger consumption, exit times, "any" and "exit" transitions, disabling, deactivation and
 * speed. Most tests spawn an animator on one shared state machine, change a parameter, step 1/30 s
 * frames and compare the state or normalized time reached. Several first let the animator sit with
 * nothing to do, because a change made then has to take effect just as it would on a fresh
 * animator. An animator's first step can take a transition but plays no time, which the frame
 * counts allow for.
 */
#include "AnimFixture.h"

#include <functional>

using namespace platform;

namespace {

// The defaults (n = 1, f = 0.5, flag false) leave Idle with nothing to take, so each test starts
// from rest. Order matters as well: when several transitions out of a state match, the earlier one
// is taken.
const char* kMachine = R"({
  "parameters": [
    { "name": "go", "type": "trigger" }, { "name": "b", "type": "trigger" }, { "name": "hit", "type": "trigger" },
    { "name": "flag", "type": "bool" }, { "name": "n", "type": "int", "default": 1 },
    { "name": "f", "type": "float", "default": 0.5 }
  ],
  "default": "Idle",
  "states": [
    { "name": "Idle", "loop": true }, { "name": "A", "length": 1.0 }, { "name": "B", "length": 0.5, "loop": true },
    { "name": "C" }, { "name": "D" }, { "name": "E" }, { "name": "F" }, { "name": "Hit", "length": 0.2 }
  ],
  "transitions": [
    { "from": "any", "to": "Hit", "conditions": [ { "parameter": "hit" } ] },
    { "from": "Hit", "to": "exit", "exitTime": 1.0 },
    { "from": "Idle", "to": "A", "conditions": [ { "parameter": "go" } ] },
    { "from": "Idle", "to": "B", "conditions": [ { "parameter": "flag", "value": true } ] },
    { "from": "Idle", "to": "C", "conditions": [ { "parameter": "n", "mode": "greater", "value": 2 } ] },
    { "from": "Idle", "to": "D", "conditions": [ { "parameter": "n", "mode": "less", "value": 0 } ] },
    { "from": "Idle", "to": "E", "conditions": [ { "parameter": "n", "mode": "equals", "value": 2 },
                                              { "parameter": "f", "mode": "greater", "value": 0.9 } ] },
    { "from": "Idle", "to": "F", "conditions": [ { "parameter": "flag", "mode": "notEqual", "value": true },
                                              { "parameter": "f", "mode": "less", "value": 0.1 } ] },
    { "from": "A", "to": "B", "conditions": [ { "parameter": "b" } ] },
    { "from": "A", "to": "C", "exitTime": 0.75 },
    { "from": "B", "to": "D", "exitTime": 1.5, "conditions": [ { "parameter": "flag", "value": false } ] }
  ]
})";

// A parameter change and the state expected one frame later.
struct ConditionCase {
    const char* name;
    std::function<void(Animator&)> set;
    const char* expected;
};

class AnimatorConditions : public AnimTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditions, ParameterChangesPickTheMatchingTransition) {
    // Also after a long idle spell, in which the animator found nothing to take frame after frame.
    for (int idle : {0, 40}) {
        // Each pass gets its own animator, so nothing set in the first can leak into the second.
        Animator& a = Spawn(Controller(kMachine));
        // The default state is in place before any frame has run.
        EXPECT_TRUE(a.IsInState("Idle"));
        Frames(idle);
        GetParam().set(a);
        Frames(1);
        EXPECT_EQ(a.currentStateName(), GetParam().expected) << "after " << idle << " idle frames";
        Object::DestroyImmediate(&a.gameObject());
    }
}

// Each case differs from the defaults just enough to satisfy one transition, or none. int_at_bound
// sets n to 2: "greater than 2" fails, and the equals transition to E also needs f above 0.9 while
// f is 0.5. For F the flag condition already holds by default, so lowering f alone is enough.
// Setters with the wrong type or an unknown name leave the animator in Idle.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorConditions,
    ::testing::Values(
        ConditionCase{"trigger", [](Animator& a) { a.SetTrigger("go"); }, "A"},
        ConditionCase{"bool", [](Animator& a) { a.SetBool("flag", true); }, "B"},
        ConditionCase{"int_greater", [](Animator& a) { a.SetInteger("n", 3); }, "C"},
        ConditionCase{"int_at_bound", [](Animator& a) { a.SetInteger("n", 2); }, "Idle"},
        ConditionCase{"int_less", [](Animator& a) { a.SetInteger("n", -1); }, "D"},
        ConditionCase{"int_equals_and_float",
                      [](Animator& a) {
                          a.SetInteger("n", 2);
                          a.SetFloat("f", 0.95f);
                      },
                      "E"},
        ConditionCase{"bool_not_equal_and_float", [](Animator& a) { a.SetFloat("f", 0.05f); }, "F"},
        ConditionCase{"wrong_type_is_ignored", [](Animator& a) { a.SetBool("n", true); }, "Idle"},
        ConditionCase{"unknown_name_is_ignored", [](Animator& a) { a.SetTrigger("nope"); }, "Idle"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimTest, TriggerStaysSetUntilATransitionConsumesIt) {
    Animator& a = Spawn(Controller(kMachine));
    a.SetTrigger("b");  // nothing leaves Idle on "b"
    Frames(10);
    EXPECT_TRUE(a.IsInState("Idle"));
    EXPECT_TRUE(a.IsTriggerSet("b"));
    a.SetTrigger("go");
    Frames(1);  // Idle -> A at the start of the step, A -> B once A has played
    EXPECT_TRUE(a.IsInState("B"));
    // Shows that both transitions ran in one step, passing through A and consuming both triggers.
    EXPECT_EQ(a.previousStateName(), "A");
    EXPECT_FALSE(a.IsTriggerSet("go"));
    EXPECT_FALSE(a.IsTriggerSet("b"));

    a.SetTrigger("hit");
    // Cleared before any step could see it, so the "any" transition does not fire. The three
    // frames also stay well short of B's own exit to D at 0.75 s.
    a.ResetTrigger("hit");
    Frames(3);
    EXPECT_TRUE(a.IsInState("B"));
}

TEST_F(AnimTest, AnyStateTransitionComesFirstAndExitLeadsToTheDefaultState) {
    Animator& a = Spawn(Controller(kMachine));
    a.SetBool("flag", true);
    Frames(2);
    EXPECT_TRUE(a.IsInState("B"));
    a.SetTrigger("hit");
    Frames(1);
    EXPECT_TRUE(a.IsInState("Hit"));
    a.SetTrigger("hit");  // already there: consumed without a restart
    Frames(1);
    EXPECT_FALSE(a.IsTriggerSet("hit"));
    // Two frames of 1/30 s in a 0.2 s state give 0.333; a restart on the second trigger would have
    // given half that.
    EXPECT_NEAR(a.normalizedTime(), 2.0f / 30.0f / 0.2f, 1e-4f);
    // Without this, Idle would move straight on to B once Hit exits.
    a.SetBool("flag", false);
    Frames(5);  // Hit is 0.2 s long; exit goes back to Idle
    EXPECT_TRUE(a.IsInState("Idle"));
}

TEST_F(AnimTest, ExitTimeWaitsForTheNormalizedTimeAndCarriesTheRestOver) {
    Animator& a = Spawn(Controller(kMachine));
    a.SetTrigger("go");
    Frames(1);  // enters A at time 0 (the first step plays no time)
    Frames(22);
    EXPECT_TRUE(a.IsInState("A"));
    EXPECT_NEAR(a.normalizedTime(), 22.0f / 30.0f, 1e-4f);
    Frames(1);  // crosses 0.75 at 22.5 frames
    EXPECT_TRUE(a.IsInState("C"));
    // A is 1 s long, so its exit at 0.75 falls halfway through the 23rd frame. The unused 1/60 s
    // is played in C, which declares no length and is counted here as 1 s.
    EXPECT_NEAR(a.normalizedTime(), (1.0f / 60.0f) / 1.0f, 1e-4f);
    // The state left behind is frozen at its exit time, not at the end of the frame.
    EXPECT_NEAR(a.previousNormalizedTime(), 0.75f, 1e-6f);
}

TEST_F(AnimTest, AJumpOrAWrittenValueEndsAnIdleSpell) {
    // Idle has no exit time: once it found nothing to take it waits for a change, which each of these is.
    struct Case {
        // Printed on failure to tell the cases apart.
        const char* what;
        std::function<void(Animator&)> change;
        const char* after;  // state 24 frames later
    };
    // Play("A") and the trigger both put the animator in A, where 24 frames make 0.8 s and pass
    // the exit at 0.75 to C. In the rebind case B's exit time of 1.5 passes also goes by, but flag
    // is true and holds it in B.
    const Case cases[] = {
        {"a jump into a state with an exit time", [](Animator& a) { a.Play("A"); }, "C"},
        {"a trigger set twice counts once", [](Animator& a) { a.SetTrigger("go"), a.SetTrigger("go"); }, "C"},
        {"a value written as it already is changes nothing", [](Animator& a) { a.SetInteger("n", 1); },
         "Idle"},
        {"a rebind restarts the default state", [](Animator& a) { a.Rebind(), a.SetBool("flag", true); },
         "B"},
    };
    for (const Case& c : cases) {
        Animator& a = Spawn(Controller(kMachine));
        // Lets the animator settle into waiting before the change arrives.
        Frames(10);
        c.change(a);
        Frames(24);  // A exits to C at 0.75
        EXPECT_EQ(a.currentStateName(), c.after) << c.what;
        Object::DestroyImmediate(&a.gameObject());
    }
}

TEST_F(AnimTest, ExitTimeWithAConditionWaitsForBoth) {
    Animator& a = Spawn(Controller(kMachine));
    a.SetBool("flag", true);
    Frames(1);
    EXPECT_TRUE(a.IsInState("B"));
    Frames(30);  // 2 passes of B; exit at 1.5 is past but flag is still true
    EXPECT_TRUE(a.IsInState("B"));
    a.SetBool("flag", false);
    // Once flag is false the exit is taken on the next frame, without waiting for another 1.5
    // passes.
    Frames(1);
    EXPECT_TRUE(a.IsInState("D"));
}

TEST_F(AnimTest, DisabledAnimatorFreezesAndResumesWhereItWas) {
    Animator& a = Spawn(Controller(kMachine));
    a.SetTrigger("go");
    Frames(10);
    const float t = a.normalizedTime();
    a.SetEnabled(false);
    // Parameters can still be written while disabled; the trigger is kept and acted on at the
    // first step after enabling.
    a.SetTrigger("b");
    // Enough to carry a running A past its exit to C, so staying in A proves that time stood
    // still.
    Frames(40);
    EXPECT_TRUE(a.IsInState("A"));
    // Exact equality is intended, since no time at all may be added.
    EXPECT_EQ(a.normalizedTime(), t);
    EXPECT_TRUE(a.IsTriggerSet("b"));
    a.SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(a.IsInState("B"));
}

TEST_F(AnimTest, DeactivatedObjectComesBackInItsDefaultState) {
    Animator& a = Spawn(Controller(kMachine));
    a.SetTrigger("go");
    // Both "go" and n > 2 now match in Idle; A is reached because its transition is declared
    // before the one to C.
    a.SetInteger("n", 7);
    Frames(3);
    EXPECT_TRUE(a.IsInState("A"));
    a.gameObject().SetActive(false);
    a.gameObject().SetActive(true);
    EXPECT_TRUE(a.IsInState("Idle"));
    // Deactivation resets parameters along with the state. Had n stayed at 7, the next step would
    // have left Idle for C.
    EXPECT_EQ(a.GetInteger("n"), 1);
}

TEST_F(AnimTest, SpeedScalesTimeAndAFloatParameterMultipliesAState) {
    auto c = Controller(R"({
      "parameters": [ { "name": "mult", "type": "float", "default": 1 } ],
      "states": [ { "name": "Run", "length": 2.0, "loop": true, "speedParameter": "mult" } ]
    })");
    // All four share one controller, yet each has its own parameters and speed: lowering mult on
    // one does not slow the others.
    Animator& normal = Spawn(c, "normal");
    Animator& fast = Spawn(c, "fast");
    Animator& slowed = Spawn(c, "slowed");
    Animator& unscaled = Spawn(c, "unscaled");
    fast.SetSpeed(2.0f);
    slowed.SetFloat("mult", 0.5f);
    unscaled.SetUnscaledTime(true);
    Frames(1);
    Time::SetTimeScale(0.5f);
    Frames(30);
    // 30 frames at half time scale are 0.5 s, a quarter of the 2 s state. Speed 2 doubles that,
    // mult 0.5 halves it, and the unscaled animator plays the full 1 s, half a pass.
    EXPECT_NEAR(normal.normalizedTime(), 0.25f, 1e-4f);
    EXPECT_NEAR(fast.normalizedTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(slowed.normalizedTime(), 0.125f, 1e-4f);
    EXPECT_NEAR(unscaled.normalizedTime(), 0.5f, 1e-4f);
    fast.SetSpeed(-1.0f);
    // A negative speed is clamped to 0, so playback cannot run backwards.
    EXPECT_EQ(fast.speed(), 0.0f);
}

TEST_F(AnimTest, ChangesAfterAQuietStretchCountFromTheirMoment) {
    // A state with nothing due for a while is played by the system alone; whatever changes then must
    // continue from the time reached, not from where the animator last looked.
    auto c = Controller(R"({
      "parameters": [ { "name": "mult", "type": "float", "default": 1 }, { "name": "go", "type": "trigger" } ],
      "states": [ { "name": "Run", "length": 2.0, "loop": true, "speedParameter": "mult" },
                  { "name": "Walk", "length": 1.0, "loop": true } ],
      "transitions": [ { "from": "Run", "to": "Walk", "conditions": [ { "parameter": "go" } ], "blend": 1.0 } ]
    })");
    struct Case {
        const char* what;
        std::function<void(Animator&)> change;
        float expected;  // normalized time 15 frames (0.5 s) later
    };
    // All cases start at 0.25, and 0.5 s at normal speed adds another 0.25. Double speed adds 0.5,
    // giving 0.75; the jump restarts at 0.1 and ends at 0.35; a zero speed parameter or disabling
    // adds nothing. On the unscaled clock the full 0.5 s counts, where the halved one would end at
    // 0.375.
    const Case cases[] = {
        {"nothing", [](Animator&) {}, 0.5f},
        {"double speed", [](Animator& a) { a.SetSpeed(2.0f); }, 0.75f},
        {"a speed parameter of 0", [](Animator& a) { a.SetFloat("mult", 0.0f); }, 0.25f},
        {"a jump", [](Animator& a) { a.Play("Run", 0.1f); }, 0.35f},
        {"a disabled spell", [](Animator& a) { a.SetEnabled(false); }, 0.25f},
        {"the unscaled clock at half time",
         [](Animator& a) {
             Time::SetTimeScale(0.5f);
             a.SetUnscaledTime(true);
         },
         0.5f},
    };
    for (const Case& k : cases) {
        // The last case leaves the time scale at half, so it is set again before each spawn.
        Time::SetTimeScale(1.0f);
        Animator& a = Spawn(c);
        Frames(1);   // the first step plays no time
        Frames(15);  // 0.5 s of a 2 s pass
        // Reading the time in the middle of a quiet stretch must already include the frames played
        // so far.
        EXPECT_NEAR(a.normalizedTime(), 0.25f, 1e-4f) << k.what;
        k.change(a);
        Frames(15);
        EXPECT_NEAR(a.normalizedTime(), k.expected, 1e-4f) << k.what;
        Object::DestroyImmediate(&a.gameObject());
    }
    // The blend of a transition goes on while nothing else happens.
    Time::SetTimeScale(1.0f);
    Animator& a = Spawn(c);
    Frames(16);
    a.SetTrigger("go");
    Frames(1);
    EXPECT_TRUE(a.IsInState("Walk"));
    // Run stops at the 0.25 it had reached; the time of the transition's own frame goes to Walk.
    EXPECT_NEAR(a.previousNormalizedTime(), 0.25f, 1e-4f);
    Frames(14);
    // That frame and these 14 make 0.5 s, half of both the 1 s blend and the 1 s Walk state.
    EXPECT_NEAR(a.blendProgress(), 0.5f, 1e-4f);
    EXPECT_NEAR(a.normalizedTime(), 0.5f, 1e-4f);
    // Coming back after a deactivation starts the default state afresh.
    a.gameObject().SetActive(false);
    a.gameObject().SetActive(true);
    EXPECT_TRUE(a.IsInState("Run"));
    EXPECT_EQ(a.normalizedTime(), 0.0f);
}

}  // namespace
