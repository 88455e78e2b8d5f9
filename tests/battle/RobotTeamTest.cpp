/*
 * Follows a team of units from creation to its last death. The BattleTest cases spawn teams by id
 * and check that copies own their parts, that destroyed units leave the list, and that triggers,
 * cheering and dimming reach the units. The FlowTest cases build small teams with MakeTeam and
 * compare the journal of unit calls, read through CallsOf, with the exact order that starting a
 * battle and updating a team should give. Frames() often stands between an action and its check,
 * because animator states, deferred destruction and the all-dead flag change when a frame runs.
 */
#include "BattleFixture.h"
#include "FlowFixture.h"

#include "battle/UnitLook.h"
#include "platform/kernel/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

using namespace Vantor;
using platform::GameObject;
using platform::Ref;

namespace {

// Compares addresses with the direct parent, so a unit nested one level deeper does not count as
// the team's child.
bool IsChildOf(const RobotBase& unit, const RobotTeam& team) {
    return unit.gameObject().ParentObject() == &team.gameObject();
}

// Copies each unit's material list in Units() order, so a snapshot taken before dimming can be
// compared with the state after restoring.
std::vector<std::vector<UnitMaterial>> MaterialsOf(const RobotTeam& team) {
    std::vector<std::vector<UnitMaterial>> out;
    for (RobotBase* u : team.Units())
        out.push_back(u->mRenderer->materials());
    return out;
}

}  // namespace

TEST_F(BattleTest, EachCopyCollectsItsOwnUnitsAndParts) {
    RobotTeam* a = SpawnTeam(101);
    RobotTeam* b = SpawnTeam(101);
    ASSERT_TRUE(a && b);
    // The template itself never awakes, so it holds no unit references to hand on.
    EXPECT_TRUE(platform::Resources::Load("Team/101")->GetComponent<RobotTeam>()->mRobotList.empty());

    // A copy of a team that has awoken must not keep its source's references either.
    GameObject* c_object = GameObject::Instantiate(a->gameObject());
    RobotTeam* c = c_object->GetComponent<RobotTeam>();
    Frames(1);

    // The references are compared by address with the objects inside the same copy, so one that
    // still points into the template or the source team fails here even though its values would
    // look right.
    for (RobotTeam* team : {a, b, c}) {
        ASSERT_EQ(team->mRobotList.size(), 5u);
        for (RobotBase* unit : team->Units()) {
            EXPECT_TRUE(IsChildOf(*unit, *team));
            EXPECT_EQ(unit->mRobotTeam.get(), team);
            EXPECT_EQ(&unit->mRigidbody->gameObject(), &unit->gameObject());
            EXPECT_EQ(&unit->mMeshAnimator->gameObject(), &unit->gameObject());
            EXPECT_EQ(unit->mPerfectTail->ParentObject(), &unit->gameObject());
        }
        EXPECT_EQ(team->mAnimator.get(), team->gameObject().GetComponent<platform::Animator>());
        EXPECT_EQ(team->mCollider->gameObject().ParentObject(), &team->gameObject());
        EXPECT_EQ(team->mRigidbody->gameObject().ParentObject(), &team->gameObject());
    }
    EXPECT_NE(a->mRobotList[0], c->mRobotList[0]);
    EXPECT_NE(a->mRobotList[0], b->mRobotList[0]);

    // Changing one copy's unit leaves the others alone.
    c->mRobotList[0]->mHP = 1;
    // Units of team 101 carry 125 health, so the 1 written to the copy must not show up in its
    // source.
    EXPECT_FLOAT_EQ(a->mRobotList[0]->mHP, 125);
}

TEST_F(BattleTest, DestroyedUnitsLeaveTheirTeamsList) {
    RobotTeam* team = SpawnTeam(501);
    ASSERT_NE(team, nullptr);
    ASSERT_EQ(team->mRobotList.size(), 4u);
    // Held as Ref because a Ref reads false once its object is destroyed; a raw pointer could not
    // be tested after the frame.
    Ref<RobotBase> first = team->mRobotList[0];
    Ref<RobotBase> last = team->mRobotList[3];

    platform::Object::Destroy(&first->gameObject());
    EXPECT_EQ(team->mRobotList.size(), 4u) << "destruction waits for the end of the frame";
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(team->mRobotList.size(), 3u);

    // Takes effect inside the call: the list drops from 3 to 2 with no frame in between, unlike
    // the deferred Destroy above.
    platform::Object::DestroyImmediate(&last->gameObject());
    EXPECT_EQ(team->mRobotList.size(), 2u);
    EXPECT_EQ(std::count(team->mRobotList.begin(), team->mRobotList.end(), last), 0);
    EXPECT_EQ(team->LivingCount(), 2);

    team->mRobotList[0]->mIsDead = true;
    EXPECT_EQ(team->LivingCount(), 1) << "a dead unit still stands in the list but does not live";
    EXPECT_EQ(team->Units().size(), 2u);
}

TEST_F(BattleTest, ReleaseDestroysTheUnitsAndForgetsTheBattle) {
    RobotTeam* team = SpawnTeam(302);
    RobotTeam* other = SpawnTeam(102);
    ASSERT_TRUE(team && other);
    Ref<RobotBase> giant = team->mRobotList[0];
    // Sets up links such as a fight leaves behind: an enemy team, a target, a unit in the collider
    // and the win flag. Without them the checks after the release would pass on fields that had
    // been empty all along.
    team->mEnemyTeamList.emplace_back(other);
    giant->mAttackTarget = other->mRobotList[0];
    giant->mEnemyInCollider.push_back(other->mRobotList[1]);
    giant->mIsWin = true;

    team->ReleaseBattle();
    EXPECT_TRUE(team->mRobotList.empty());
    EXPECT_TRUE(team->mEnemyTeamList.empty());
    EXPECT_FALSE(team->mMoveTarget);
    // The unit outlives the call because its destruction waits for the end of the frame, which is
    // what lets its cleared fields be read here. After the next frame the same Ref is false.
    ASSERT_TRUE(giant);
    EXPECT_FALSE(giant->mAttackTarget);
    EXPECT_TRUE(giant->mEnemyInCollider.empty());
    EXPECT_FALSE(giant->mRobotTeam);
    EXPECT_FALSE(giant->mIsWin);
    Frames(1);
    EXPECT_FALSE(giant);
    EXPECT_TRUE(team->IsAlive()) << "the roster destroys the team object itself";
    // Releasing one side must not touch the other, so the opposing team keeps all five units.
    EXPECT_EQ(other->mRobotList.size(), 5u);
}

TEST_F(BattleTest, GridTriggersReachTheAnimators) {
    RobotTeam* team = SpawnTeam(401);
    ASSERT_NE(team, nullptr);
    Frames(2);
    std::vector<RobotBase*> units = team->Units();

    team->FireTrigger("Selected");
    // One call on the team has to reach every unit: each gets its held flag set and its animator
    // moved to "catch".
    team->SetHeld(true);
    Frames(2);
    EXPECT_TRUE(team->mAnimator->IsInState("Selected"));
    for (RobotBase* u : units) {
        EXPECT_TRUE(u->mDogZhuaqu);
        EXPECT_TRUE(u->mMeshAnimator->IsInState("catch"));
    }

    team->SetHeld(false);
    team->FireTrigger("Idle");
    // The team's animator and the units' animators are addressed by separate calls, and the
    // trigger names differ in case: "Idle" for the team, "idle" for the units.
    team->FireUnitTrigger("idle");
    Frames(2);
    EXPECT_TRUE(team->mAnimator->IsInState("Idle"));
    for (RobotBase* u : units) {
        EXPECT_FALSE(u->mDogZhuaqu);
        EXPECT_TRUE(u->mMeshAnimator->IsInState("idle"));
    }

    // The appearance shows hidden units and sends dangling ones back to idle.
    units[0]->gameObject().SetActive(false);
    // Unit 0 is hidden and unit 1 is left dangling, so the single "ShowUp" trigger has one unit of
    // each sort to put right.
    units[1]->SetHeld(true);
    Frames(2);
    ASSERT_TRUE(units[1]->mMeshAnimator->IsInState("catch"));
    team->FireTrigger("ShowUp");
    Frames(2);
    EXPECT_TRUE(team->mAnimator->IsInState("ShowUp"));
    EXPECT_TRUE(units[0]->gameObject().activeSelf());
    EXPECT_TRUE(units[1]->mMeshAnimator->IsInState("idle"));
    Frames(30);
    EXPECT_TRUE(team->mAnimator->IsInState("Idle")) << "the appearance ends in Idle";
}

TEST_F(BattleTest, CheerStopsTheLivingUnitsAndRaisesTheirArms) {
    RobotTeam* team = SpawnTeam(101);
    ASSERT_NE(team, nullptr);
    Frames(2);
    std::vector<RobotBase*> units = team->Units();
    for (RobotBase* u : units) {
        // Both values are set away from what cheering leaves behind (false and 1.0), so the loop
        // below can tell a unit that was reset from one that was passed over.
        u->mIsMoveBySelf = true;
        u->mMeshAnimator->SetSpeed(2.5f);
    }
    // Dead but still in the list, so Cheer() comes across it and must skip it: it keeps moving by
    // itself, keeps speed 2.5 and does not enter "cheer".
    units[4]->mIsDead = true;

    team->Cheer();
    Frames(2);
    for (RobotBase* u : units) {
        SCOPED_TRACE(u->gameObject().name());
        const bool living = u != units[4];
        EXPECT_EQ(u->mIsWin, living);
        EXPECT_EQ(u->mIsMoveBySelf, !living);
        EXPECT_EQ(u->mMeshAnimator->GetBool("cheer2"), living);
        EXPECT_FLOAT_EQ(u->mMeshAnimator->speed(), living ? 1.0f : 2.5f);
        EXPECT_EQ(u->mMeshAnimator->IsInState("cheer"), living);
    }
}

TEST_F(BattleTest, DimmingSetsAndClearsTheLook) {
    RobotTeam* team = SpawnTeam(203);
    // A second team from the same template shows that dimming changes one instance's materials and
    // not something the two share.
    RobotTeam* twin = SpawnTeam(203);
    ASSERT_TRUE(team && twin);
    const auto own = MaterialsOf(*team);
    // Id 203 is level 3, hence the 3 passed for the default materials.
    ASSERT_EQ(own[0], UnitLook::DefaultMaterials(UnitColorScheme::Player, 3));
    const UnitMaterial dim = UnitLook::DimMaterial();

    team->RestoreUnitMaterials();
    EXPECT_EQ(MaterialsOf(*team), own) << "restoring what was never dimmed changes nothing";

    team->DimUnits(dim);
    for (RobotBase* u : team->Units()) {
        EXPECT_TRUE(u->mRenderer->IsDimmed());
        // A unit has two material slots, and dimming fills both with the same dim material.
        EXPECT_EQ(u->mRenderer->materials(), std::vector<UnitMaterial>(2, dim));
        // While the renderer shows the dim look, mMaterial holds the unit's own list, which is
        // what a restore needs.
        EXPECT_EQ(u->mMaterial, own[0]);
    }
    EXPECT_FALSE(twin->Units()[0]->mRenderer->IsDimmed());

    // Dimming again (pick-up while the trade panel dims) must keep the unit's own materials.
    team->DimUnits(dim);
    // Had the second DimUnits stored the materials showing at that moment, the dim ones would come
    // back here instead of the unit's own.
    team->RestoreUnitMaterials();
    EXPECT_EQ(MaterialsOf(*team), own);
    for (RobotBase* u : team->Units())
        EXPECT_FALSE(u->mRenderer->IsDimmed());
}

TEST_F(BattleTest, UnitLookDefaultsFollowSideAndLevel) {
    struct Case {
        int level;
        const char* trim;
    };
    // The steps lie between 2 and 3 (bronze to silver), 3 and 4 (to gold) and 5 and 6 (to red);
    // level 7 stays red.
    for (Case c : {Case{1, "TrimBronze"}, Case{2, "TrimBronze"}, Case{3, "TrimSilver"}, Case{4, "TrimGold"},
                   Case{5, "TrimGold"}, Case{6, "TrimRed"}, Case{7, "TrimRed"}})
        EXPECT_EQ(UnitLook::TrimMaterial(c.level).mName, c.trim) << c.level;
    EXPECT_NE(UnitLook::BodyMaterial(UnitColorScheme::Player),
              UnitLook::BodyMaterial(UnitColorScheme::Enemy));
    EXPECT_TRUE(UnitLook::DimMaterial().mIsDim);
    EXPECT_FALSE(UnitLook::DeadMaterial().mIsDim);

    RobotTeam* team = SpawnTeam(106);
    ASSERT_NE(team, nullptr);
    for (RobotBase* u : team->Units()) {
        EXPECT_EQ(u->mRenderer->materials()[1].mName, "TrimRed");
        // Each level above the first multiplies the size by 1.08, so level 6 gives 1.08 to the
        // fifth power, about 1.4693.
        EXPECT_NEAR(u->mRenderer->LevelScale(), 1.4693f, 1e-3f);
    }
}

// ---------------------------------------------------------------------------------------------------------
// In battle

using Vantor::testing::FlowTest;
using Vantor::testing::Journal;
using Strings = std::vector<std::string>;

TEST_F(FlowTest, StartingATeamSeparatesItWhileItsFirstUnitStarts) {
    RobotTeam* team = MakeTeam("P", GameLayers::Player, 5);
    RobotTeam* enemy = MakeTeam("E", GameLayers::AI, 2, RobotUnitType::Officer, {0, 0, 8});
    team->mPowerUpRate = 1.35f;
    team->mArrowResult = ArrowResult::awesome;
    team->mForceFator = 2;
    Frames(1);

    team->StartBattle();
    // The journal pins the nesting: unit 0 starts while the block is still dynamic, and before
    // unit 1 starts the whole team has searched for targets and separated. Units 1 to 4 therefore
    // start in a team that is already split up.
    EXPECT_EQ(CallsOf("P"),
              (Strings{"P.0 start dynamic", "P.0 find+", "P.1 find+", "P.2 find+", "P.3 find+", "P.4 find+",
                       "P.0 separate", "P.1 separate", "P.2 separate", "P.3 separate", "P.4 separate",
                       "P.1 start", "P.2 start", "P.3 start", "P.4 start"}))
        << "every unit found its target in the first pass, so the closing pass asks nobody";
    EXPECT_TRUE(team->mIsInBattle);
    EXPECT_TRUE(team->mIsSeparated);
    EXPECT_TRUE(team->mRigidbody->isKinematic());
    EXPECT_FALSE(team->mCollider->enabled());
    ASSERT_EQ(team->mEnemyTeamList.size(), 1u);
    EXPECT_EQ(team->mEnemyTeamList[0].get(), enemy);
    EXPECT_EQ(team->mMoveID.size(), 20u);
    ASSERT_TRUE(team->mMoveTarget);
    // At the start the marker lies far ahead at z 100; once frames run it moves onto the targets,
    // as the re-targeting test shows with z 8.
    EXPECT_FLOAT_EQ(team->mMoveTarget->position().z, 100.0f);

    // The separation runs inside the first unit's start: the others still carry their own factor (3) then.
    const float r = team->mRobotList[0]->mCurrentForceFator / 2.0f;
    // Dividing unit 0's current factor by the team's 2 recovers the random draw, which must lie
    // between 0.5 and 1.5. A draw of 1.2, for example, gives unit 0 a factor of 2.4 and the other
    // units 3.6, although mForceFator ends as 2 on all of them.
    EXPECT_GE(r, 0.5f);
    EXPECT_LE(r, 1.5f);
    for (RobotBase* unit : team->Units()) {
        SCOPED_TRACE(unit->gameObject().name());
        const bool first = unit == team->mRobotList[0].get();
        EXPECT_EQ(unit->mRobotTeam.get(), team);
        EXPECT_FLOAT_EQ(unit->mPowerUpRate, 1.35f);
        EXPECT_EQ(unit->mArrowResult, ArrowResult::awesome);
        EXPECT_FLOAT_EQ(unit->mForceFator, 2.0f);
        EXPECT_FLOAT_EQ(unit->mCurrentForceFator, r * (first ? 2.0f : 3.0f)) << "one draw for the whole team";
        EXPECT_TRUE(unit->mIsMoveBySelf);
        EXPECT_EQ(unit->mAttackTarget.get(), enemy->mRobotList[0].get());
    }

    // The battle manager's per-frame call leaves a separated team alone.
    Journal().clear();
    team->SeparateTheTeam();
    EXPECT_TRUE(Journal().empty());
}

TEST_F(FlowTest, DogsKeepTheBlockStillAndChooseTheirTargetsOnlyInTheClosingPass) {
    RobotTeam* dogs = MakeTeam("D", GameLayers::Player, 3, RobotUnitType::spear);
    MakeTeam("E", GameLayers::AI, 1, RobotUnitType::Officer, {0, 0, 8});
    dogs->mRobotList[1]->mDogAttack = true;
    Frames(1);

    dogs->StartBattle();
    // Here the first pass asks D.1 alone, as the one dog with mDogAttack set. The closing pass
    // runs after the separation and asks the two dogs that still lack a target, D.0 and D.2, which
    // the journal marks with "find-".
    EXPECT_EQ(CallsOf("D"), (Strings{"D.0 start", "D.1 find+", "D.0 separate", "D.1 separate", "D.2 separate",
                                     "D.0 find-", "D.2 find-", "D.1 start", "D.2 start"}))
        << "a kinematic block at the first start; the first pass asks only the attacking dog";
    EXPECT_TRUE(dogs->mRigidbody->isKinematic());
}

TEST_F(FlowTest, AnEmptyTeamSeparatesOnTheManagersCallAndIsAllDeadFromItsFirstUpdate) {
    RobotTeam* empty = MakeTeam("P", GameLayers::Player, 0);
    Frames(1);
    empty->StartBattle();
    // Separation normally runs inside the first unit's start. With no units nothing triggers it,
    // so the flag stays false until the outside call.
    EXPECT_FALSE(empty->mIsSeparated);
    empty->SeparateTheTeam();
    EXPECT_TRUE(empty->mIsSeparated);
    Frames(1);
    EXPECT_TRUE(empty->mIsAllDead);
}

TEST_F(FlowTest, TheLastDeathMarksTheTeamAllDeadAndItsCentreStays) {
    RobotTeam* team = MakeTeam("P", GameLayers::Player, 3);
    MakeTeam("E", GameLayers::AI, 1, RobotUnitType::Officer, {0, 0, 8});
    Frames(1);
    team->StartBattle();
    Frames(1);
    EXPECT_FALSE(team->mIsAllDead);
    EXPECT_NEAR(team->mTeamMemberCenter.x, -0.4f, 1e-4f) << "the mean of -0.8, -0.4 and 0";

    team->mRobotList[2]->mIsDead = true;
    Frames(1);
    // With the unit at x 0 dead, the mean of -0.8 and -0.4 is -0.6.
    EXPECT_NEAR(team->mTeamMemberCenter.x, -0.6f, 1e-4f) << "only the living count";
    team->mRobotList[0]->mIsDead = true;
    team->mRobotList[1]->mIsDead = true;
    EXPECT_FALSE(team->mIsAllDead) << "the flag waits for the team's next update";
    Frames(1);
    EXPECT_TRUE(team->mIsAllDead);
    // With nobody alive there is nothing to average, so the centre keeps its last value rather
    // than jumping to the origin.
    EXPECT_NEAR(team->mTeamMemberCenter.x, -0.6f, 1e-4f);
    // Reviving a unit would clear the flag if the team still counted its living, so this shows
    // that all-dead is final.
    team->mRobotList[0]->mIsDead = false;
    Frames(1);
    EXPECT_TRUE(team->mIsAllDead) << "an all-dead team is no longer updated";
}

TEST_F(FlowTest, PastThreeSecondsTheReTargetingRunsEveryFrameOnceAUnitHasATarget) {
    RobotTeam* team = MakeTeam("P", GameLayers::Player, 4);
    RobotTeam* enemy = MakeTeam("E", GameLayers::AI, 2, RobotUnitType::Officer, {0, 0, 8});
    Frames(1);
    team->StartBattle();
    RobotBase* first = enemy->mRobotList[0].get();
    RobotBase* second = enemy->mRobotList[1].get();
    ASSERT_EQ(team->mRobotList[0]->mAttackTarget.get(), first);

    // The first target dies before the clock reaches 3 s: nobody searches yet.
    first->mIsDead = true;
    Journal().clear();
    constexpr double kFrame = 1.0 / 30.0;
    // The condition looks one frame ahead, so the loop ends with the clock still below 3 s and the
    // single frame after it is the first to reach the limit. This relies on Frames() stepping by
    // the same 1/30 s as kFrame.
    while (platform::Time::time() + kFrame < 3.0)
        Frames(1);
    EXPECT_TRUE(CallsOf("P").empty());
    // Until the check runs, a unit holds on to its dead target instead of dropping it.
    EXPECT_EQ(team->mRobotList[0]->mAttackTarget.get(), first);
    ASSERT_TRUE(team->mMoveTarget);
    EXPECT_FLOAT_EQ(team->mMoveTarget->position().z, 8.0f) << "the move marker sits on the targets";

    Frames(1);
    // The first unit with a target runs the check, which gives every unit the second enemy at once.
    EXPECT_EQ(CallsOf("P"), (Strings{"P.0 find+", "P.1 find+", "P.2 find+", "P.3 find+"}));
    for (RobotBase* unit : team->Units())
        EXPECT_EQ(unit->mAttackTarget.get(), second);

    // With no living enemy left, the check runs again every frame and asks all four (running it more than
    // once a frame would find nothing more).
    second->mIsDead = true;
    Journal().clear();
    Frames(1);
    // The + appears even though no enemy is left alive, so it does not mean that a target was
    // found. Four entries, one per unit, show that the check ran once in the frame and not once
    // for each unit holding a target.
    EXPECT_EQ(CallsOf("P"), (Strings{"P.0 find+", "P.1 find+", "P.2 find+", "P.3 find+"}));
    Journal().clear();
    Frames(1);
    EXPECT_EQ(CallsOf("P").size(), 4u);
    for (RobotBase* unit : team->Units())
        EXPECT_EQ(unit->mAttackTarget.get(), second) << "a dead target is kept while there is no other";
}

TEST_F(FlowTest, TheForwardProbeSeparatesOnlyForTheOtherSideWithinFiveMetres) {
    struct Case {
        int layer;
        float distance;
        bool separates;
    };
    // The expected limit lies between 3 and 6 m. A teammate within reach does not count, while a
    // wall on the Ground layer does, so the probe is not restricted to the AI layer.
    for (const Case c : {Case{GameLayers::AI, 3, true}, Case{GameLayers::AI, 6, false},
                         Case{GameLayers::Player, 3, false}, Case{GameLayers::Ground, 4, true}}) {
        SCOPED_TRACE(::testing::Message() << "layer " << c.layer << " at " << c.distance);
        platform::Engine::Reset();
        SetUp();
        RobotTeam* team = MakeTeam("P", GameLayers::Player, 0, RobotUnitType::Officer, {0, 0.45f, 0});
        platform::GameObject* wall = platform::GameObject::Create("Wall");
        wall->SetLayer(c.layer);
        // The box is 1 deep, so shifting its centre by 0.5 puts the near face exactly c.distance
        // from the team. It also sits at the team's height of 0.45, in the path of the probe.
        wall->transform().SetPosition({0, 0.45f, c.distance + 0.5f});
        wall->AddComponent<platform::BoxCollider>().SetSize({4, 2, 1});
        Frames(1);
        // Called directly on a team with no units and no battle started, so a separation can come
        // from nothing but the probe.
        team->CheckForwardEnemy();
        EXPECT_EQ(team->mIsSeparated, c.separates);
    }
}
