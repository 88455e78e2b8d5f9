/*
 * Runs dogs through their whole opening: about three seconds idle, a leap of about a second at a
 * chosen enemy, a landing bite, then melee. The first test starts the battle through the fixture.
 * Most of the others drive single dogs by setting the dog's team and the team's enemy list and
 * then calling BattleStart. The elapsed seconds carry the meaning: a little over 3 catches the dog
 * in the air, a little over 4 finds it landed. Flags on dog and target then tell which stage was
 * reached and who was claimed.
 */
#include "UnitFixture.h"

#include "battle/RobotDog.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <set>

using namespace Vantor;
using platform::Vector3;
using Vantor::testing::UnitTest;

namespace {

// Keeps the order of Units() and drops anything that is not a RobotDog, so index 0 is the same dog
// on each call and the tests can address dogs by position.
std::vector<RobotDog*> Dogs(RobotTeam* team) {
    std::vector<RobotDog*> out;
    for (RobotBase* u : team->Units())
        if (auto* dog = dynamic_cast<RobotDog*>(u)) out.push_back(dog);
    return out;
}

}  // namespace

TEST_F(UnitTest, DogsOfOneTeamLeapAtTheFarthestEnemiesEachAtADifferentOne) {
    RobotTeam* dogs = PlayerTeam(401, {0, 0, -8});
    // Four enemies, clearly ordered by distance from the dogs.
    RobotTeam* enemies = EnemyTeam("Officer_101", {{0, 0, 2}, {1, 0, 5}, {-1, 0, 8}, {0, 0, 11}});
    // Targets are chosen during the battle here, with the whole dog team taking part, so the dogs
    // have to share out the enemies among themselves.
    StartBattle();
    std::vector<Vector3> stood;
    for (RobotBase* e : enemies->Units())
        stood.push_back(e->transform().position());

    Seconds(2.5f);
    for (RobotDog* dog : Dogs(dogs)) {
        EXPECT_FALSE(dog->mDogAttack) << "dogs wait three seconds";
        EXPECT_TRUE(dog->mMeshAnimator->IsInState("idle"));
    }
    // Brings the total to 4.5 seconds, enough for the three second wait and the leap, so the flags
    // below describe dogs that have landed.
    Seconds(2.0f);

    // Two dogs on the same enemy would collapse into one entry, so comparing this set with three
    // enemies proves the choices are spread as well as far.
    std::set<RobotBase*> targets;
    for (RobotDog* dog : Dogs(dogs)) {
        RobotBase* target = dog->mAttackTarget.get();
        ASSERT_NE(target, nullptr);
        targets.insert(target);
        EXPECT_TRUE(target->mIsDogAttacked);
        EXPECT_TRUE(dog->mDogAttack);
        EXPECT_TRUE(dog->IsBattle);
        EXPECT_TRUE(dog->mCollider->enabled());
        EXPECT_FALSE(dog->mRigidbody->isKinematic());
    }
    // The three farthest: indexes 1 to 3.
    EXPECT_EQ(targets, (std::set<RobotBase*>{enemies->Units()[1], enemies->Units()[2], enemies->Units()[3]}));
    EXPECT_EQ(enemies->Units()[0]->mIsDogAttacked, false);
    EXPECT_FALSE(dogs->mCollider->enabled()) << "the block stays out of the way";
}

TEST_F(UnitTest, ADogLeapsOnlyAtTheLivingSoNeverAfterACorpseFallingBelowTheStage) {
    RobotTeam* dogs = PlayerTeam(401, {0, 0, -8});
    RobotTeam* enemies = EnemyTeam("Officer_101", {{0, 0, 2}, {1, 0, 5}});
    RobotTeam* enemy_dogs = EnemyTeam("Dog_401", {{3, 0, 4}});
    RobotDog* dog = Dogs(dogs)[0];
    // This dog is started by hand, so it needs its team and the team's enemy list before
    // BattleStart.
    dog->mRobotTeam = dogs;
    dogs->mEnemyTeamList = {enemies};
    dog->BattleStart();
    // The farthest enemy dies and its corpse drops far below the ground before the leap.
    RobotBase* corpse = enemies->Units()[1];
    corpse->IAmDead();
    corpse->transform().SetPosition({1, -40, 5});
    // Just past the three second wait: the target is chosen at the end of the wait, not at
    // BattleStart. The enemy that died in between is therefore passed over, and the nearer living
    // one is taken.
    Seconds(3.05f);
    EXPECT_EQ(dog->mAttackTarget.get(), enemies->Units()[0]);
    Seconds(1.1f);
    EXPECT_GT(dog->transform().position().y, -0.5f) << "landed on the stage";

    // Against dogs only, a target that died before the leap is not followed either.
    RobotDog* other = Dogs(dogs)[1];
    other->mRobotTeam = dogs;
    dogs->mEnemyTeamList = {enemy_dogs};
    other->BattleStart();
    // Against a team of dogs the leap does not pick a target itself, so one is handed over here.
    // Otherwise the dog would stay idle for lack of a target and the death below would prove
    // nothing.
    other->FindAttckTarget(dogs->mEnemyTeamList, true);
    ASSERT_EQ(other->mAttackTarget.get(), enemy_dogs->Units()[0]);
    enemy_dogs->Units()[0]->IAmDead();
    enemy_dogs->Units()[0]->transform().SetPosition({3, -40, 4});
    const Vector3 idle_at = other->transform().position();
    Seconds(3.1f);
    EXPECT_FALSE(other->mDogAttack);
    EXPECT_NEAR(Vector3::Distance(other->transform().position(), idle_at), 0, 0.05f);
}

TEST_F(UnitTest, ADogLandsBesideWhereItsTargetStoodAndBitesItEvenIfItDiedMeanwhile) {
    RobotTeam* dogs = PlayerTeam(401, {0, 0, -8});
    RobotTeam* enemies = EnemyTeam("Officer_101", {{2, 0, 6}});
    RobotDog* dog = Dogs(dogs)[0];
    RobotBase* target = enemies->Units()[0];
    dog->mRobotTeam = dogs;
    dogs->mEnemyTeamList = {enemies};
    dog->BattleStart();
    Seconds(3.1f);
    ASSERT_EQ(dog->mAttackTarget.get(), target);
    // Remembered before the target is moved, because the landing is measured against this spot.
    const Vector3 stood = target->transform().position();
    EXPECT_FALSE(dog->mCollider->enabled()) << "in the air";
    target->IAmDead();
    // Moving the body far away separates the two possible aims: with the old spot at x = 2 the dog
    // should land at 1.7, while following the body would bring it near -5.
    target->transform().SetPosition({-5, 0, 0});
    Seconds(1.1f);
    EXPECT_NEAR(dog->transform().position().x, stood.x - 0.3f, 0.05f);
    EXPECT_NEAR(dog->transform().position().z, stood.z, 0.05f);
    EXPECT_TRUE(dog->mDogAttack);
    EXPECT_LT(target->mCurrentHp, 0) << "the landing bite";
}

TEST_F(UnitTest, WhenEveryEnemyIsTakenADogJoinsARandomOneOfTheFivePassedOver) {
    RobotTeam* dogs = PlayerTeam(401, {0, 0, -8});
    std::vector<Vector3> at;
    // From the team's spot at (0, 0, -8) the squared distances fall from 25 + 400 = 425 for the
    // first to 25 + 225 = 250 for the last, with no ties, so the nearest is clearly index 5.
    for (int i = 0; i < 6; ++i)
        at.push_back({-5.0f + 2 * i, 0, 12.0f - i});  // nearest last
    RobotTeam* enemies = EnemyTeam("StickMan_501", at);
    // With each enemy already claimed, the search for a free one comes up empty and the dog has to
    // use its fallback list.
    for (RobotBase* e : enemies->Units())
        e->mIsDogAttacked = true;
    RobotDog* dog = Dogs(dogs)[0];
    dog->mRobotTeam = dogs;
    dogs->mEnemyTeamList = {enemies};
    dog->BattleStart();
    Seconds(3.05f);
    RobotBase* target = dog->mAttackTarget.get();
    ASSERT_NE(target, nullptr);
    EXPECT_NE(target, enemies->Units()[5]) << "the nearest was never passed over";
    // Six enemies leave five entries: the nearest is not in the list, so a random pick from it
    // cannot return index 5.
    EXPECT_EQ(dog->mEnemyPriorityList2.size(), 5u);
    const Vector3 stood = target->transform().position();
    Seconds(1.1f);
    // A dog that joins an already claimed enemy lands kCrowdOffset further along z than the target
    // stood.
    EXPECT_NEAR(dog->transform().position().z, stood.z + RobotDog::kCrowdOffset, 0.05f);
}

TEST_F(UnitTest, AgainstDogsOnlyADogLeapsOnlyAtATargetItWasGiven) {
    RobotTeam* dogs = PlayerTeam(401, {0, 0, -8});
    RobotTeam* enemy_dogs = EnemyTeam("Dog_401", {{0, 0, 6}, {2, 0, 6}});
    std::vector<RobotDog*> mine = Dogs(dogs);
    for (RobotDog* d : mine)
        d->mRobotTeam = dogs;
    dogs->mEnemyTeamList = {enemy_dogs};
    mine[0]->BattleStart();
    mine[1]->BattleStart();
    mine[1]->FindAttckTarget(dogs->mEnemyTeamList, true);  // the team's re-targeting
    ASSERT_EQ(mine[1]->mAttackTarget.get(), enemy_dogs->Units()[0]);
    const Vector3 idle_at = mine[0]->transform().position();
    // Long enough for the wait and a full leap, so the first dog's unchanged position means that
    // it did not leap, not that it was still waiting.
    Seconds(4.5f);
    EXPECT_EQ(mine[0]->mAttackTarget.get(), nullptr);
    EXPECT_FALSE(mine[0]->mDogAttack);
    EXPECT_NEAR(Vector3::Distance(mine[0]->transform().position(), idle_at), 0, 0.05f);
    EXPECT_TRUE(mine[0]->mMeshAnimator->IsInState("idle"));
    EXPECT_TRUE(mine[1]->mDogAttack);
    EXPECT_LT(mine[1]->DistanceTo(*enemy_dogs->Units()[0]), 1.0f);
}

TEST_F(UnitTest, ALandedDogStandsUntilItsFirstCooldownAttackAndThenFightsAsMelee) {
    RobotTeam* dogs = PlayerTeam(401, {0, 0, -8});
    RobotTeam* enemies = EnemyTeam("Giant_305", {{0, 0, 4}});
    RobotDog* dog = Dogs(dogs)[0];
    dog->mRobotTeam = dogs;
    dogs->mEnemyTeamList = {enemies};
    dog->BattleStart();
    // The cool-down drawn at the start is 0.1 to 0.3 seconds. It is still unspent at the landing,
    // as the checks after it show.
    EXPECT_TRUE(dog->mIsAttacking);
    EXPECT_GE(dog->mCurrentCD, 0.1f);
    EXPECT_LE(dog->mCurrentCD, 0.3f);
    Seconds(4.05f);
    ASSERT_TRUE(dog->mDogAttack);
    EXPECT_FALSE(dog->mDogAttackFrist);
    // The agent's speed stays 0 between the landing and the first attack, so the dog does not
    // slide after its target yet.
    EXPECT_EQ(dog->mNavMesh->speed(), 0);
    // Longer than the largest possible cool-down of 0.3, so the first attack is due whichever
    // value was drawn.
    Seconds(0.4f);
    EXPECT_TRUE(dog->mDogAttackFrist) << "its cooldown ran out";
    // Takes the giant out to z = 9 so that the dog has a reason to walk. Its speed can rise from 0
    // now that the first attack is behind it.
    enemies->Units()[0]->transform().SetPosition({0, 0, 9});
    Frames(2);
    EXPECT_GE(dog->mNavMesh->speed(), RobotBase::kMeleeMinSpeed);
}

TEST_F(UnitTest, TheDogsOwnTargetRuleKeepsAGoodTargetAndSkipsCandidatesWhenNotAllowed) {
    RobotTeam* dogs = PlayerTeam(401, {0, 0, -8});
    RobotTeam* enemies = EnemyTeam("Officer_101", {{0, 0, 6}, {2, 0, 6}});
    RobotDog* dog = Dogs(dogs)[0];
    RobotBase* first = enemies->Units()[0];
    RobotBase* second = enemies->Units()[1];
    // The rule is called directly with this list, without BattleStart or waiting, so each step
    // below changes one input of the choice.
    const std::vector<platform::Ref<RobotTeam>> list{enemies};

    dog->FindAttckTarget(list, true);
    EXPECT_EQ(dog->mAttackTarget.get(), first);
    EXPECT_TRUE(first->mIsAttacked);

    // Not allowed and holding a target: nothing to choose from; the target is marked all the same.
    dog->mAttackTarget = second;
    // If the candidates were still considered, the dog could fall back to the first officer, which
    // the call above chose. Staying on the second shows that the held target was kept.
    dog->FindAttckTarget(list, false);
    EXPECT_EQ(dog->mAttackTarget.get(), second);
    EXPECT_TRUE(second->mIsAttacked);

    // Before landing a target counts as good while it is not dead, even at 0 health.
    second->mCurrentHp = 0;
    dog->FindAttckTarget(list, true);
    EXPECT_EQ(dog->mAttackTarget.get(), second);
    // After landing only health above 0 keeps it.
    dog->mDogAttack = true;
    // The second officer still has 0 health from the step before. Only mDogAttack has changed, and
    // that alone makes the dog drop it for the first.
    dog->FindAttckTarget(list, true);
    EXPECT_EQ(dog->mAttackTarget.get(), first);
}
