/*
 * Tests a battle unit step by step, mostly through direct calls and fields set by hand, and ends
 * with whole fights run frame by frame. BattleStart loads the stats, and PlayAnimatorWalk turns
 * them into current health and applies the launch result. FindAttckTarget then picks a target, a
 * collision enters it as a contact and starts the attack cycle, AttackEnemy takes health, and
 * IAmDead pays gold and settles the corpse. The battle table and the effects rig are shared by all
 * units of a test, so score, popups and dots are compared with values taken or set beforehand.
 */
#include "UnitFixture.h"

#include "battle/DeadDot.h"
#include "battle/RobotArcher.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/FloatingText.h"

#include <algorithm>
#include <cmath>

using namespace Vantor;
using platform::Vector3;
using Vantor::testing::UnitTest;

namespace {

// Gives null for a missing team or an index past the list, so a test can assert on the unit before
// using it.
RobotBase* Unit(RobotTeam* team, size_t i = 0) {
    return team && i < team->mRobotList.size() ? team->mRobotList[i].get() : nullptr;
}

/// The texts the floating-text component shows now, oldest first.
std::vector<std::string> Popups(const EffectManager& fx) {
    std::vector<std::string> out;
    if (const platform::FloatingText* text = fx.mFloatingText.get())
        for (const auto* entry : text->Active())
            out.push_back(entry->text);
    return out;
}

/// Dead dots on show.
int DotsInUse(const EffectManager& fx) {
    int n = 0;
    for (const auto& dot : fx.mDeadDotList)
        if (dot && dot->mIsInUse) ++n;
    return n;
}

}  // namespace

// --- Stats at the start ---------------------------------------------------------------------------------

TEST_F(UnitTest, StartLoadsConfiguredStatsAndThePlayersTalents) {
    // The record is written before any unit starts, because the start turns the levels into
    // factors. The expected values fit 2 % per level for health and attack and 1 % per level for
    // the cool-down: office health level 5 gives +10 %, archer attack level 25 gives +50 %, archer
    // cool-down level 10 gives -10 %.
    GivenRecord({{"CurrentChapter", "01"},
                 {"mOfficeHpdLevel", "5"},
                 {"mOfficeAttackLevel", "10"},
                 {"mOfficeAttackCdLevel", "20"},
                 {"ArcherHpLevel", "50"},
                 {"ArcherAttackLevel", "25"},
                 {"ArcherAttackCdLevel", "10"}});
    RobotBase* officer = Unit(PlayerTeam(102, {0, 0, -8}));
    RobotBase* thrower = Unit(PlayerTeam(201, {2, 0, -8}));
    RobotBase* bomber = Unit(PlayerTeam(601, {-2, 0, -8}));
    RobotBase* enemy = Unit(EnemyTeam("Officer_102", {{0, 0, 8}}));
    ASSERT_TRUE(officer && thrower && bomber && enemy);
    // Overwritten so that the 262 expected below must come from the table and cannot be left over
    // from the template.
    officer->mHP = enemy->mHP = 1;

    // The base start alone: the ranged classes add their own steps around it.
    for (RobotBase* u : {officer, thrower, bomber, enemy})
        u->RobotBase::BattleStart();

    struct Case {
        RobotBase* unit;
        float hp, damage, cd;
    } const cases[] = {
        // office talents: hp +10 %, damage +20 %, cool-down -20 %
        {officer, 262 * 1.1f, 40 * 1.2f, 0.8f},
        // a chair thrower takes the archer talents only: hp +100 %, damage +50 %, cool-down -10 %
        {thrower, 100 * 2.0f, 40 * 1.5f, 0.9f},
        // a bomber is an archer class and not a chair thrower: both sets
        {bomber, 138 * 1.1f * 2.0f, 50 * 1.2f * 1.5f, 0.8f * 0.9f},
        // the enemy gets the table and no talent
        {enemy, 262, 40, 1.0f},
    };
    // Two talent sets multiply, they do not add. The bomber's health becomes 138 * 1.1 * 2.0 =
    // 303.6, where adding the percentages would give 138 * 2.1 = 289.8; its damage is 50 * 1.2 *
    // 1.5 = 90 and its cool-down 0.8 * 0.9 = 0.72 s.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit->gameObject().name());
        EXPECT_NEAR(c.unit->mHP, c.hp, 1e-3);
        EXPECT_NEAR(c.unit->mDamage, c.damage, 1e-3);
        EXPECT_NEAR(c.unit->mAttackCD, c.cd, 1e-5);
        EXPECT_FALSE(c.unit->mIsDead);
        EXPECT_TRUE(c.unit->mMeshAnimator->IsTriggerSet("ready"));
    }
}

TEST_F(UnitTest, TheBonusTargetKeepsItsTemplateStatsAndDogsGetNoReady) {
    RobotBase* bonus = Unit(EnemyTeam("AwardBoss_Bonus01", {{0, 0, 8}}));
    RobotBase* dog = Unit(PlayerTeam(401, {0, 0, -8}));
    ASSERT_TRUE(bonus && dog);
    // Read before the start and compared exactly afterwards: neither table nor talents may touch
    // the bonus target's health.
    const float hp = bonus->mHP;
    bonus->RobotBase::BattleStart();
    dog->RobotBase::BattleStart();
    EXPECT_EQ(bonus->mHP, hp);
    EXPECT_FALSE(dog->mMeshAnimator->IsTriggerSet("ready"));
    EXPECT_EQ(dog->mHP, 150);
}

// --- Walking into battle --------------------------------------------------------------------------------

TEST_F(UnitTest, WalkingAppliesTheChaptersLaunchFactorToPlayerUnitsOnly) {
    RobotBase* player = Unit(PlayerTeam(101, {0, 0, -8}));
    RobotBase* thrower = Unit(PlayerTeam(201, {3, 0, -8}));
    RobotBase* enemy = Unit(EnemyTeam("Officer_101", {{0, 0, 8}}));
    ASSERT_TRUE(player && thrower && enemy);
    for (RobotBase* u : {player, thrower, enemy}) {
        // All three units get the same launch result and factors, so a difference afterwards can
        // only come from their side or kind.
        u->mArrowResult = ArrowResult::great;
        u->mForceFator = 2.5f;
        u->mHP = 77;
        u->PlayAnimatorWalk();
        EXPECT_TRUE(u->IsBattle);
        EXPECT_EQ(u->mCurrentHp, 77);
        EXPECT_EQ(u->mCurrentForceFator, 2.5f);
    }
    // chapter 01 rates great at 1.3
    EXPECT_NEAR(player->mAttackCD, 1 / 1.3f, 1e-6);
    // One factor drives both values: the cool-down drops to 1 / 1.3, about 0.77 s, while the
    // animation runs 1.3 times as fast, which keeps the swing in proportion to the cycle.
    EXPECT_FLOAT_EQ(player->mAnimationSpeed, 1.3f);
    // The enemy was given the same "great" result, yet both its values stay at 1.
    EXPECT_EQ(enemy->mAttackCD, 1);
    EXPECT_EQ(enemy->mAnimationSpeed, 1);
    EXPECT_TRUE(player->mMeshAnimator->IsTriggerSet("walk"));
    EXPECT_FALSE(thrower->mMeshAnimator->IsTriggerSet("walk")) << "throwers stand and throw";

    // Within 0.1 to 0.5 s the thrower starts its attack animation; the melee unit does not.
    Seconds(0.6f);
    EXPECT_TRUE(thrower->mMeshAnimator->IsInState("attack"));
    EXPECT_FALSE(player->mMeshAnimator->IsInState("attack"));
}

TEST_F(UnitTest, OnOverallLevelOneThePlayersUnitsSurviveAnyBlowBelowTheirShield) {
    // The level has to be set before the walk begins, because PlayAnimatorWalk is where the
    // current health is filled, with the shield for the player and plain mHP for the enemy.
    mTable->mLevel = 1;
    RobotBase* player = Unit(PlayerTeam(101, {0, 0, -8}));
    RobotBase* enemy = Unit(EnemyTeam("Officer_101", {{0, 0, 8}}));
    player->PlayAnimatorWalk();
    enemy->PlayAnimatorWalk();
    EXPECT_EQ(player->mCurrentHp, RobotBase::kLevelOneHp);
    EXPECT_EQ(enemy->mCurrentHp, enemy->mHP);
    // Death needs health below zero, so these two blows pin the shield: it must be at least 99999
    // to survive the first and below 100001 to fall to the second.
    player->TakeDamage(99999);
    EXPECT_FALSE(player->mIsDead);
    player->TakeDamage(2);
    EXPECT_TRUE(player->mIsDead);
}

TEST_F(UnitTest, APerfectLaunchPlaysThePerfectBurstAtEveryPlayerUnit) {
    RobotTeam* team = PlayerTeam(101, {0, 0, -8});
    // A burst becomes a new child of the object that also holds the prefab, so counting that
    // object's children counts the bursts.
    const platform::GameObject& rig = mEffects->mPerfectPrefabs->transform().parent()->gameObject();
    const size_t before = rig.ChildObjects().size();
    for (RobotBase* u : team->Units()) {
        u->mArrowResult = ArrowResult::perfect;
        u->PlayAnimatorWalk();
        EXPECT_NEAR(u->mAttackCD, 1 / 1.6f, 1e-6);
    }
    // One burst for each of the team's five units.
    EXPECT_EQ(rig.ChildObjects().size(), before + 5);
}

// --- Damage and death -----------------------------------------------------------------------------------

TEST_F(UnitTest, HealthExactlyZeroDoesNotKillTheNextBlowDoes) {
    RobotBase* unit = Unit(EnemyTeam("Officer_101", {{0, 0, 8}}));
    unit->mCurrentHp = 40;
    // 40 - 20 - 20 leaves exactly 0, and a unit dies only below zero. The half point after that
    // takes it to -0.5, which kills it, and death then writes the health back to 0.
    unit->TakeDamage(20);
    unit->TakeDamage(20);
    EXPECT_EQ(unit->mCurrentHp, 0);
    EXPECT_FALSE(unit->mIsDead);
    unit->TakeDamage(0.5f);
    EXPECT_TRUE(unit->mIsDead);
    EXPECT_EQ(unit->mCurrentHp, 0) << "death sets the health to 0";
}

TEST_F(UnitTest, DeathGoldFollowsTheTableWithTheTalentInSinglePrecision) {
    using T = RobotUnitType;
    struct Case {
        int id_level;
        T type;
        int level;
        int gold;
    } const table[] = {
        {1, T::Fatty, 1, 20},    {2, T::Fatty, 2, 20},    {3, T::Officer, 3, 10}, {0, T::Fatty, 1, 20},
        {4, T::StickMan, 4, 25}, {4, T::Fatty, 4, 15},    {5, T::spear, 5, 20},   {6, T::Fatty, 10, 152},
        {6, T::Fatty, 9, 10},    {7, T::Officer, 7, 80},  {7, T::Fatty, 7, 100},  {7, T::StickMan, 7, 170},
        {7, T::bomber, 7, 10},   {8, T::StickMan, 8, 10}, {12, T::Fatty, 12, 10},
    };
    // The id level and the unit's level are separate inputs: the two rows with id level 6 differ
    // only in the level, and 10 pays 152 where 9 pays 10. At id level 7 the kind decides, from 80
    // for an officer to 170 for a stick man, while the bomber gets 10.
    for (const Case& c : table)
        EXPECT_EQ(RobotBase::DeathGold(c.id_level, c.type, c.level), c.gold)
            << "id level " << c.id_level << " kind " << static_cast<int>(c.type);

    struct Paid {
        int gold, talent;
        int score;
        const char* popup;
    } const paid[] = {
        {20, 0, 20, "20"},      {20, 5, 22, "22"},       {100, 3, 105, "106"},
        {170, 3, 180, "180.2"}, {152, 7, 173, "173.28"}, {10, 1, 10, "10.2"},
    };
    for (const Paid& p : paid) {
        // The talent adds 2 % per level. The score takes the float product cut to an integer,
        // while the popup shows it as rounded text, so the two can differ: 100 at talent 3 is a
        // hair below 106 in single precision, which scores 105 but reads "106". Likewise 152 at
        // talent 7 is 173.28 and scores 173.
        const float product = RobotBase::GoldWithTalent(p.gold, p.talent);
        EXPECT_EQ(static_cast<int>(product), p.score) << p.gold << " at talent " << p.talent;
        EXPECT_EQ(RobotBase::GoldText(product), p.popup) << p.gold << " at talent " << p.talent;
    }
}

TEST_F(UnitTest, AnEnemyDeathPaysTheScoreShowsThePopupAndLeavesADot) {
    GivenRecord({{"CurrentChapter", "01"}, {"GetGoldLevel", "3"}});
    RobotBase* stick = Unit(EnemyTeam("StickMan_507", {{0, 0, 8}}));
    RobotBase* player = Unit(PlayerTeam(101, {0, 0, -8}));
    ASSERT_TRUE(stick && player);
    // Starting from 5 shows that the gold is added to the score. A stick man of id level 7 is
    // worth 170, and talent 3 makes that 180.2, of which the score takes 180.
    mTable->mScore = 5;
    const int dots = DotsInUse(*mEffects);

    stick->IAmDead();
    stick->IAmDead();  // once only
    EXPECT_EQ(mTable->mScore, 5 + 180);
    EXPECT_EQ(Popups(*mEffects), std::vector<std::string>{"180.2"});
    player->IAmDead();
    EXPECT_EQ(mTable->mScore, 185) << "the player's losses pay nothing";
    // Both deaths leave a dot, the player's as well, and the repeated call on the enemy leaves no
    // second one.
    EXPECT_EQ(DotsInUse(*mEffects), dots + 2);

    for (RobotBase* u : {stick, player}) {
        EXPECT_TRUE(u->mIsDead);
        EXPECT_FALSE(u->mCollider->enabled());
        EXPECT_FALSE(u->mNavMesh->enabled());
        for (const UnitMaterial& m : u->mRenderer->materials())
            EXPECT_EQ(m, u->DeadMat);
        EXPECT_TRUE(u->mRenderer->modelRenderer()->greyed()) << "greyed at once, with no frame in between";
        const platform::Animator& a = *u->mMeshAnimator;
        // The bools add up as 0 or 1, so a sum of 1 means that exactly one death pose was chosen.
        EXPECT_EQ(a.GetBool("die11") + a.GetBool("die22") + a.GetBool("die33"), 1);
    }
}

TEST_F(UnitTest, CorpsesThatAreNotFlungStayOnTheGroundAndFlungOnesFlyAwayFromTheFight) {
    // Enough deaths to meet every death pose; the pose is drawn per death.
    RobotTeam* enemies = EnemyTeam("Officer_101", {{-6, 0, 6},
                                                   {-3, 0, 6},
                                                   {0, 0, 6},
                                                   {3, 0, 6},
                                                   {6, 0, 6},
                                                   {-6, 0, 9},
                                                   {-3, 0, 9},
                                                   {0, 0, 9},
                                                   {3, 0, 9},
                                                   {6, 0, 9}});
    RobotBase* foe = Unit(PlayerTeam(101, {0, 0, -8}));
    int flung = 0;
    int resting = 0;
    for (RobotBase* u : enemies->Units()) {
        Loose(u);
        // The push on a flung corpse follows the line to its attack target, so each unit needs one
        // before it dies.
        u->mAttackTarget = foe;
    }
    Frames(2);
    for (RobotBase* u : enemies->Units())
        u->IAmDead();
    Frames(2);
    for (RobotBase* u : enemies->Units()) {
        const platform::Animator& a = *u->mMeshAnimator;
        if (a.GetBool("die22")) {
            ++flung;
            // Pushed along the way to its target (towards -z here) by 450.5 N on 1 kg for one step.
            EXPECT_LT(u->mRigidbody->velocity().z, -8.0f);
        } else {
            ++resting;
            // A corpse that is not flung is made kinematic, so physics no longer moves it and it
            // cannot sink through the ground.
            EXPECT_TRUE(u->mRigidbody->isKinematic());
            EXPECT_NEAR(u->transform().position().y, 0, 0.05f);
        }
    }
    // The pose is random, so these two checks make sure that both branches above really ran;
    // otherwise their expectations could pass without being tested.
    EXPECT_GT(flung, 0);
    EXPECT_GT(resting, 0);

    // Without a collider a flung corpse falls through the ground; once out of the world it stops there.
    Frames(120);
    for (RobotBase* u : enemies->Units()) {
        if (!u->mMeshAnimator->GetBool("die22")) continue;
        EXPECT_TRUE(u->mRigidbody->isKinematic());
        const float y = u->transform().position().y;
        // The height is looked at once per frame, so a corpse overshoots the line by as much as it
        // falls in one frame. At 30 frames a second the 2 m allowed here cover falls of up to 60
        // m/s.
        EXPECT_LT(y, RobotBase::kFallOutHeight);
        EXPECT_GT(y, RobotBase::kFallOutHeight - 2.0f) << "stopped soon after it left";
        // Ten more frames with exactly the same height show that the corpse has stopped and is not
        // just falling slowly.
        Frames(10);
        EXPECT_EQ(u->transform().position().y, y);
    }
}

TEST_F(UnitTest, TheBonusTargetPaysPerMeleeHitAndVanishesWithoutACorpse) {
    RobotBase* bonus = Unit(EnemyTeam("AwardBoss_Bonus01", {{0, 0, 8}}));
    RobotBase* officer = Unit(PlayerTeam(101, {0, 0, 6}));
    RobotBase* thrower = Unit(PlayerTeam(201, {2, 0, 6}));
    ASSERT_TRUE(bonus && officer && thrower);
    ASSERT_TRUE(bonus->IsBonusTarget());
    officer->mAttackTarget = bonus;
    thrower->mAttackTarget = bonus;
    mTable->mScore = 0;
    officer->AddAttackEffect();
    officer->AddAttackEffect();
    // The qualified call skips the ranged class's own version, so the base rule itself is tested:
    // a thrower's effect earns nothing, and only the officer's two hits count.
    thrower->RobotBase::AddAttackEffect();
    EXPECT_EQ(mTable->mScore, 2);
    officer->mIsRunAway = true;
    officer->AddAttackEffect();
    EXPECT_EQ(mTable->mScore, 2) << "a running unit does not score";

    bonus->IAmDead();
    // The two points from the hits stay, and the death gold of 152 is added to them.
    EXPECT_EQ(mTable->mScore, 2 + 152) << "a bonus target above level 9 pays 152";
    // The bonus target hides its whole object in place of lying down, which is why its materials
    // are not swapped for DeadMat.
    EXPECT_FALSE(bonus->gameObject().activeSelf());
    EXPECT_NE(bonus->mRenderer->materials().front(), bonus->DeadMat);
    EXPECT_TRUE(bonus->mRenderer->modelRenderer()->greyed()) << "dead, though it keeps its colours";
}

// --- Target search --------------------------------------------------------------------------------------

namespace {

/// The search rule written out plainly, for comparison: candidates listed, then the spreading rule.
RobotBase* ReferenceChoice(const std::vector<platform::Ref<RobotTeam>>& teams, const RobotBase* current) {
    // Candidates keep team order and, inside a team, unit order. The current target is left out
    // before counting, so four living enemies of which one is the current target count as three.
    std::vector<RobotBase*> c;
    for (const auto& ref : teams)
        if (const RobotTeam* team = ref.get(); team && !team->mIsAllDead)
            for (RobotBase* u : team->Units())
                if (u->IsLiving() && u != current) c.push_back(u);
    if (c.empty()) return nullptr;
    size_t i = 0;
    // The list does not change in the loop, so with three candidates or fewer it never runs and
    // the first one is taken even if already attacked. With more, the first unattacked one wins.
    // If all five of five are attacked, i reaches 5 and one is drawn at random, the only place
    // that uses the random stream.
    while (c[i]->mIsAttacked && c.size() > 3) {
        if (++i == c.size())
            return c[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(c.size())))];
    }
    return c[i];
}

}  // namespace

TEST_F(UnitTest, SearchersSpreadOverUnattackedTargetsOnlyWhenThereAreMoreThanThree) {
    struct Case {
        int enemies;
        std::vector<int> picks;  // target index of each of six searchers, in search order
    } const cases[] = {
        {3, {0, 0, 0, 0, 0, 0}},
        {2, {0, 0, 0, 0, 0, 0}},
        {5, {0, 1, 2, 3, 4, -1}},  // -1: all taken, a random one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enemies);
        std::vector<Vector3> at;
        for (int i = 0; i < c.enemies; ++i)
            at.push_back({-4.0f + 2 * i, 0, 8});
        RobotTeam* enemies = EnemyTeam("Officer_101", at);
        RobotTeam* searchers = PlayerTeam(101, {0, 0, -8});
        RobotTeam* more = PlayerTeam(101, {3, 0, -8});
        std::vector<RobotBase*> units = searchers->Units();
        // A team brings five units; the sixth searcher, who finds all five targets taken, comes
        // from a second team.
        units.push_back(Unit(more));
        const std::vector<platform::Ref<RobotTeam>> list{enemies};
        for (size_t s = 0; s < units.size(); ++s) {
            units[s]->FindAttckTarget(list);
            RobotBase* target = units[s]->mAttackTarget.get();
            ASSERT_NE(target, nullptr);
            // The search itself marks its choice as attacked, and that is what sends the next
            // searcher on to the following target.
            EXPECT_TRUE(target->mIsAttacked);
            if (c.picks[s] >= 0) {
                EXPECT_EQ(target, Unit(enemies, static_cast<size_t>(c.picks[s]))) << s;
            }
        }
        // Every case builds its teams on the same spots, so the old ones must be gone at once,
        // before the next case begins.
        platform::Object::DestroyImmediate(&enemies->gameObject());
        platform::Object::DestroyImmediate(&searchers->gameObject());
        platform::Object::DestroyImmediate(&more->gameObject());
    }
}

TEST_F(UnitTest, SearchLeavesOutTheCurrentTargetTheDeadAndWipedOutTeams) {
    RobotTeam* a = EnemyTeam("Officer_101", {{-4, 0, 8}, {-2, 0, 8}});
    RobotTeam* b = EnemyTeam("Officer_101", {{2, 0, 8}, {4, 0, 8}});
    RobotBase* searcher = Unit(PlayerTeam(101, {0, 0, -8}));
    const std::vector<platform::Ref<RobotTeam>> list{a, b};

    // With a's first unit as the current target three candidates remain, too few for spreading, so
    // the first of them, a's second unit, is taken.
    searcher->mAttackTarget = Unit(a, 0);
    searcher->FindAttckTarget(list);
    EXPECT_EQ(searcher->mAttackTarget.get(), Unit(a, 1)) << "the current target is no candidate";
    EXPECT_FLOAT_EQ(searcher->mLastFindTargetTime, static_cast<float>(platform::Time::time()));

    Unit(a, 0)->IAmDead();
    Unit(a, 1)->IAmDead();
    // With no current target nothing is excluded on that ground, so team a is passed over purely
    // because its units are dead.
    searcher->mAttackTarget.Reset();
    searcher->FindAttckTarget(list);
    EXPECT_EQ(searcher->mAttackTarget.get(), Unit(b, 0));

    b->mIsAllDead = true;  // the team's flag rules even over its living units
    // A dead unit is put in as the target to show that a search without candidates does not even
    // clear a useless one.
    searcher->mAttackTarget = Unit(a, 1);
    searcher->FindAttckTarget(list);
    EXPECT_EQ(searcher->mAttackTarget.get(), Unit(a, 1)) << "no candidate: the target stays";

    searcher->IAmDead();
    // Team b is open to searches again, so the unchanged target can only be due to the searcher's
    // own death.
    b->mIsAllDead = false;
    searcher->FindAttckTarget(list);
    EXPECT_EQ(searcher->mAttackTarget.get(), Unit(a, 1)) << "the dead do not search";
}

TEST_F(UnitTest, TheIndexedSearchMakesTheSameChoicesAsTheRuleWrittenOut) {
    // Teams of several sizes, deaths, destroyed units and taken targets in a random order; every search
    // must pick what the plain rule picks from the same random stream.
    std::vector<platform::Ref<RobotTeam>> list;
    // The sizes run 1 to 7 and then 1 to 5, 43 units in all, so the search meets teams that end at
    // many different offsets in the candidate order.
    for (int t = 0; t < 12; ++t) {
        std::vector<Vector3> at;
        for (int i = 0; i < 1 + t % 7; ++i)
            at.push_back({-7.0f + i * 2, 0, 5.0f + t * 0.8f});
        list.emplace_back(EnemyTeam("Officer_101", at));
    }
    RobotBase* searcher = Unit(PlayerTeam(101, {0, 0, -8}));
    for (int round = 0; round < 400; ++round) {
        std::vector<RobotBase*> all;
        for (const auto& ref : list) {
            if (!ref) continue;
            for (RobotBase* u : ref->Units())
                all.push_back(u);
        }
        if (all.empty()) break;
        RobotBase* some = all[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(all.size())))];
        // The cases kill a unit, mark one as attacked, now and then destroy one, or bring a team's
        // flag up to date; the remaining draws change nothing. As the flag is written here only by
        // the fourth case, it can lag behind the deaths, and the search must still skip the dead
        // one by one.
        switch (platform::Random::Range(0, 6)) {
            case 0:
                some->IAmDead();
                break;
            case 1:
                some->mIsAttacked = true;
                break;
            case 2:
                if (round % 9 == 0) platform::Object::DestroyImmediate(&some->gameObject());
                break;
            case 3:
                if (RobotTeam* team = list[static_cast<size_t>(round) % list.size()].get())
                    team->mIsAllDead = team->LivingCount() == 0;
                break;
            default:
                break;
        }
        if (round % 3 == 0) searcher->mAttackTarget = some;
        if (round % 5 == 0) searcher->mAttackTarget.Reset();

        const RobotBase* current = searcher->mAttackTarget.get();
        // Both searches start from the same seed, so when every candidate is taken they draw the
        // same random one. This holds only while the unit's search makes the same draw as the
        // reference, with the same bounds and no draw before it.
        const uint64_t seed = platform::Random::Next();
        platform::Random::InitState(seed);
        RobotBase* expected = ReferenceChoice(list, current);
        platform::Random::InitState(seed);
        // Kept because a search without candidates leaves the target as it was; a null expectation
        // therefore means "unchanged" and not "none".
        const platform::Ref<RobotBase> before = searcher->mAttackTarget;
        searcher->FindAttckTarget(list);
        ASSERT_EQ(searcher->mAttackTarget.get(), expected ? expected : before.get()) << "round " << round;
        if (expected) searcher->mAttackTarget->mIsAttacked = true;
    }
}

// --- Movement ---------------------------------------------------------------------------------------------

TEST_F(UnitTest, AChairThrowerWalksSlowlyUntilTenAwayAndThenStandsAndThrows) {
    RobotBase* target = Unit(EnemyTeam("Officer_101", {{0, 0, 8}}));
    RobotBase* far = Unit(PlayerTeam(201, {-3, 0, -4}));     // about 12.4 away
    RobotBase* near = Unit(PlayerTeam(201, {3, 0, -0.5f}));  // about 9 away
    ASSERT_TRUE(target && far && near);
    for (RobotBase* u : {far, near}) {
        Loose(u);
        u->IsBattle = true;
        u->mAttackTarget = target;
    }
    Frames(1);
    // The places given to PlayerTeam are the team's, not exactly those of its first unit, so the
    // distances are confirmed before the two sides of the limit of 10 are compared.
    ASSERT_GT(far->DistanceTo(*target), 10);
    ASSERT_LT(near->DistanceTo(*target), 10);
    EXPECT_TRUE(far->mNavMesh->enabled());
    EXPECT_FLOAT_EQ(far->mNavMesh->speed(), RobotBase::kRangedWalkSpeed);
    // Standing may show in either of two ways, an agent that is switched off or one with speed 0,
    // and both are accepted.
    EXPECT_TRUE(!near->mNavMesh->enabled() || near->mNavMesh->speed() == 0);
    Seconds(1);
    // These are the speeds of the bodies, not the speeds asked of the agents; the second of frames
    // before gives the far thrower time to get moving.
    EXPECT_GT(far->mRigidbody->velocity().magnitude(), 0.3f);
    EXPECT_LT(far->mRigidbody->velocity().magnitude(), 0.85f);
    EXPECT_LT(near->mRigidbody->velocity().magnitude(), 0.05f);
}

TEST_F(UnitTest, MeleeUnitsWalkAtAFreshSpeedEachFrameAndStandWhenTheyTouchTheirTarget) {
    RobotBase* target = Unit(EnemyTeam("Officer_101", {{0, 0, 2}}));
    RobotBase* walker = Unit(PlayerTeam(101, {0, 0, -4}));
    ASSERT_TRUE(target && walker);
    Loose(walker);
    Loose(target);
    walker->IsBattle = true;
    walker->mAttackTarget = target;
    std::vector<float> speeds;
    // The speed is sampled right after each frame because it is set anew each time; a single
    // reading could not show that it changes.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        speeds.push_back(walker->mNavMesh->speed());
    }
    for (float s : speeds) {
        EXPECT_GE(s, RobotBase::kMeleeMinSpeed);
        EXPECT_LE(s, RobotBase::kMeleeMaxSpeed);
    }
    // A speed chosen once would give a spread of 0, so a spread above 0.5 over 20 frames shows
    // that it is drawn again and again.
    EXPECT_GT(
        *std::max_element(speeds.begin(), speeds.end()) - *std::min_element(speeds.begin(), speeds.end()),
        0.5f);

    // It walks into its target; the touch makes it a contact, both stand, and the fight starts.
    for (int i = 0; i < 90 && !walker->HasContact(*target); ++i)
        Frames(1);
    ASSERT_TRUE(walker->HasContact(*target));
    EXPECT_TRUE(walker->mIsAttacking);
    // The contact is mutual: the target lists the walker too, although the test never gave it a
    // target.
    EXPECT_TRUE(target->HasContact(*walker));
    // Contact arises during a frame, and the walker's speed is set to 0 in the next one, so one
    // more frame has to pass.
    Frames(1);
    EXPECT_EQ(walker->mNavMesh->speed(), 0);
}

TEST_F(UnitTest, RunningUnitsSpeedUpThenGoThroughTheCrowdAndDieAtTheEdge) {
    RobotTeam* enemies = EnemyTeam("Officer_101", {{0, 0, 9}, {0.2f, 0, 11}});
    RobotBase* runner = Unit(enemies, 0);
    RobotBase* blocker = Unit(enemies, 1);
    for (RobotBase* u : {runner, blocker}) {
        Loose(u);
        u->IsBattle = true;
    }
    blocker->mAwardBossPos = {0, 0, 9};  // the other one stands in the way
    // RunAway sets a first speed of its own at once, and the next frame replaces it with the
    // running speed, so the two are read on either side of a single frame.
    runner->RunAway();
    EXPECT_TRUE(runner->mIsRunAway);
    EXPECT_FLOAT_EQ(runner->mNavMesh->speed(), RobotBase::kRunAwaySpeed);
    Frames(1);
    EXPECT_FLOAT_EQ(runner->mNavMesh->speed(), RobotBase::kRunningSpeed);
    for (int i = 0; i < 150 && !runner->mIsDead; ++i)
        Frames(1);
    EXPECT_TRUE(runner->mIsDead) << "the \"die\" trigger behind the enemy's edge kills it";
    EXPECT_GT(runner->transform().position().z, 15);
    // Falling out of the world kills a unit as well, so the height is checked to make sure the
    // runner died at the edge and not from a fall.
    EXPECT_GT(runner->transform().position().y, -0.5f) << "it ran on the ground";
}

TEST_F(UnitTest, AUnitPressedOutOfTheFieldLeavesTheBattleInsteadOfFallingForEver) {
    RobotTeam* enemies = EnemyTeam("Officer_101", {{0, 0, 9}, {1, 0, 9}});
    RobotBase* fallen = Unit(enemies, 0);
    RobotBase* standing = Unit(enemies, 1);
    for (RobotBase* u : {fallen, standing}) {
        Loose(u);
        u->IsBattle = true;
    }
    // Placed one unit below the limit, so the fall check applies straight away without waiting for
    // a real fall.
    fallen->transform().SetPosition({0, RobotBase::kFallOutHeight - 1, 9});
    Frames(2);
    EXPECT_TRUE(fallen->mIsDead);
    // The neighbour was prepared in the same way and differs only in height, so the death comes
    // from the height alone.
    EXPECT_FALSE(standing->mIsDead);
}

TEST_F(UnitTest, ACorpseStaysStoppedAndLetsGoOfAnyContact) {
    RobotBase* enemy = Unit(EnemyTeam("Officer_101", {{0, 0, 2}}));
    RobotBase* unit = Unit(PlayerTeam(101, {0, 0, -4}));
    ASSERT_TRUE(enemy && unit);
    Loose(unit);
    unit->IsBattle = true;
    unit->mAttackTarget = enemy;
    Frames(2);
    // Without this the later check would mean little: the agent must have been on for its being
    // off to show that death stopped it.
    ASSERT_TRUE(unit->mNavMesh->enabled()) << "walking";
    unit->IAmDead();
    Frames(3);
    EXPECT_FALSE(unit->mNavMesh->enabled());
    // Whatever lands on a corpse's contact list is let go on its next frame.
    unit->mEnemyInCollider.emplace_back(enemy);
    Frames(1);
    EXPECT_TRUE(unit->mEnemyInCollider.empty());
    EXPECT_FALSE(unit->mNavMesh->enabled());
}

namespace {

/// Notes, as it is torn down, whether the unit beside it still counts as living (-1: already gone).
class LivingWitness : public platform::ComponentT<LivingWitness> {
public:
    platform::Ref<RobotBase> mUnit;
    int* mSeen = nullptr;
    void OnDestroy() override {
        // The reference reads as null once the unit is destroyed, so the result tells three states
        // apart: 1 for living, 0 for still there but no longer living, -1 for gone.
        const RobotBase* unit = mUnit.get();
        if (mSeen) *mSeen = unit ? unit->IsLiving() : -1;
    }
};

}  // namespace

TEST_F(UnitTest, AUnitLivesWhileHiddenButNotOnceItsObjectIsBeingDestroyed) {
    platform::GameObject* go = platform::GameObject::Create("Unit");
    auto& witness = go->AddComponent<LivingWitness>();  // torn down before the unit
    RobotBase& unit = go->AddComponent<RobotBase>();
    // Starts at 2, a value the witness never writes, so the final check also fails if its
    // OnDestroy was not called.
    int seen = 2;
    witness.mUnit = &unit;
    witness.mSeen = &seen;
    EXPECT_TRUE(unit.IsLiving());
    go->SetActive(false);
    EXPECT_TRUE(unit.IsLiving()) << "hidden is not dead";
    go->SetActive(true);
    platform::Object::DestroyImmediate(go);
    EXPECT_EQ(seen, 0) << "its object is going, though the unit itself is not destroyed yet";
}

// --- Contacts and attacks -------------------------------------------------------------------------------

TEST_F(UnitTest, ContactsListEnemiesOnceIgnoreTheOwnSideAndReAimAtTheLatest) {
    RobotTeam* enemies = EnemyTeam("Officer_101", {{0, 0, 0.3f}, {6, 0, 8}});
    RobotTeam* friends = PlayerTeam(101, {0, 0, -0.6f});
    RobotBase* unit = Unit(friends, 2);  // the team's middle unit
    RobotBase* toucher = Unit(enemies, 0);
    RobotBase* far_target = Unit(enemies, 1);
    unit->transform().SetPosition({0, 0, -0.2f});
    unit->mAttackTarget = far_target;

    // The collision callbacks are called by hand with a contact that carries nothing but the other
    // object, so no physics frame is needed and the order of events is fixed.
    platform::Contact touch;
    touch.gameObject = &toucher->gameObject();
    unit->OnCollisionEnter(touch);
    // A repeated report of the same body must not add a second entry, or a single exit would leave
    // one behind.
    unit->OnCollisionEnter(touch);
    EXPECT_EQ(unit->mEnemyInCollider.size(), 1u);
    EXPECT_TRUE(unit->mIsAttacking);
    EXPECT_EQ(unit->mAttackTarget.get(), toucher) << "a far target gives way to the latest contact";
    EXPECT_TRUE(unit->mMeshAnimator->IsTriggerSet("attack"));

    platform::Contact mate;
    // A unit of the same team goes through the same callback but must not be listed, so the count
    // stays at the one enemy.
    mate.gameObject = &Unit(friends, 0)->gameObject();
    unit->OnCollisionEnter(mate);
    EXPECT_EQ(unit->mEnemyInCollider.size(), 1u);

    unit->OnCollisionExit(touch);
    EXPECT_TRUE(unit->mEnemyInCollider.empty());
    EXPECT_TRUE(unit->mIsAttacking) << "the cycle, once started, runs on";
}

TEST_F(UnitTest, AMeleeUnitStrikesAFarTargetOnceItsCycleRuns) {
    RobotBase* target = Unit(EnemyTeam("Officer_101", {{0, 0, 5}}));
    RobotBase* unit = Unit(PlayerTeam(101, {0, 0, 0}));
    unit->transform().SetPosition({0, 0, 0});
    unit->mAttackTarget = target;
    unit->mIsAttacking = true;
    // The state of a cycle already under way, with 0.05 s left. Two frames last about 0.067 s, so
    // exactly one blow falls, in the second frame, and the cool-down read afterwards is the
    // freshly reset one.
    unit->mCurrentCD = 0.05f;
    target->mCurrentHp = 100;
    unit->mDamage = 30;
    Frames(2);
    EXPECT_EQ(target->mCurrentHp, 70);
    // The target stood 5 away and was never touched; the blow itself has put it on the contact
    // list.
    EXPECT_TRUE(unit->HasContact(*target));
    EXPECT_FLOAT_EQ(unit->mCurrentCD, unit->mAttackCD) << "the cycle restarted";
}

TEST_F(UnitTest, TheHeavyAttackWaitsForAContactAndAStrikerBelowZeroDiesAfterItsBlow) {
    RobotBase* giant = Unit(PlayerTeam(301, {0, 0, 0}));
    RobotBase* target = Unit(EnemyTeam("Officer_101", {{0, 0, 5}}));
    giant->transform().SetPosition({0, 0, 0});
    giant->mAttackTarget = target;
    target->mCurrentHp = 100;
    giant->mDamage = 10;
    // Without a contact the heavy attack turns into walking: the target's health is unchanged and
    // the walk trigger is set.
    giant->AttackEnemy();
    EXPECT_EQ(target->mCurrentHp, 100) << "far and untouched: it walks on";
    EXPECT_TRUE(giant->mMeshAnimator->IsTriggerSet("walk"));

    giant->mEnemyInCollider.emplace_back(target);
    // The giant is already below zero when it strikes. The blow has to land first, taking the
    // target from 100 to 90, and only then does the giant die, so two dying units can still hit
    // each other.
    giant->mCurrentHp = -1;
    giant->AttackEnemy();
    EXPECT_EQ(target->mCurrentHp, 90);
    EXPECT_TRUE(giant->mIsDead);
}

// Bodies that slide together slowly can come to rest a hair apart, where physics reports no contact. A
// level-six officer never counts its target as far, and a giant's heavy blow needs a contact, so such a pair
// once stood swinging at each other for ever; touching is enough for a blow, a real gap is not.
struct TouchCase {
    bool giant_strikes;  // the enemy giant's heavy attack, else the level-six officer's melee attack
    float gap;           // metres between the two bodies
    bool lands;
};

TEST_F(UnitTest, ABlowLandsOnATargetThatTouchesWithoutAReportedContact) {
    float x = -6;  // each pair on its own spot
    for (const TouchCase& c : {TouchCase{false, 0.001f, true}, TouchCase{true, 0.001f, true},
                               TouchCase{false, 0.3f, false}, TouchCase{true, 0.3f, false}}) {
        // Stepped before use, so the pairs stand at x = -3, 0, 3 and 6 and keep clear of the
        // earlier pairs, which stay in the scene.
        x += 3;
        SCOPED_TRACE(::testing::Message() << (c.giant_strikes ? "giant" : "officer") << " gap " << c.gap);
        RobotBase* officer = Unit(PlayerTeam(106, {x, 0, 0}));
        RobotBase* giant = Unit(EnemyTeam("Giant_304", {{x, 0, 2}}));
        ASSERT_EQ(officer->mLevel, 6);
        officer->transform().SetPosition({x, 0, 0});
        // The centres are set the two radii plus the gap apart, so the gap is the free space
        // between the bodies: 0.001 still counts as touching, 0.3 does not.
        giant->transform().SetPosition({x, 0, officer->BodyRadius() + giant->BodyRadius() + c.gap});
        officer->mAttackTarget = giant;
        giant->mAttackTarget = officer;
        RobotBase* striker = c.giant_strikes ? giant : officer;
        RobotBase* victim = c.giant_strikes ? officer : giant;
        victim->mCurrentHp = 1000;
        striker->mDamage = 10;
        // With an empty contact list and no frame run before the blow, only the distance between
        // the bodies can let it land.
        ASSERT_TRUE(striker->mEnemyInCollider.empty());
        striker->AttackEnemy();
        EXPECT_EQ(victim->mCurrentHp, c.lands ? 990 : 1000);
        EXPECT_EQ(striker->Touches(*victim), c.lands);
    }
}

// --- A whole fight ---------------------------------------------------------------------------------------

TEST_F(UnitTest, TwoTeamsWalkTogetherFightAndOneSideIsWipedOut) {
    PlayerTeam(103, {0, 0, -6});
    EnemyTeam("Officer_101", {{-0.6f, 0, 6}, {0.6f, 0, 6}, {0, 0, 7}});
    mTable->mScore = 0;
    StartBattle();
    Frames(1);
    // Living(true) counts the player's side and Living(false) the enemy's. The limit of 1200
    // frames, 40 s, keeps a fight that never ends from hanging the test.
    for (int i = 0; i < 30 * 40 && Living(true) > 0 && Living(false) > 0; ++i)
        Frames(1);
    EXPECT_EQ(Living(false), 0) << "five level-3 office workers beat three level-1 ones";
    EXPECT_GT(Living(true), 0);
    // Three fallen officers at 10 gold each; the player's own losses add nothing.
    EXPECT_EQ(mTable->mScore, 30);
    EXPECT_GT(platform::Time::time(), 3) << "they had to walk first";
}

// Two giants that walk at each other meet and fight it out, whatever fell on the line between them before: a
// corpse must never hold the living apart (a level-six one once stayed solid and the fight never ended).
struct MeetingCase {
    const char* between;  // "EnemyUnit/<name>" of a unit killed midway once the fight has begun, "" for none
};

// GoogleTest finds this overload when it prints a parameter; without it a failure would show the
// struct as raw bytes.
void PrintTo(const MeetingCase& c, std::ostream* os) {
    *os << (*c.between ? c.between : "nothing") << " between";
}

class GiantsMeetTest : public UnitTest, public ::testing::WithParamInterface<MeetingCase> {};

TEST_P(GiantsMeetTest, TwoGiantsWalkingAtEachOtherMeetAndFightUntilOneFalls) {
    RobotBase* player = Unit(PlayerTeam(305, {0, 0, -3}));
    RobotBase* enemy = Unit(EnemyTeam("Giant_304", {{0, 0, 3}}));
    ASSERT_TRUE(player && enemy);
    // Looks at the first character, so the empty string of the first case gives no unit in the
    // middle.
    RobotBase* corpse = *GetParam().between ? Unit(EnemyTeam(GetParam().between, {{0, 0, 0}})) : nullptr;
    StartBattle();
    if (corpse) corpse->IAmDead();  // after the start, which would wake it again
    // Confirms that the giants aim at each other and not at the unit between them; otherwise they
    // might meet without the corpse having been put to the test.
    ASSERT_EQ(player->mAttackTarget.get(), enemy);
    ASSERT_EQ(enemy->mAttackTarget.get(), player);

    // At most 60 s; two giants held apart would run into this limit with both alive and fail the
    // checks below.
    for (int i = 0; i < 30 * 60 && player->IsLiving() && enemy->IsLiving(); ++i)
        Frames(1);
    // The flag stays set once a contact has started the cycle, even after the contact is lost, so
    // it can still be read when the fight is over.
    EXPECT_TRUE(player->mIsAttacking && enemy->mIsAttacking) << "they touched";
    EXPECT_FALSE(enemy->IsLiving()) << "the stronger giant wins; they stand " << player->DistanceTo(*enemy)
                                    << " m apart";
    EXPECT_TRUE(player->IsLiving());
}

INSTANTIATE_TEST_SUITE_P(Between, GiantsMeetTest,
                         ::testing::Values(MeetingCase{""}, MeetingCase{"Officer_101"},
                                           MeetingCase{"Officer_106"}),
                         [](const ::testing::TestParamInfo<MeetingCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and no empty one, so the case without a unit needs a word of
                             // its own.
                             return *info.param.between ? std::string(info.param.between)
                                                        : std::string("Nothing");
                         });
