/*
 * Checks the team templates as data and as live objects. Kinds() and LevelsOf() list the expected
 * roster, and the first three tests walk it by spawning every id to check parts, size and
 * strength. The remaining tests compare the committed files with fresh generator output, check
 * that bad component data is reported with its location, and follow JSON fields into the finished
 * components. A new kind or level has to be added to the two helpers, and the file counts of 37
 * change with it.
 */
#include "BattleFixture.h"

#include "battle/BossRobot.h"
#include "battle/RobotArcher.h"
#include "battle/RobotBomber.h"
#include "battle/RobotDog.h"
#include "battle/RobotGiant.h"
#include "battle/RobotMagic.h"
#include "battle/RobotSoldier.h"
#include "battle/RobotTeamEnemy.h"
#include "battle/UnitLook.h"
#include "platform/kernel/LayerMask.h"
#include "platform/kernel/TemplateFactory.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using namespace Vantor;
using platform::GameObject;

namespace {

// One row of the expected roster: the hundreds digit of the id, the number of units, their type
// and a check of their class. The checks return the cast pointer, which converts to true when the
// cast succeeds.
struct KindCase {
    int kind;
    int units;
    RobotUnitType type;
    std::function<bool(const RobotBase*)> isClass;
};

// Built once on first use and handed out by reference, so the loops can keep references to its
// rows.
const std::vector<KindCase>& Kinds() {
    static const std::vector<KindCase> kinds = {
        {1, 5, RobotUnitType::Officer,
         [](const RobotBase* u) { return dynamic_cast<const RobotSoldier*>(u); }},
        {2, 3, RobotUnitType::ChairThrower,
         [](const RobotBase* u) {
             // A dynamic_cast also accepts derived classes, so the bomber and magic classes have
             // to be ruled out by name; otherwise a template with the wrong class could pass as a
             // plain archer.
             return dynamic_cast<const RobotArcher*>(u) && !dynamic_cast<const RobotBomber*>(u) &&
                    !dynamic_cast<const RobotMagic*>(u);
         }},
        {3, 1, RobotUnitType::Fatty, [](const RobotBase* u) { return dynamic_cast<const RobotGiant*>(u); }},
        {4, 3, RobotUnitType::spear, [](const RobotBase* u) { return dynamic_cast<const RobotDog*>(u); }},
        {5, 4, RobotUnitType::StickMan,
         [](const RobotBase* u) {
             // Dogs are ruled out for the same reason.
             return dynamic_cast<const RobotSoldier*>(u) && !dynamic_cast<const RobotDog*>(u);
         }},
        {6, 2, RobotUnitType::bomber, [](const RobotBase* u) { return dynamic_cast<const RobotBomber*>(u); }},
        {7, 2, RobotUnitType::magic, [](const RobotBase* u) { return dynamic_cast<const RobotMagic*>(u); }},
    };
    return kinds;
}

// Five levels for each kind, and a sixth for kinds 1 and 2 alone.
std::vector<int> LevelsOf(int kind) {
    std::vector<int> levels = {1, 2, 3, 4, 5};
    if (kind == 1 || kind == 2) levels.push_back(6);
    return levels;
}

// Opens in binary mode so that the comparison is byte for byte. A file that cannot be opened gives
// an empty string, which then shows up as a difference from the generated text.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST_F(BattleTest, EveryRosterIdLoadsWithItsUnitsAndParts) {
    int loaded = 0;
    for (const KindCase& k : Kinds()) {
        for (int level : LevelsOf(k.kind)) {
            // The kind supplies the hundreds and the level the rest: kind 2 at level 6 is 206.
            const int id = k.kind * 100 + level;
            SCOPED_TRACE("Team/" + std::to_string(id));
            RobotTeam* team = SpawnTeam(id);
            ASSERT_NE(team, nullptr);
            ++loaded;
            EXPECT_EQ(team->mTeamID, id);
            EXPECT_FALSE(team->mTeamName.empty());
            EXPECT_EQ(team->mTeamIconSprite.size(), 3u);
            EXPECT_EQ(team->gameObject().layer(), GameLayers::Player);
            ASSERT_TRUE(team->mAnimator);
            EXPECT_EQ(team->mAnimator->controller()->name(), "Team");
            // The block body sits on the "robot_root" child, on the Block layer.
            ASSERT_TRUE(team->mRigidbody);
            ASSERT_TRUE(team->mCollider);
            EXPECT_EQ(team->mCollider->gameObject().name(), "robot_root");
            EXPECT_EQ(team->mCollider->gameObject().layer(), GameLayers::Block);
            EXPECT_TRUE(team->mRigidbody->isKinematic());
            // The five-star part must be present from level 5 up and absent below it, so both
            // directions are checked.
            EXPECT_EQ(team->m5StarGrow.get() != nullptr, level >= 5);

            ASSERT_EQ(team->mRobotList.size(), static_cast<size_t>(k.units));
            for (RobotBase* unit : team->Units()) {
                EXPECT_TRUE(k.isClass(unit)) << unit->gameObject().name();
                EXPECT_EQ(unit->mRobotUnitType, k.type);
                EXPECT_EQ(unit->mUnitID, id);
                EXPECT_EQ(unit->mLevel, level);
                EXPECT_EQ(unit->mRobotTeam.get(), team);
                EXPECT_EQ(unit->gameObject().layer(), GameLayers::Player);
                EXPECT_TRUE(unit->mIsPlayer);
                ASSERT_TRUE(unit->mRigidbody);
                EXPECT_TRUE(unit->mRigidbody->isKinematic()) << "units stand still on the grid";
                // The later slot test casts this collider to a capsule without checking, so the
                // kind of collider is pinned here.
                EXPECT_NE(dynamic_cast<platform::CapsuleCollider*>(unit->mCollider.get()), nullptr);
                ASSERT_TRUE(unit->mMeshAnimator);
                EXPECT_EQ(unit->mMeshAnimator->controller()->name(), "Unit");
                ASSERT_TRUE(unit->mNavMesh);
                EXPECT_FALSE(unit->mNavMesh->enabled()) << "the creation step switches the agent off";
                ASSERT_TRUE(unit->mRenderer);
                EXPECT_EQ(unit->mRenderer->mScheme, UnitColorScheme::Player);
                EXPECT_EQ(unit->mRenderer->mLevel, level);
                EXPECT_EQ(unit->mRenderer->materials().size(), 2u);
                ASSERT_TRUE(unit->mPerfectTail);
                EXPECT_FALSE(unit->mPerfectTail->activeSelf());
                if (unit->IsArcher()) {
                    // The static_cast relies on IsArcher() being true for RobotArcher and the
                    // classes derived from it.
                    EXPECT_TRUE(static_cast<RobotArcher*>(unit)->mFirePoint);
                }
            }
        }
    }
    // Seven kinds with five levels give 35, and the sixth level of kinds 1 and 2 brings it to 37.
    EXPECT_EQ(loaded, 37);
}

TEST_F(BattleTest, EveryUnitStaysInsideItsSlot) {
    // Slots stand 1.6 m apart: a unit's body must end within 0.8 m of the team's centre on x and z.
    for (const KindCase& k : Kinds()) {
        for (int level : LevelsOf(k.kind)) {
            SCOPED_TRACE(k.kind * 100 + level);
            RobotTeam* team = SpawnTeam(k.kind * 100 + level);
            ASSERT_NE(team, nullptr);
            for (RobotBase* unit : team->Units()) {
                auto* capsule = static_cast<platform::CapsuleCollider*>(unit->mCollider.get());
                // Collider sizes are given before scaling, so the radius and half length have to
                // be multiplied by the unit's scale.
                const float s = unit->transform().localScale().x;
                // Direction 2 means the capsule lies along z, where it reaches half its height; in
                // any other direction its reach on z is the radius.
                const float half = capsule->direction() == 2 ? capsule->height() / 2 : capsule->radius();
                const platform::Vector3 p = unit->transform().localPosition();
                // The distance of the unit's centre from the team's centre plus its scaled reach
                // is the outermost point of the body. Growth by level therefore uses up the room
                // that the unit's position leaves.
                EXPECT_LE(std::abs(p.x) + capsule->radius() * s, 0.8f);
                EXPECT_LE(std::abs(p.z) + half * s, 0.8f);
                // Level 1 has scale 1, level 2 has 1.08 and level 3 has about 1.166.
                EXPECT_NEAR(s, std::pow(1.08f, level - 1), 1e-3f) << "+8 % a level";
            }
        }
    }
}

TEST_F(BattleTest, OneTeamOfTheNextLevelOutweighsTheTwoMergedIntoIt) {
    for (const KindCase& k : Kinds()) {
        // Stops at 4 because the next level is spawned too, and 5 is the highest level that every
        // kind has.
        for (int level = 1; level < 5; ++level) {
            SCOPED_TRACE(k.kind * 100 + level);
            RobotTeam* low = SpawnTeam(k.kind * 100 + level);
            RobotTeam* high = SpawnTeam(k.kind * 100 + level + 1);
            ASSERT_TRUE(low && high);
            // Sums health and damage over all units of a team, so teams are compared as a whole
            // even if their unit counts differ. The outputs are zeroed first, which is why the
            // callers may pass uninitialised floats.
            auto totals = [](const RobotTeam& t, float& hp, float& blow) {
                hp = blow = 0;
                for (RobotBase* u : t.Units()) {
                    hp += u->mHP;
                    blow += u->mDamage;
                }
            };
            float low_hp, low_blow, high_hp, high_blow;
            totals(*low, low_hp, low_blow);
            totals(*high, high_hp, high_blow);
            EXPECT_GE(high_hp, 2 * low_hp);
            // Two merged teams have twice the health and twice the damage, so the product must
            // grow at least fourfold. With 100 health and 10 damage in the lower team, the higher
            // one needs a product of at least 200 times 20, or 4000.
            EXPECT_GE(high_hp * high_blow, 2 * low_hp * (2 * low_blow))
                << "health times damage of both merged teams";
        }
    }
}

TEST_F(BattleTest, CommittedTeamFilesMatchTheirGenerator) {
    // The process id in the name keeps test runs that happen side by side from writing into each
    // other's directory.
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("quibbet-team-templates-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same id may have left, since stray files would be
    // counted below.
    std::filesystem::remove_all(out);
    const std::string command = std::string(QUIBBET_BINARY_DIR "/tools/quibbet-team-templates --data ") +
                                QUIBBET_SOURCE_DIR "/data --out " + out.string() + " > /dev/null";
    // A failed generator run ends the test here, before the output directory is read. Only
    // standard output is discarded, so the tool's error messages stay visible.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::filesystem::path committed = QUIBBET_SOURCE_DIR "/data/templates/Team";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        ++files;
        // Walking the generated files catches committed ones that are outdated or absent. The
        // count further down covers the opposite case of a committed file with no generated
        // counterpart.
        EXPECT_EQ(ReadFile(entry.path()), ReadFile(committed / entry.path().filename()))
            << entry.path().filename() << " is stale: run quibbet-team-templates --data data";
    }
    EXPECT_EQ(files, 37);
    int shipped = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(committed))
        ++shipped;
    EXPECT_EQ(shipped, files) << "a team file that the generator does not write";
    std::filesystem::remove_all(out);
}

TEST_F(BattleTest, BadComponentDataIsReportedWithItsEntry) {
    struct Case {
        const char* component;
        const char* message;
    };
    // Each row breaks one rule: a misspelt or unknown field, a name outside its enumeration, a
    // number below its minimum, or a value of the wrong type or shape. The message has to name the
    // field concerned.
    const Case cases[] = {
        {R"({"type": "RobotSoldier", "mHp": 10})", "unknown field \"mHp\""},
        {R"({"type": "RobotSoldier", "mRobotUnitType": "Ninja"})", "\"mRobotUnitType\" must be one of"},
        {R"({"type": "RobotDog", "mLevel": 0})", "\"mLevel\" must be an integer >= 1"},
        {R"({"type": "RobotArcher", "mAttackCD": "fast"})", "\"mAttackCD\" must be a number"},
        {R"({"type": "RobotTeam", "mTeamIconSprite": ["a", 2]})",
         "\"mTeamIconSprite\" must be a list of strings"},
        {R"({"type": "RobotTeam", "mForceDirection": [0, 1]})", "\"mForceDirection\" must be [x, y, z]"},
        {R"({"type": "UnitLook", "mScheme": "Green"})", "\"mScheme\" must be one of"},
        {R"({"type": "UnitLook", "mMaterials": [{"name": "a", "color": "red"}]})",
         "\"mMaterials\" must be a list"},
        {R"({"type": "RobotTeamCollider", "mTeam": 1})", "unknown field \"mTeam\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // The component is wrapped as the first one of the first child, so that the error path has
        // a nested place to report: /children/0/components/0.
        const auto doc = nlohmann::json::parse(std::string(R"({"name": "t", "children": [{"components": [)") +
                                               c.component + "]}]}");
        std::string error;
        EXPECT_EQ(platform::TemplateFactory::Build(doc, "Team/bad.json", error), nullptr);
        // File name and path are matched as one string, so the message must lead from the file
        // straight to the entry.
        EXPECT_NE(error.find("Team/bad.json: /children/0/components/0"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(BattleTest, TemplateFieldsReachTheComponents) {
    // Describes an enemy team with one boss, touching each sort of field: numbers, text, flags,
    // vectors, enumeration names, a single material and a list of materials.
    const auto doc = nlohmann::json::parse(R"({
        "name": "t", "layer": "AI",
        "components": [{"type": "RobotTeamEnemy", "mTeamID": 703, "mTeamName": "Magic", "mForceFator": 2.5,
                        "mIsSeperateHitTeammate": true, "mVelocity": [0, 0, -1]}],
        "children": [{"name": "u", "layer": "AI", "components": [
            {"type": "BossRobot", "mUnitID": 306, "mRobotUnitType": "boss", "mLevel": 12, "mHP": 5400,
             "mDamage": 7, "mAttackCD": 2, "mIsAwardBoss": true, "mAwardBossPos": [0, 0, 50],
             "DeadMat": {"name": "Ash", "color": "#102030"}},
            {"type": "UnitLook", "mScheme": "Boss", "mKind": "boss", "mLevel": 7,
             "mMaterials": [{"name": "Glow", "color": "#ff0000", "dim": false}]}]}]})");
    std::string error;
    GameObject* t = platform::TemplateFactory::Build(doc, "test", error);
    ASSERT_NE(t, nullptr) << error;
    // The checks run on an instance, because a template does not awake and so collects no units
    // into its list.
    GameObject* go = GameObject::Instantiate(*t);
    auto* team = go->GetComponent<RobotTeam>();
    // The lookup by the base type RobotTeam must find the derived component that the JSON named.
    ASSERT_NE(dynamic_cast<RobotTeamEnemy*>(team), nullptr);
    EXPECT_EQ(team->mTeamID, 703);
    EXPECT_EQ(team->mTeamName, "Magic");
    EXPECT_FLOAT_EQ(team->mForceFator, 2.5f);
    EXPECT_TRUE(team->mIsSeperateHitTeammate);
    EXPECT_FLOAT_EQ(team->mVelocity.z, -1);
    // The child in the JSON has to be collected as the team's single unit before it can be cast to
    // a boss.
    ASSERT_EQ(team->mRobotList.size(), 1u);
    auto* boss = dynamic_cast<BossRobot*>(team->mRobotList[0].get());
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->mUnitID, 306);
    EXPECT_EQ(boss->mRobotUnitType, RobotUnitType::boss);
    EXPECT_EQ(boss->mLevel, 12);
    EXPECT_FLOAT_EQ(boss->mHP, 5400);
    // The JSON sets mHP alone; the current health has to be taken over from it.
    EXPECT_FLOAT_EQ(boss->mCurrentHp, 5400) << "a boss starts at full health";
    EXPECT_FLOAT_EQ(boss->mAttackCD, 2);
    EXPECT_TRUE(boss->mIsAwardBoss);
    EXPECT_FLOAT_EQ(boss->mAwardBossPos.z, 50);
    EXPECT_EQ(boss->DeadMat.mName, "Ash");
    // The hex text "#102030" must give the same colour as the number 0x102030.
    EXPECT_EQ(boss->DeadMat.mColor, platform::Color::FromRgb(0x102030));
    EXPECT_FALSE(boss->mIsPlayer);
    ASSERT_TRUE(boss->mRenderer);
    // The explicit list replaces the default look, so there is one material here instead of the
    // two that roster units have.
    ASSERT_EQ(boss->mRenderer->materials().size(), 1u);
    EXPECT_EQ(boss->mRenderer->materials()[0].mName, "Glow");
}
