/*
 * Checks the shipped battle content against the rules the game relies on, mostly by loading
 * templates and reading them without starting a battle. Level rows lead to a stage and a
 * formation, and a formation's placeholders lead by name to catalogue units, whose health and
 * damage are added up to judge balance. Units gathers both placeholder units and units standing
 * directly in a formation, so waves, bosses and bonus levels are measured alike. The last two
 * tests cover the content checker's messages and compare the committed files with a fresh run of
 * the generator.
 */
#include "BattleSetupFixture.h"

#include "battle/BattleContentCheck.h"
#include "battle/BossAlienHorror.h"
#include "battle/BossAlienSerpent.h"
#include "battle/BossMetalon.h"
#include "battle/BossRobot.h"
#include "battle/BossSpiderlingVenom.h"
#include "battle/BossToonLizard.h"
#include "battle/RobotAwardBoss.h"
#include "battle/RobotEnemyPlaceholder.h"
#include "battle/RobotFireDemon.h"
#include "battle/RobotGolem.h"
#include "battle/RobotTeamEnemy.h"
#include "battle/StageProp.h"
#include "battle/StageScenery.h"
#include "platform/physics/BoxCollider.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

using namespace Vantor;
using platform::GameObject;
using Vantor::testing::BattleSetupTest;

namespace {

/// Units per team of each kind, as the unit stats were tuned for (data/tables/README.md).
const std::map<int, size_t> kUnitsPerTeam = {{1, 5}, {2, 3}, {3, 1}, {4, 3}, {5, 4}, {6, 2}, {7, 2}};

// Maps the boss name written in a level row to a test of the unit's class. A dynamic_cast gives
// null for another class, which becomes false. The map is built on the first call and shared
// afterwards.
const std::map<std::string, std::function<bool(const RobotBase*)>>& BossClasses() {
    static const std::map<std::string, std::function<bool(const RobotBase*)>> classes = {
        {"BossAlienHorror", [](const RobotBase* u) { return dynamic_cast<const BossAlienHorror*>(u); }},
        {"BossAlienSerpent", [](const RobotBase* u) { return dynamic_cast<const BossAlienSerpent*>(u); }},
        {"BossMetalon", [](const RobotBase* u) { return dynamic_cast<const BossMetalon*>(u); }},
        {"BossRobot", [](const RobotBase* u) { return dynamic_cast<const BossRobot*>(u); }},
        {"BossSpiderlingVenom",
         [](const RobotBase* u) { return dynamic_cast<const BossSpiderlingVenom*>(u); }},
        {"BossToonLizard", [](const RobotBase* u) { return dynamic_cast<const BossToonLizard*>(u); }},
        {"RobotFireDemon", [](const RobotBase* u) { return dynamic_cast<const RobotFireDemon*>(u); }},
        {"RobotGolem", [](const RobotBase* u) { return dynamic_cast<const RobotGolem*>(u); }},
    };
    return classes;
}

// Sums for one wave. The zero defaults let the first wave be compared with an empty predecessor
// like any later one.
struct Strength {
    int units = 0;
    double hp = 0;
    double damage = 0;
};

class BattleContentTest : public BattleSetupTest {
protected:
    /// The catalogue unit a placeholder names (a test failure when there is none).
    RobotBase* UnitOf(const GameObject& placeholder) {
        // The unit is found by the placeholder's object name. An unknown name records a failure
        // and still returns null, because ASSERT cannot be used in a function that returns a
        // value; callers must test the result.
        RobotBase* unit = BattleBuilder::LoadShippedUnit(placeholder.name());
        EXPECT_NE(unit, nullptr) << placeholder.name();
        return unit;
    }
    /// The units a formation fields: its placeholders' catalogue units and the units standing in it.
    std::vector<RobotBase*> Units(const GameObject& formation) {
        // Units standing in the formation come first, followed by those the placeholders stand
        // for. A placeholder without a unit is left out after UnitOf has reported it, so the list
        // holds no null entries.
        std::vector<RobotBase*> out = formation.GetComponentsInChildren<RobotBase>(true);
        for (RobotEnemyPlaceholder* p : formation.GetComponentsInChildren<RobotEnemyPlaceholder>(true))
            if (RobotBase* unit = UnitOf(p->gameObject())) out.push_back(unit);
        return out;
    }
};

// Reads the bytes unchanged. A file that cannot be opened yields an empty string, so a missing
// committed file shows up as a difference from a generated file with content.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST_F(BattleContentTest, EveryLevelRowOfEveryChapterResolvesItsStageFormationAndPlaceholders) {
    for (int chapter = 0; chapter < ConfigManager::kChapterCount; ++chapter) {
        LoadLevelTable(chapter);
        // Stops at once on a wrong row count, since the checks on bonus levels depend on a row's
        // position in the table.
        ASSERT_EQ(mConfig->mLevelConfig.size(), 60u) << "chapter " << chapter + 1;
        for (size_t i = 0; i < mConfig->mLevelConfig.size(); ++i) {
            const ConfigManager::LevelConfig& row = mConfig->mLevelConfig[i];
            const std::string where =
                "chapter " + std::to_string(chapter + 1) + " level " + std::to_string(i + 1);
            const GameObject* stage =
                platform::Resources::TryLoad(BattleBuilder::kStagePrefix + row.mStageName);
            ASSERT_NE(stage, nullptr) << where << ": " << row.mStageName;
            EXPECT_NE(stage->GetComponent<StageScenery>(), nullptr) << where;
            const std::string path = BattleBuilder::kEnemyPrefix + row.mEnemyName;
            const GameObject* formation = platform::Resources::TryLoad(path);
            ASSERT_NE(formation, nullptr) << where << ": " << path;
            // Comparing with an empty list, rather than testing for emptiness, makes a failure
            // print the problems found.
            EXPECT_EQ(
                BattleContentCheck::CheckFormation(
                    *formation, path,
                    [](const std::string& name) { return BattleBuilder::LoadShippedUnit(name) != nullptr; }),
                std::vector<std::string>{})
                << where;

            // The boss the row names stands in its formation; bonus levels field the bonus target.
            const std::vector<RobotBase*> units = Units(*formation);
            if (!row.mBossName.empty()) {
                // The name must be known before at() is called below, which would throw for a
                // missing key and cut the test short without naming the row.
                ASSERT_TRUE(BossClasses().count(row.mBossName)) << where << ": " << row.mBossName;
                const auto& is_boss = BossClasses().at(row.mBossName);
                // Exactly one unit of the boss's class is required, so a formation with two of
                // them fails as well as one with none.
                EXPECT_EQ(std::count_if(units.begin(), units.end(), is_boss), 1)
                    << where << ": " << row.mBossName;
            }
            // The index starts at 0, so i = 9 is level 10, the first bonus level. With 60 rows a
            // chapter has six of them.
            const bool bonus = (i + 1) % 10 == 0;
            // A bonus target must have the right class, carry the award flag and meet both level
            // conditions. On other levels the count has to be 0, so a stray target is caught too.
            const auto award = std::count_if(units.begin(), units.end(), [](const RobotBase* u) {
                return dynamic_cast<const RobotAwardBoss*>(u) && u->mIsAwardBoss && u->IdLevel() == 6 &&
                       u->mLevel > 9;
            });
            EXPECT_EQ(award, bonus ? 1 : 0) << where;
            // The colour must lie between 0 and 4.
            EXPECT_GE(row.mColor, 0) << where;
            EXPECT_LT(row.mColor, 5) << where;
        }
    }
}

TEST_F(BattleContentTest, WavesFieldTheTunedTeamsAndEachIsStrongerThanTheLast) {
    Strength last;
    for (int n = 1; n <= 30; ++n) {
        char name[16];
        // Two digits with a leading zero match the template names, so n = 7 gives "Wave07".
        std::snprintf(name, sizeof name, "Wave%02d", n);
        const GameObject* formation =
            platform::Resources::TryLoad(BattleBuilder::kEnemyPrefix + std::string(name));
        ASSERT_NE(formation, nullptr) << name;
        Strength s;
        for (const RobotTeamEnemy* team : formation->GetComponentsInChildren<RobotTeamEnemy>(true)) {
            // The hundreds of the team id are the unit kind: 101 / 100 is 1, which calls for 5
            // units. A kind missing from the table makes at() throw.
            const auto placeholders = team->gameObject().GetComponentsInChildren<RobotEnemyPlaceholder>(true);
            EXPECT_EQ(placeholders.size(), kUnitsPerTeam.at(team->mTeamID / 100))
                << name << " team " << team->mTeamID;
            for (const RobotEnemyPlaceholder* p : placeholders) {
                const RobotBase* unit = UnitOf(p->gameObject());
                // UnitOf has already recorded the failure, so the loop moves on rather than
                // reading a null unit.
                if (!unit) continue;
                // The team id doubles as the unit id, so a team may not mix kinds or levels.
                EXPECT_EQ(unit->mUnitID, team->mTeamID) << name;
                ++s.units;
                s.hp += unit->mHP;
                s.damage += unit->mDamage;
            }
        }
        // Health alone decides which wave is stronger; damage may fall from one wave to the next
        // without failing here.
        EXPECT_GT(s.hp, last.hp) << name << " is not stronger than the wave before";
        if (n == 1) {
            // The first wave is 3 teams of 5 identical units, so each has 1875 / 15 = 125 health
            // and 300 / 15 = 20 damage. These totals pin the values, where the comparison between
            // waves checks just their order.
            EXPECT_EQ(s.units, 15);
            EXPECT_DOUBLE_EQ(s.hp, 1875);
            EXPECT_DOUBLE_EQ(s.damage, 300);
        }
        if (n == 30) {
            EXPECT_EQ(s.units, 65);
            EXPECT_DOUBLE_EQ(s.hp, 771450);
            EXPECT_DOUBLE_EQ(s.damage, 115072);
        }
        last = s;
    }
}

TEST_F(BattleContentTest, ChapterOneClimbsWithoutWallsFromLevelElevenOn) {
    // From level 11 every wave level fields at least the health of the wave level before it and at most
    // 15 % more: the army grows a little every battle, so a big step would stop a player for tries on end.
    LoadLevelTable(0);
    double last = 0;
    int last_level = 0;
    for (size_t i = 0; i < mConfig->mLevelConfig.size(); ++i) {
        const int level = static_cast<int>(i) + 1;
        const ConfigManager::LevelConfig& row = mConfig->mLevelConfig[i];
        // Boss and bonus levels are skipped without touching last, so the wave level after one is
        // compared with the wave level before it.
        if (!row.mBossName.empty() || level % 10 == 0) continue;
        const GameObject* formation =
            platform::Resources::TryLoad(BattleBuilder::kEnemyPrefix + row.mEnemyName);
        ASSERT_NE(formation, nullptr) << row.mEnemyName;
        double hp = 0;
        for (const RobotBase* unit : Units(*formation))
            hp += unit->mHP;
        // Levels up to 11 set the base without being judged. From there on, a level following one
        // with 1000 health must field between 1000 and 1150.
        if (level > 11) {
            EXPECT_GE(hp, last) << "level " << level << " (" << row.mEnemyName << ") after " << last_level;
            EXPECT_LE(hp, 1.15 * last)
                << "level " << level << " (" << row.mEnemyName << ") after " << last_level;
        }
        last = hp;
        last_level = level;
    }
}

TEST_F(BattleContentTest, BossAndBonusFormationsHoldTheirLeaderWithItsOwnValues) {
    struct LeaderCase {
        const char* formation;
        float hp;
        float damage;
    };
    // A damage of -1 marks a bonus target, for which neither damage nor the id level is compared.
    for (const LeaderCase& c : {LeaderCase{"Boss01", 3500, 177}, LeaderCase{"Boss18", 385600, 13630},
                                LeaderCase{"Bonus01", 40000, -1}, LeaderCase{"Bonus05", 659800, -1}}) {
        const GameObject* formation =
            platform::Resources::TryLoad(BattleBuilder::kEnemyPrefix + std::string(c.formation));
        ASSERT_NE(formation, nullptr) << c.formation;
        std::vector<RobotBase*> leaders;
        // Escorts in the formation are passed over: a leader has the award flag or the boss unit
        // type, and there must be exactly one.
        for (RobotBase* unit : Units(*formation))
            if (unit->mIsAwardBoss || unit->mRobotUnitType == RobotUnitType::boss) leaders.push_back(unit);
        ASSERT_EQ(leaders.size(), 1u) << c.formation;
        EXPECT_FLOAT_EQ(leaders[0]->mHP, c.hp) << c.formation;
        if (c.damage >= 0) {
            EXPECT_FLOAT_EQ(leaders[0]->mDamage, c.damage) << c.formation;
            EXPECT_EQ(leaders[0]->IdLevel(), 7) << c.formation;
        }
    }
    // The three formations of AddBoss: their boss stands in them, in an enemy team.
    for (const char* path : BattleBuilder::kBossFormations) {
        const GameObject* formation = platform::Resources::TryLoad(path);
        ASSERT_NE(formation, nullptr) << path;
        EXPECT_TRUE(formation->GetComponentsInChildren<RobotEnemyPlaceholder>(true).empty()) << path;
        const auto units = formation->GetComponentsInChildren<RobotBase>(true);
        ASSERT_EQ(units.size(), 1u) << path;
        // The boss needs a team above it, because a team takes its units from its own children
        // when it is created; without one the boss would not join the roster.
        EXPECT_NE(units[0]->gameObject().GetComponentInParent<RobotTeamEnemy>(), nullptr) << path;
    }
}

TEST_F(BattleContentTest, StagesHaveDieTriggersAtBothEndsAndKeepTheFightingLaneClear) {
    for (const char* name : {"Grass", "Desert", "Snow", "Lava", "City"}) {
        const GameObject* stage =
            platform::Resources::TryLoad(BattleBuilder::kStagePrefix + std::string(name));
        ASSERT_NE(stage, nullptr) << name;
        std::vector<float> die_z;
        for (const platform::BoxCollider* box : stage->GetComponentsInChildren<platform::BoxCollider>(true))
            if (box->gameObject().name() == "die") {
                // A trigger reports contact without blocking, so units can pass into the volume at
                // the field's end instead of being stopped by it.
                EXPECT_TRUE(box->isTrigger()) << name;
                EXPECT_EQ(box->gameObject().layer(), GameLayers::Ground) << name;
                die_z.push_back(box->gameObject().transform().position().z);
            }
        ASSERT_EQ(die_z.size(), 2u) << name;
        // The smaller and larger z are picked explicitly, so the order of the two objects within
        // the stage does not matter.
        EXPECT_LT(std::min(die_z[0], die_z[1]), -15.0f) << name;
        EXPECT_GT(std::max(die_z[0], die_z[1]), 17.0f) << name;
        for (const StageProp* prop : stage->GetComponentsInChildren<StageProp>(true)) {
            // Props that are not obstacles are decoration for this test and may stand anywhere.
            if (!prop->mIsObstacle) continue;
            // Obstacles stand at the field's edge, clear of the grid's and the formation's columns.
            EXPECT_GT(std::abs(prop->transform().position().x), 6.5f)
                << name << " " << prop->gameObject().name();
            // The collider has to sit on the prop's own object; one on a child would not satisfy
            // this lookup.
            EXPECT_NE(prop->gameObject().GetComponent<platform::BoxCollider>(), nullptr) << name;
        }
    }
}

TEST_F(BattleContentTest, TheCheckReportsPlaceholdersOutsideATeamOrMissingFromTheCatalogue) {
    // The broken formation holds one correct placeholder and three mistakes: an unknown unit in a
    // team, a known unit outside any team, and a team with no units. The correct one must not be
    // reported.
    GameObject* formation = platform::Resources::CreateTemplate("Enemy/Broken", "Broken");
    GameObject* team = GameObject::Create("Team", &formation->transform());
    team->AddComponent<RobotTeamEnemy>();
    GameObject::Create("Officer_101", &team->transform())->AddComponent<RobotEnemyPlaceholder>();
    GameObject::Create("Ghost_101", &team->transform())->AddComponent<RobotEnemyPlaceholder>();
    GameObject::Create("Officer_101", &formation->transform())->AddComponent<RobotEnemyPlaceholder>();
    GameObject::Create("Empty", &formation->transform())->AddComponent<RobotTeamEnemy>();

    BattleContentCheck check;
    // TemplateExists also examines the formation and stores what it finds. Since the second call
    // adds nothing, the total below stays at 3 instead of 6.
    EXPECT_TRUE(check.TemplateExists("Enemy/Broken"));
    EXPECT_TRUE(check.TemplateExists("Enemy/Broken"));  // checked once
    // A missing path is answered with false and adds no entry to problems().
    EXPECT_FALSE(check.TemplateExists("Enemy/Missing"));
    // The shipped boss formations pass without a problem, so this call leaves the count unchanged.
    check.CheckBossFormations();
    ASSERT_EQ(check.problems().size(), 3u);
    // The order is part of what is checked: the empty team comes first and the placeholders
    // follow, although the empty team was created last.
    EXPECT_EQ(check.problems()[0], "\"Enemy/Broken\": team \"Empty\" holds no unit");
    EXPECT_EQ(check.problems()[1],
              "\"Enemy/Broken\": placeholder \"Ghost_101\" names no enemy unit (no template "
              "\"EnemyUnit/Ghost_101\")");
    EXPECT_EQ(check.problems()[2], "\"Enemy/Broken\": placeholder \"Officer_101\" stands in no enemy team");
}

TEST_F(BattleContentTest, TheCommittedContentIsWhatTheGeneratorWrites) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("quibbet-battle-content-" + std::to_string(::getpid()));
    // Clears leftovers of an earlier run that had the same process id, because a stale file would
    // be compared as if it were freshly written. A folder that does not exist is no error.
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out / "tables");
    // The unit table is the input handed to the generator, which reads and writes below the folder
    // given by --data. Working on a copy leaves the source tree untouched.
    std::filesystem::copy_file(QUIBBET_SOURCE_DIR "/data/tables/robot.csv", out / "tables" / "robot.csv");
    const std::string command = std::string(QUIBBET_BINARY_DIR "/tools/quibbet-battle-content --data ") +
                                out.string() + " > /dev/null";
    // A nonzero exit ends the test here, before an incomplete output folder is compared.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int compared = 0;
    for (const char* folder : {"templates/EnemyUnit", "templates/Enemy", "templates/Stage", "animators"}) {
        std::set<std::string> written;
        for (const auto& entry : std::filesystem::directory_iterator(out / folder)) {
            // Remembering the names allows the opposite check below: this loop finds changed or
            // missing committed files, the later one finds committed files the generator no longer
            // writes.
            written.insert(entry.path().filename().string());
            const std::filesystem::path committed =
                std::filesystem::path(QUIBBET_SOURCE_DIR "/data") / folder / entry.path().filename();
            EXPECT_EQ(ReadFile(entry.path()), ReadFile(committed))
                << committed << " differs from a fresh run";
            ++compared;
        }
        if (std::string(folder) == "animators") continue;  // shared with other controllers
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(QUIBBET_SOURCE_DIR "/data") / folder))
            EXPECT_TRUE(written.count(entry.path().filename().string()))
                << entry.path() << " is not generated";
    }
    // The sum is 166 files. A fixed total catches a generator that writes too little, which the
    // loops alone could miss because an empty folder offers nothing to compare. The 72 units match
    // the catalogue size of 49 + 18 + 5.
    EXPECT_EQ(compared, 72 + 56 + 25 + 5 + 8);  // units, formations, chapter 1's steps, stages, bosses
    // Differences are recorded with EXPECT, which lets the test run on, so the folder is removed
    // even when files do not match.
    std::filesystem::remove_all(out);
}
