/*
 * Plays the Panel, Unit and Team controllers one frame at a time and checks the state reached, the
 * values left on the object and the frame on which events fire. A test gives one object an
 * Animator and an EventSink, attaches its handlers, sets triggers or bools and then ticks. The
 * tick after a trigger acts on it, so the order set, tick, check matters.
 */
#include "AnimFixture.h"

#include "platform/kernel/Fadeable.h"
#include "platform/kernel/Transform.h"

using namespace platform;
using Journal = std::vector<std::string>;

namespace {

class Group : public ComponentT<Group>, public Fadeable {
public:
    float alpha() const override { return mAlpha; }
    void SetAlpha(float a) override { mAlpha = a; }
    float mAlpha = 1.0f;
};

TEST_F(AnimTest, PanelScalesInOnShowAndFinishesItsHideWithAnEvent) {
    GameObject* panel = GameObject::Create("panel");
    Group& group = panel->AddComponent<Group>();
    Animator& a = panel->AddComponent<Animator>(AnimatorController::Load("Panel"));
    EventSink& sink = panel->AddComponent<EventSink>();
    int hidden = 0;
    // The handler deactivates the animator's own object while its event is being delivered, so the
    // checks after Hide also cover a hide cut short by its own event.
    a.AddEventHandler("OnHideFinish", sink, [&] {
        ++hidden;
        panel->SetActive(false);
    });
    Frames(1);
    a.SetTrigger("Show");
    Frames(1);
    EXPECT_TRUE(a.IsInState("Showing"));
    // The tick that takes the trigger also advances the new state by 1/30 s. That is 0.1333 of
    // 0.25 s, or 0.2222 of the stretch ending at 60%, so x is 0.8 + 0.25 * 0.2222 = 0.8556.
    EXPECT_NEAR(panel->transform().localScale().x, 0.8f + 0.25f * (1.0f / 30.0f / 0.25f / 0.6f), 1e-3f);
    Frames(8);  // 0.2667 s: past the 0.25 s of Showing
    EXPECT_TRUE(a.IsInState("Shown"));
    EXPECT_EQ(panel->transform().localScale().x, 1.0f);
    EXPECT_EQ(group.alpha(), 1.0f);
    a.SetTrigger("Show");  // shown already: consumed, no second pop
    Frames(1);
    EXPECT_TRUE(a.IsInState("Shown"));

    a.SetTrigger("Hide");
    Frames(6);  // 0.2 s
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(group.alpha(), 0.0f);
    // Reactivating must neither restart the controller nor fire the event again: the state is
    // still Hidden, and ten more frames leave the count at 1.
    panel->SetActive(true);
    EXPECT_TRUE(a.IsInState("Hidden"));
    Frames(10);
    EXPECT_EQ(hidden, 1);
}

TEST_F(AnimTest, UnitWalksAfterItsReadyAnimationStrikesEverySecondAndStaysDead) {
    GameObject* unit = GameObject::Create("unit");
    Animator& a = unit->AddComponent<Animator>(AnimatorController::Load("Unit"));
    EventSink& sink = unit->AddComponent<EventSink>();
    Journal j;
    sink.Listen(a, j, {"AddAttackEffect"});
    a.AddEventHandler("PlayAnimatorWalk", sink, [&] {
        j.push_back("walk@" + std::to_string(Time::frameCount()));
        a.SetTrigger("walk");
    });
    Frames(1);
    a.SetTrigger("ready");
    Frames(1);
    Frames(15);  // 0.5 s of ready
    EXPECT_TRUE(a.IsInState("Base Layer.walk"));
    a.SetTrigger("walk");  // walking already: consumed, so it cannot pull the unit back later
    Frames(1);
    EXPECT_FALSE(a.IsTriggerSet("walk"));
    a.SetTrigger("attack");
    Frames(1);
    EXPECT_TRUE(a.IsInState("attack"));
    a.SetTrigger("attack");  // attacking already: the swing goes on
    Frames(60);
    // Frame 2 enters ready, so frame 16 is its fifteenth. Attack is entered on frame 19 and
    // strikes on its fifteenth frame, 33, then 30 frames later on 63. The run ends at frame 79,
    // before a third strike.
    EXPECT_EQ(j, (Journal{"walk@16", "AddAttackEffect@33", "AddAttackEffect@63"}));
    a.SetBool("die22", true);
    Frames(1);
    EXPECT_TRUE(a.IsInState("die22"));
    a.SetTrigger("walk");
    a.SetBool("cheer2", true);
    Frames(10);
    EXPECT_TRUE(a.IsInState("die22"));
}

TEST_F(AnimTest, TeamShowUpRunsItsEventsAndSettlesInIdle) {
    GameObject* team = GameObject::Create("team");
    Animator& a = team->AddComponent<Animator>(AnimatorController::Load("Team"));
    EventSink& sink = team->AddComponent<EventSink>();
    Journal j;
    sink.Listen(a, j, {"RobotTeamShowUpAnimStart", "RobotTeamShowUp"});
    a.SetTrigger("ShowUp");
    Frames(1);
    EXPECT_EQ(j, (Journal{"RobotTeamShowUpAnimStart@1"}));
    Frames(15);
    EXPECT_EQ(j, (Journal{"RobotTeamShowUpAnimStart@1", "RobotTeamShowUp@10"}));
    EXPECT_TRUE(a.IsInState("Idle"));
}

}  // namespace
