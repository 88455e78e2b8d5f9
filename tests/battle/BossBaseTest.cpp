/*
 * Plays boss units against ordinary ones and checks blow radius and damage, registration, death
 * gold, choice of target and swing, and steering. Single, Soldier and Boss give every unit its own
 * team and list that team in the roster on its side. Most tests then call a blow, an attack choice
 * or a damage method directly and read health, animator triggers, cooldown or the kinematic flag.
 * Area blows are struck only after a frame has run with the units in place. The last two tests
 * instead let frames run until a swing lands by itself.
 */
#include "UnitFixture.h"

#include "battle/BoseBaseAnimation.h"
#include "battle/BossBase.h"
#include "battle/BossMetalon.h"
#include "battle/BossRobot.h"
#include "battle/BossSpiderlingVenom.h"
#include "battle/BossToonLizard.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/FloatingText.h"

#include <functional>
#include <set>

namespace Vantor::testing {
namespace {

using platform::Vector3;

/// Bosses and single units of either side, from the shipped templates, on the Grass stage.
class BossTest : public UnitTest {
protected:
    /// A one-unit team on `layer` from "EnemyUnit/<name>" at `at`, listed by the roster on its side.
    RobotBase* Single(const std::string& name, const Vector3& at, int layer) {
        platform::GameObject* source = platform::Resources::Load("EnemyUnit/" + name);
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // here and the caller gets null.
        EXPECT_NE(source, nullptr) << name;
        if (!source) return nullptr;
        platform::GameObject* team_go = platform::GameObject::Create("Team_" + name);
        // The team stays inactive while it is put together, so the copy made under it does not
        // awake until its layer and position are set and the team is switched on.
        team_go->SetActive(false);
        team_go->SetLayer(layer);
        team_go->transform().SetPosition(at);
        // The layer decides the side at creation: set it on the copy before it awakes.
        platform::GameObject* unit = platform::GameObject::Instantiate(*source, &team_go->transform());
        unit->SetLayer(layer);
        unit->transform().SetPosition(at);
        RobotTeam* team = &team_go->AddComponent<RobotTeam>();
        team_go->SetActive(true);
        // The two sides press towards each other: player teams along +z, enemy teams along -z.
        team->mForceDirection = {0, 0, layer == GameLayers::Player ? 1.0f : -1.0f};
        (layer == GameLayers::Player ? mRoster->mTeamInBattleList : mRoster->mEnemyTeamInBattleList)
            .emplace_back(team);
        RobotBase* robot = unit->GetComponent<RobotBase>();
        robot->mRobotTeam = team;
        return robot;
    }
    /// A sturdy ordinary unit: 1000 health, a free body.
    RobotBase* Soldier(const Vector3& at, int layer) {
        RobotBase* unit = Single("Officer_101", at, layer);
        // Enough health to survive the tested blows, so the exact loss can be read: a boss damage
        // of 10 with multiplier 3 leaves 970.
        unit->mCurrentHp = 1000;
        Loose(unit);
        return unit;
    }
    // Places a boss, fixes its numbers and starts it. With mDamage at 10 the expected losses are
    // simple multiples, and the large health keeps the boss alive unless a test wants it dead. If
    // the template's unit is not a T, the failure is recorded and null comes back.
    template <class T = BossBase>
    T* Boss(const std::string& name, const Vector3& at = {}, int layer = GameLayers::AI) {
        RobotBase* unit = Single(name, at, layer);
        T* boss = dynamic_cast<T*>(unit);
        EXPECT_NE(boss, nullptr) << name;
        if (!boss) return nullptr;
        boss->mDamage = 10;
        boss->mCurrentHp = 100000;
        boss->BattleStart();  // takes its layer
        return boss;
    }
    // Drops the height, so points and speeds are compared on the ground plane only.
    static Vector3 Flat(Vector3 v) {
        v.y = 0;
        return v;
    }
    // An empty name stands for the boss's own position. A child that cannot be found fails the
    // test and yields the origin.
    static Vector3 PointOf(const RobotBase& boss, const char* name) {
        if (!*name) return Flat(boss.transform().position());
        const platform::Transform* t = boss.transform().Find(name);
        EXPECT_NE(t, nullptr) << name;
        return t ? Flat(t->position()) : Vector3{};
    }
    // Ground speed only, so a falling unit does not pass for a pushed one; a unit without a body
    // counts as standing still.
    static float Speed(const RobotBase& unit) {
        const platform::Rigidbody* body = unit.mRigidbody.get();
        return body ? Flat(body->velocity()).magnitude() : 0.0f;
    }
};

// ---------------------------------------------------------------------------------------------------
// The area blows

struct BlowCase {
    const char* boss;
    const char* hit;     // 1, 2 or 3
    const char* centre;  // a point of the boss, "" for the boss itself
    // A unit 1.5 beyond this distance must stay unhurt.
    float radius;
    // Factor on mDamage: at a damage of 10, 0.5 costs the victim 5 health and 3 costs it 30.
    float multiplier;
};

const BlowCase kBlows[] = {
    {"BossAlienHorror_Boss07", "1", "FrontPoint", 2, 1},
    {"BossAlienHorror_Boss07", "3", "", 5, 1},
    {"BossAlienSerpent_Boss06", "1", "LeftHandPoint", 2, 1},
    {"BossAlienSerpent_Boss06", "2", "RightHandPoint", 2, 1},
    {"RobotFireDemon_Boss05", "1", "LeftHandPoint", 5, 3},
    {"RobotFireDemon_Boss05", "2", "RightHandPoint", 5, 2},
    {"RobotFireDemon_Boss05", "3", "", 10, 0.5f},
    {"RobotGolem_Boss01", "1", "", 10, 1},
    {"BossToonLizard_Boss03", "1", "FrontArea", 4, 1},
    {"BossToonLizard_Boss03", "2", "FrontArea", 6, 1},
    {"BossRobot_Boss08", "1", "LeftPoint", 2, 0.5f},
    {"BossRobot_Boss08", "2", "RightPoint", 1.5f, 0.5f},
};

// Calls the blow directly, so no animation has to play. Any other string strikes nothing.
void Hit(BossBase& boss, const std::string& hit) {
    if (hit == "1") boss.BossAttack1Hit();
    if (hit == "2") boss.BossAttack2Hit();
    if (hit == "3") boss.BossAttack3Hit();
}

// Victim and friend stand about 0.42 from the centre (0.3 along x and 0.3 along z), well inside
// even the smallest radius of 1.5. Side decides the damage but not the push: both must move, and
// only the victim loses health.
TEST_F(BossTest, EveryAreaBlowHurtsTheOtherSideInsideItsRadiusAndPushesItsOwn) {
    for (const BlowCase& c : kBlows) {
        SCOPED_TRACE(std::string(c.boss) + " hit " + c.hit);
        BossBase* boss = Boss(c.boss, {0, 0, 0});
        ASSERT_NE(boss, nullptr);
        const Vector3 centre = PointOf(*boss, c.centre);
        // Away from the boss along x, so the units stand clear of its body where possible.
        const Vector3 side = centre.x < 0 ? Vector3{-1, 0, 0} : Vector3{1, 0, 0};
        RobotBase* victim = Soldier(centre + side * 0.3f + Vector3{0, 0, 0.3f}, GameLayers::Player);
        RobotBase* friend_unit = Soldier(centre + side * 0.3f - Vector3{0, 0, 0.3f}, GameLayers::AI);
        RobotBase* far = Soldier(centre + side * (c.radius + 1.5f), GameLayers::Player);
        Frames(1);

        Hit(*boss, c.hit);
        EXPECT_FLOAT_EQ(victim->mCurrentHp, 1000 - 10 * c.multiplier);
        EXPECT_FLOAT_EQ(friend_unit->mCurrentHp, 1000);
        EXPECT_FLOAT_EQ(far->mCurrentHp, 1000);
        // The push is read as velocity, so the physics needs a few steps before it shows.
        Frames(2);
        EXPECT_GT(Speed(*friend_unit), 0.5f);  // pushed all the same
        EXPECT_GT(Speed(*victim), 0.5f);

        // Each row needs an empty stage, or units of the previous boss would stand in the next
        // blow. A unit goes through its team object if it has one, otherwise by itself, and the
        // roster lists are emptied because their teams are gone.
        for (RobotBase* unit : {static_cast<RobotBase*>(boss), victim, friend_unit, far})
            platform::Object::DestroyImmediate(unit->mRobotTeam.get() ? &unit->mRobotTeam->gameObject()
                                                                      : &unit->gameObject());
        mRoster->mTeamInBattleList.clear();
        mRoster->mEnemyTeamInBattleList.clear();
        Frames(1);
    }
}

// The units at x = 8 and z = 4 are about 8.9 away and those at x = 3 exactly 5, so all four lie
// inside the radius of 10, while the one at 11.5 does not. Half of 10 leaves 995.
TEST_F(BossTest, FireDemonGroundSlamDealsHalfItsDamageToEveryPlayerUnitWithinTen) {
    RobotBase* boss = Boss("RobotFireDemon_Boss05");
    std::vector<RobotBase*> near;
    for (float x : {-8.0f, -3.0f, 3.0f, 8.0f})
        near.push_back(Soldier({x, 0, 4}, GameLayers::Player));
    RobotBase* beyond = Soldier({0, 0, 11.5f}, GameLayers::Player);
    Frames(1);
    static_cast<BossBase*>(boss)->BossAttack3Hit();
    for (RobotBase* unit : near)
        EXPECT_FLOAT_EQ(unit->mCurrentHp, 995);
    EXPECT_FLOAT_EQ(beyond->mCurrentHp, 1000);
}

// The factor depends on the victim: a target with mIsBoss set takes 10 * 2 = 20, another unit 10 *
// 0.5 = 5. Both stand within 2 of the fist, the enemy boss at about 1.44.
TEST_F(BossTest, BossRobotPunchesBossesTwiceAsHardAndOthersAtHalf) {
    // A player-side boss robot against an enemy boss and an enemy soldier.
    BossRobot* ally = Boss<BossRobot>("BossRobot_Boss08", {0, 0, -6}, GameLayers::Player);
    ASSERT_NE(ally, nullptr);
    // The rotation is fixed before the fist is located, because that point turns with the body and
    // both enemies are placed relative to it.
    ally->transform().SetRotation(platform::Quaternion::identity());
    const Vector3 fist = PointOf(*ally, "LeftPoint");
    BossBase* enemy_boss = Boss("RobotGolem_Boss01", fist + Vector3{-0.8f, 0, 1.2f});
    RobotBase* enemy_unit = Soldier(fist + Vector3{0, 0, -0.3f}, GameLayers::AI);
    Frames(1);
    const float boss_hp = enemy_boss->mCurrentHp;
    ally->BossAttack1Hit();
    EXPECT_FLOAT_EQ(enemy_boss->mCurrentHp, boss_hp - 20);
    EXPECT_FLOAT_EQ(enemy_unit->mCurrentHp, 995);
    EXPECT_TRUE(enemy_boss->mIsBoss);
    EXPECT_FALSE(ally->mIsBoss);
}

// ---------------------------------------------------------------------------------------------------
// Creation, targets, damage and death

TEST_F(BossTest, CreationRegistersAnEnemyBossWithItsDotAndRelay) {
    // The colour has to be set before the boss is created, since its dot material is picked from
    // it at that time.
    mTable->mEnemyColor = 2;
    BossBase* boss = Boss("RobotFireDemon_Boss05");
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->mIsBoss);
    EXPECT_FALSE(boss->mIsPlayer);
    ASSERT_EQ(mRoster->mBossList.size(), 1u);
    EXPECT_EQ(mRoster->mBossList[0].get(), boss);
    EXPECT_EQ(boss->mDotMat, ColorManager::mInstance->mEnemyDotMaterial[2]);
    EXPECT_FLOAT_EQ(boss->mBossForceFactor, 40);
    ASSERT_NE(boss->mAnimator.get(), nullptr);
    // The relay is looked up on the animator's object rather than the boss's own, and it must
    // point back to the boss.
    const auto* relay = boss->mAnimator->gameObject().GetComponent<BoseBaseAnimation>();
    ASSERT_NE(relay, nullptr);
    EXPECT_EQ(relay->mBossBase.get(), boss);

    // A boss robot on the player's side does not register and is no boss to the blows.
    BossRobot* ally = Boss<BossRobot>("BossRobot_Boss08", {0, 0, -8}, GameLayers::Player);
    EXPECT_FALSE(ally->mIsBoss);
    // mIsPlayer is false for a boss on the player's layer as well, so it does not tell which side
    // a boss fights for.
    EXPECT_FALSE(ally->mIsPlayer);
    EXPECT_EQ(mRoster->mBossList.size(), 1u);
    mRoster->ReleaseBattle();
    EXPECT_TRUE(mRoster->mBossList.empty());
}

TEST_F(BossTest, AfterEveryAttackTheBossTurnsToAnotherRandomLivingEnemy) {
    BossBase* boss = Boss("RobotGolem_Boss01", {0, 0, 8});
    std::vector<RobotBase*> units;
    for (float x : {-4.0f, 0.0f, 4.0f})
        units.push_back(Soldier({x, 0, -4}, GameLayers::Player));
    RobotBase* dead = Soldier({6, 0, -4}, GameLayers::Player);
    // The dead unit stays listed in the roster, so the search itself has to pass over it.
    dead->IAmDead();
    Frames(1);

    std::set<const RobotBase*> seen;
    boss->BossFindATarget(false);
    // With three living units and the last target excluded, each turn has two candidates, so forty
    // random turns practically surely reach all three.
    for (int i = 0; i < 40; ++i) {
        const RobotBase* last = boss->mAttackTarget.get();
        ASSERT_NE(last, nullptr);
        boss->BossAttackFinish();
        const RobotBase* next = boss->mAttackTarget.get();
        EXPECT_NE(next, last);
        EXPECT_NE(next, dead);
        // mTarget is what the boss steers at and mAttackTarget is whom it attacks; the two must
        // change together.
        EXPECT_EQ(boss->mTarget.get(), &next->transform());
        seen.insert(next);
    }
    EXPECT_EQ(seen.size(), 3u);
    // Finishing an attack also gives the body back to physics, so the boss can walk again.
    EXPECT_FALSE(boss->mRigidbody->isKinematic());

    // The only one left stays the target; with none at all nothing changes.
    units[0]->IAmDead();
    units[1]->IAmDead();
    boss->mAttackTarget = units[2];
    boss->BossFindATarget(false);
    EXPECT_EQ(boss->mAttackTarget.get(), units[2]);
    // With a single living enemy the argument makes no difference: both calls keep it.
    boss->BossFindATarget(true);
    EXPECT_EQ(boss->mAttackTarget.get(), units[2]);
}

TEST_F(BossTest, ABossReAimedByItsTeamSteersAtTheNewTargetNotAtTheOldOnesCorpse) {
    BossBase* boss = Boss("RobotGolem_Boss01", {0, 0, 6});
    RobotBase* old = Soldier({0, 0, 9}, GameLayers::Player);
    RobotBase* next = Soldier({0, 0, -4}, GameLayers::Player);
    Loose(boss);
    boss->mAttackTarget = old;
    // The old target stands behind the boss at z = 9 and the survivor ahead at z = -4. Starting
    // from z = 6, the direction of travel therefore shows which one it follows.
    boss->mTarget = &old->transform();
    old->IAmDead();
    // The team's re-targeting runs before the boss's own step and picks the one left.
    boss->mRobotTeam->mEnemyTeamList = mRoster->mTeamInBattleList;
    boss->mRobotTeam->ChangeTarget();
    ASSERT_EQ(boss->mAttackTarget.get(), next);

    // Only mAttackTarget is checked right after the team's call; mTarget is checked once the
    // boss's own steps have run.
    Seconds(2);
    EXPECT_EQ(boss->mTarget.get(), &next->transform());
    EXPECT_LT(boss->transform().position().z, 5.5f) << "it walks towards the living one";
}

// Gold depends on the id level and the unit type together: at level 7 an Officer brings 80, a
// Fatty 100 and a StickMan 170, but the boss type only 10.
TEST_F(BossTest, BossDeathGoldByIdLevelAndKind) {
    struct Case {
        int level;
        RobotUnitType type;
        int gold;
    } cases[] = {
        {1, RobotUnitType::Fatty, 20},   {3, RobotUnitType::boss, 10},    {4, RobotUnitType::StickMan, 25},
        {4, RobotUnitType::boss, 15},    {5, RobotUnitType::Officer, 20}, {6, RobotUnitType::boss, 10},
        {7, RobotUnitType::Officer, 80}, {7, RobotUnitType::Fatty, 100},  {7, RobotUnitType::StickMan, 170},
        {7, RobotUnitType::boss, 10},    {8, RobotUnitType::Fatty, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BossBase::BossDeathGold(c.level, c.type), c.gold)
            << c.level << " " << static_cast<int>(c.type);
}

TEST_F(BossTest, ADyingBossPaysOnceAndDisappearsAfterItsDeathAnimation) {
    BossBase* boss = Boss("RobotGolem_Boss01", {0, 0, 8});
    boss->mUnitID = 306;  // id level 6
    // A score that is not zero shows that the gold is added: 5 + 10 = 15, and it stays 15 through
    // the further damage and the second IAmDead.
    mTable->mScore = 5;
    boss->TakeDamage(boss->mCurrentHp);  // exactly 0 does not kill
    EXPECT_FALSE(boss->mIsDead);
    boss->TakeDamage(1);
    EXPECT_TRUE(boss->mIsDead);
    // Health stops at 0 although the last point of damage would take it to -1.
    EXPECT_FLOAT_EQ(boss->mCurrentHp, 0);
    ASSERT_TRUE(boss->mRenderer);
    EXPECT_TRUE(boss->mRenderer->modelRenderer()->greyed()) << "the corpse greys as it falls";
    boss->TakeDamage(50);
    boss->IAmDead();
    EXPECT_EQ(mTable->mScore, 15);
    ASSERT_NE(mEffects->mFloatingText.get(), nullptr);
    const auto shown = mEffects->mFloatingText->Active();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->text, "+ 10");

    // The real death animation ends with BossDieFinish; 0.15 s later the boss is hidden.
    const auto& controller = *boss->mAnimator->controller();
    const float die_length = controller.states()[static_cast<size_t>(controller.FindState("Die"))].length;
    int frames = 0;
    // The limit of 150 frames, 5 seconds at 30 frames per second, ends the loop even if the boss
    // never hides.
    while (frames < 150 && boss->gameObject().activeSelf()) {
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(boss->gameObject().activeSelf());
    // The tolerance of 0.15 seconds allows for about four frames of stepping and animation timing.
    EXPECT_NEAR(frames / 30.0f, die_length + BossBase::kHideDelay, 0.15f);
    EXPECT_EQ(mTable->mScore, 15);
}

// BossDieFinish is called by hand, so the delay is measured without waiting for the animation. The
// checks at about 0.1 and 0.2 seconds lie on either side of it.
TEST_F(BossTest, BossDieFinishHidesTheBossAfterFifteenHundredths) {
    BossBase* boss = Boss("RobotGolem_Boss01", {0, 0, 8});
    boss->IAmDead();
    boss->BossDieFinish();
    Seconds(0.1f);
    EXPECT_TRUE(boss->gameObject().activeSelf());
    Seconds(0.1f);
    EXPECT_FALSE(boss->gameObject().activeSelf());
}

// ---------------------------------------------------------------------------------------------------
// Attack choices

TEST_F(BossTest, MetalonSwingsTheContactBlowEveryFourthAttackAndWaitsForAFarTarget) {
    auto* boss = Boss<BossMetalon>("BossMetalon_Boss02", {0, 0, 0});
    RobotBase* target = Soldier({0, 0, 3}, GameLayers::Player);
    boss->mAttackTarget = target;
    platform::Animator& animator = *boss->mAnimator;
    for (int attack = 1; attack <= 12; ++attack) {
        boss->mCurrentCD = 0;
        boss->AttackEnemy();
        const bool contact = attack % 4 == 0;
        EXPECT_EQ(animator.IsTriggerSet("Attack2"), contact) << attack;
        EXPECT_EQ(animator.IsTriggerSet("Attack1"), !contact) << attack;
        EXPECT_FLOAT_EQ(boss->mCurrentCD, boss->mAttackCD);
        EXPECT_TRUE(boss->mRigidbody->isKinematic());
        // No frame runs in this loop, so the animator does not use up the triggers; left set, they
        // would spoil the next round's checks.
        animator.ResetTrigger("Attack1");
        animator.ResetTrigger("Attack2");
    }

    target->transform().SetPosition({0, 0, 6});
    boss->AttackEnemy();
    EXPECT_FALSE(animator.IsTriggerSet("Attack1") || animator.IsTriggerSet("Attack2"));
    EXPECT_FLOAT_EQ(boss->mCurrentCD, BossMetalon::kRecheckSeconds);
    // Waiting is not counted as an attack, so a target out of reach does not bring the next
    // contact blow forward.
    EXPECT_EQ(boss->attackCount(), 12);
    EXPECT_EQ(boss->mAttackTarget.get(), target);  // alive: kept
}

TEST_F(BossTest, MetalonSingleBlowPushesAtOnceAndHurtsATenthLater) {
    auto* boss = Boss<BossMetalon>("BossMetalon_Boss02", {0, 0, 0});
    RobotBase* target = Soldier({0, 0, 2.5f}, GameLayers::Player);
    boss->mAttackTarget = target;
    Frames(1);
    boss->BossAttack1Hit();
    // Health is still full right after the blow, because the damage follows with a delay; the 0.2
    // seconds below cover it.
    EXPECT_FLOAT_EQ(target->mCurrentHp, 1000);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(target->mCurrentHp, 990);
    EXPECT_GT(target->transform().position().z, 2.5f);

    // The contact blow: every living unit it touches.
    RobotBase* other = Soldier({1, 0, 1.5f}, GameLayers::Player);
    // The contact set is filled by hand in place of real collisions. This blow has no delay: the
    // target drops from 990 to 980 and the other from 1000 to 990 at once.
    boss->mEnemyInCollider = {target, other};
    boss->BossAttack2Hit();
    EXPECT_FLOAT_EQ(target->mCurrentHp, 980);
    EXPECT_FLOAT_EQ(other->mCurrentHp, 990);
}

TEST_F(BossTest, ToonLizardLooksForATargetOnlyWhenItHasNone) {
    auto* boss = Boss<BossToonLizard>("BossToonLizard_Boss03", {0, 0, 0});
    RobotBase* dead = Soldier({0, 0, 3}, GameLayers::Player);
    RobotBase* living = Soldier({2, 0, -3}, GameLayers::Player);
    dead->IAmDead();
    boss->mAttackTarget = dead;
    boss->AttackEnemy();  // dead but present: no new search
    EXPECT_EQ(boss->mAttackTarget.get(), dead);
    EXPECT_FLOAT_EQ(boss->mCurrentCD, BossToonLizard::kRecheckSeconds);
    // Only an empty target starts a search. The call that finds the living unit does not strike as
    // well, so the attack count stays at 0.
    boss->mAttackTarget.Reset();
    boss->AttackEnemy();
    EXPECT_EQ(boss->mAttackTarget.get(), living);
    EXPECT_EQ(boss->attackCount(), 0);
}

TEST_F(BossTest, SpiderlingBitesAtMostFourOneAfterAnother) {
    auto* boss = Boss<BossSpiderlingVenom>("BossSpiderlingVenom_Boss04", {0, 0, 0});
    const Vector3 front = PointOf(*boss, "FrontArea");
    std::vector<RobotBase*> units;
    // Six units stand in a row 1.5 wide, from x = -0.75 to 0.75 off the front point, two more than
    // may be bitten.
    for (int i = 0; i < 6; ++i)
        units.push_back(
            Soldier(front + Vector3{-0.75f + 0.3f * static_cast<float>(i), 0, 0.4f}, GameLayers::Player));
    Frames(1);
    // Counts the bitten units and checks that each lost exactly 20, so a unit bitten twice, at
    // 960, fails instead of passing as one.
    auto hurt = [&] {
        int n = 0;
        for (RobotBase* u : units)
            if (u->mCurrentHp < 1000) {
                EXPECT_FLOAT_EQ(u->mCurrentHp, 980);
                ++n;
            }
        return n;
    };
    // The first bite lands within the call itself; the others follow over time, and the count must
    // stop at four.
    boss->BossAttack1Hit();
    EXPECT_EQ(hurt(), 1);
    Seconds(0.5f);
    EXPECT_EQ(hurt(), 4);

    // Out of reach with a target: it waits and re-checks.
    boss->mAttackTarget = units[0];
    units[0]->transform().SetPosition({0, 0, 9});
    boss->AttackEnemy();
    EXPECT_FALSE(boss->mAnimator->IsTriggerSet("Attack1"));
    EXPECT_FLOAT_EQ(boss->mCurrentCD, BossSpiderlingVenom::kRecheckSeconds);
}

TEST_F(BossTest, BossRobotOnlyWaitsForATargetFiveOrFartherAway) {
    auto* boss = Boss<BossRobot>("BossRobot_Boss08", {0, 0, 0});
    RobotBase* target = Soldier({0, 0, 5.5f}, GameLayers::Player);
    boss->mAttackTarget = target;
    boss->mCurrentCD = 0;
    boss->AttackEnemy();
    EXPECT_FALSE(boss->mAnimator->IsTriggerSet("Attack"));
    // This boss waits out its full attack cooldown when the target is too far, and its body stays
    // free to walk meanwhile.
    EXPECT_FLOAT_EQ(boss->mCurrentCD, boss->mAttackCD);
    EXPECT_FALSE(boss->mRigidbody->isKinematic());
    target->transform().SetPosition({0, 0, 4});
    // The cooldown is still running here and the boss swings all the same: AttackEnemy does not
    // look at it, so its caller has to.
    boss->AttackEnemy();
    EXPECT_TRUE(boss->mAnimator->IsTriggerSet("Attack"));
    EXPECT_TRUE(boss->mRigidbody->isKinematic());
}

TEST_F(BossTest, ThreeSwingChoiceDrawsEverySwing) {
    BossBase* boss = Boss("RobotFireDemon_Boss05", {0, 0, 0});
    boss->mAttackTarget = Soldier({0, 0, 3}, GameLayers::Player);
    std::set<std::string> fired;
    // The target stays in reach, so every round may swing. If the three swings are equally likely,
    // missing one in 60 rounds has a chance below one in a billion.
    for (int i = 0; i < 60; ++i) {
        boss->AttackEnemy();
        for (const char* t : {"Attack", "Attack_Left", "Attack_Right"})
            if (boss->mAnimator->IsTriggerSet(t)) {
                fired.insert(t);
                boss->mAnimator->ResetTrigger(t);
            }
    }
    EXPECT_EQ(fired.size(), 3u);
}

// The bosses that swing at every cooldown would otherwise swing at the air, held in place by every swing, and
// never reach an enemy that does not come to them.
struct ReachCase {
    const char* boss;
    const char* trigger;  // one of the boss's swings ("" for any of the three)
};

const ReachCase kSwingsInReach[] = {
    {"BossAlienHorror_Boss07", ""},
    {"BossAlienSerpent_Boss06", ""},
    {"RobotFireDemon_Boss05", ""},
    {"RobotGolem_Boss01", "Attack"},
};

TEST_F(BossTest, BossesThatSwingEveryCooldownWaitUntilSomeoneIsInReach) {
    for (const ReachCase& c : kSwingsInReach) {
        SCOPED_TRACE(c.boss);
        BossBase* boss = Boss(c.boss, {0, 0, 0});
        RobotBase* target = Soldier({0, 0, 8}, GameLayers::Player);
        platform::Animator& animator = *boss->mAnimator;
        // Reads and clears all three triggers, so each call reports only swings since the previous
        // one. When the case names a trigger, the other two do not count.
        auto swung = [&] {
            bool any = false;
            for (const char* t : {"Attack", "Attack_Left", "Attack_Right"}) {
                if (animator.IsTriggerSet(t) && (!*c.trigger || std::string(t) == c.trigger)) any = true;
                animator.ResetTrigger(t);
            }
            return any;
        };

        boss->mAttackTarget = target;
        boss->AttackEnemy();
        EXPECT_FALSE(swung()) << "target 8 away";
        EXPECT_FALSE(boss->mRigidbody->isKinematic()) << "it walks on";
        EXPECT_FLOAT_EQ(boss->mCurrentCD, BossBase::kRecheckSeconds);

        // Someone touching it counts, whoever it is after.
        RobotBase* toucher = Soldier({2, 0, 0}, GameLayers::Player);
        // The target is still 8 away, so the contact alone must allow this swing.
        boss->mEnemyInCollider = {toucher};
        boss->AttackEnemy();
        EXPECT_TRUE(swung()) << "an enemy in contact";
        EXPECT_FLOAT_EQ(boss->mCurrentCD, boss->mAttackCD);
        boss->BossAttackFinish();
        toucher->IAmDead();
        // Finishing the attack may have chosen the toucher, so the far target is put back. The
        // dead toucher remains in the contact set, which makes the check below meaningful.
        boss->mAttackTarget = target;
        boss->AttackEnemy();
        EXPECT_FALSE(swung()) << "a dead contact is nobody";

        target->transform().SetPosition({0, 0, 4.5f});
        boss->AttackEnemy();
        EXPECT_TRUE(swung()) << "target within 5";
        EXPECT_TRUE(boss->mRigidbody->isKinematic());
        for (RobotBase* unit : {static_cast<RobotBase*>(boss), target, toucher})
            platform::Object::Destroy(&unit->mRobotTeam->gameObject());
        Frames(1);
    }
}

// ---------------------------------------------------------------------------------------------------
// Steering and the fight on real physics and animators

TEST_F(BossTest, ABossSteersAtItsTargetAndItsSwingsLandThroughTheAnimation) {
    BossBase* boss = Boss("RobotGolem_Boss01", {0, 0, 6});
    RobotBase* unit = Soldier({0, 0, -2}, GameLayers::Player);
    // Starts turned a quarter away from the target, so the boss has to turn as well as walk.
    boss->transform().SetRotation(platform::Quaternion::Euler(0, 90, 0));
    Loose(boss);  // as the separation does
    boss->BossFindATarget(false);
    ASSERT_EQ(boss->mAttackTarget.get(), unit);
    Seconds(1.5f);
    EXPECT_LT(boss->transform().position().z, 5.5f);
    // Faces the target, nearly.
    const Vector3 forward = boss->transform().rotation() * Vector3{0, 0, 1};
    // The target lies towards -z; a forward z below -0.9 means the boss faces it within about 26
    // degrees.
    EXPECT_LT(forward.z, -0.9f);

    // Its cycle runs: it walks into reach and the real attack animation's event strikes.
    boss->mIsAttacking = true;
    // A short remaining cooldown starts the first swing early. The loop then allows up to 600
    // frames, or 20 seconds, and stops at the first loss of health, so one blow of 10 must leave
    // 990.
    boss->mCurrentCD = 0.05f;
    for (int i = 0; i < 30 * 20 && unit->mCurrentHp >= 1000; ++i)
        Frames(1);
    EXPECT_FLOAT_EQ(unit->mCurrentHp, 990);
    // The swing ends and frees the body.
    for (int i = 0; i < 60 && !boss->mAnimator->IsInState("Walk"); ++i)
        Frames(1);
    // The body is checked one frame after the wait for the Walk state, once that frame's steps
    // have run.
    Frames(1);
    EXPECT_FALSE(boss->mRigidbody->isKinematic());
}

TEST_F(BossTest, ABossThatHasFoughtWalksUpToAnEnemyThatKeepsItsDistanceAndStrikesIt) {
    // As after its first fight: the cycle runs, and the one enemy left stands 9 away (a thrower would).
    BossBase* boss = Boss("BossAlienSerpent_Boss06", {0, 0, 8});
    RobotBase* unit = Soldier({0, 0, -1}, GameLayers::Player);
    Loose(boss);
    boss->BossFindATarget(false);
    ASSERT_EQ(boss->mAttackTarget.get(), unit);
    boss->mIsAttacking = true;
    boss->mCurrentCD = 0.05f;
    // The unit is 9 away, beyond reach, so a boss held in place by empty swings would run into the
    // 20 second limit. Any loss of health counts, whichever swing lands.
    for (int i = 0; i < 30 * 20 && unit->mCurrentHp >= 1000; ++i)
        Frames(1);
    EXPECT_LT(unit->mCurrentHp, 1000) << "the boss stands " << boss->DistanceTo(*unit) << " away";
}

}  // namespace
}  // namespace Vantor::testing
