/*
 * Feeds small hand-written tables to each converter and checks the rows it puts into a
 * ConfigManager and the problems it returns. Most tests write their text through the fixture's
 * table folder with ConvertFiles; the defect test gives each case a folder of its own. Together
 * they pin down how the tables are read: blank and short lines are skipped, fields are trimmed,
 * and a bad value is reported with its file, line and field.
 */
#include "config/BossConfig.h"
#include "config/BuyConfig.h"
#include "config/ChapterConfig.h"
#include "config/CommonConfig.h"
#include "config/ConfigFixture.h"
#include "config/LevelConfig.h"
#include "config/LevelUpSixConfig.h"
#include "config/RobotConfig.h"

#include <string>
#include <vector>

namespace Vantor {
namespace {

using Converters = testing::ConfigTest;

// Converts with `converter` from a folder holding only `files` (name, text) into a fresh manager.
template <class C>
std::vector<std::string> ConvertFiles(Converters& t, C& converter, ConfigManager& into,
                                      std::initializer_list<std::pair<std::string, std::string>> files) {
    // The folder lasts for the whole test: a repeated name overwrites the earlier table, and
    // tables with other names stay beside it.
    for (const auto& [name, text] : files)
        t.WriteTable(name, text);
    // Problems are handed back as text and not checked here, so each caller must compare them or
    // expect none.
    std::vector<std::string> problems;
    for (const TableProblem& p : converter.Convert(into, t.TableFolder()))
        problems.push_back(p.ToString());
    return problems;
}

// Expects text with bare newlines; a carriage return already in front of one would be doubled.
std::string Crlf(std::string text) {
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

TEST_F(Converters, CommonTableReadsSixLinesByPositionWhateverTheLineEnds) {
    const std::string text = "1.5,2\n1,1.1,1.2,1.3,1.5\n\n3,7\n106,102,107\n204,205\n300,180,90,35\n\n";
    // The same table with plain newlines, with carriage returns, and with a UTF-8 byte order mark
    // in front. The mark must not become part of the first number, 1.5.
    for (const std::string& variant : {text, Crlf(text), "\xEF\xBB\xBF" + text}) {
        CommonConfig common;
        ConfigManager c;
        EXPECT_TRUE(ConvertFiles(*this, common, c, {{"common.csv", variant}}).empty());
        EXPECT_FLOAT_EQ(c.mUnitSpeed, 1.5f);
        EXPECT_FLOAT_EQ(c.mUnitPerfectSpeed, 2.0f);
        EXPECT_EQ(c.mUnitPowerFactor, (std::vector<float>{1, 1.1f, 1.2f, 1.3f, 1.5f}));
        EXPECT_EQ(c.mUnitUnLockLevel, (std::vector<int>{3, 7}));
        // The fourth and fifth lines with content are joined into one order: 106, 102, 107, then
        // 204, 205.
        EXPECT_EQ(c.mUnitUnLockOrder, (std::vector<int>{106, 102, 107, 204, 205}));
        EXPECT_EQ(c.mUnitUnLockNumber, 3);
        EXPECT_EQ(c.mPerfectAngle, (std::vector<float>{300, 180, 90, 35}));
    }
    CommonConfig common;
    ConfigManager c;
    // The blank line does not count towards the six, so this text has five.
    EXPECT_EQ(ConvertFiles(*this, common, c, {{"common.csv", "1,1\n1\n2\n3\n\n4\n"}}),
              (std::vector<std::string>{
                  "tables/common.csv: needs six lines (speeds, power factors, unlock levels, two "
                  "lines of grid slots, arrow bounds), has 5"}));
}

TEST_F(Converters, EachTableReadsOnlyLinesWithEnoughFields) {
    // Shared by the converters below: the unit lookups at the end still find the rows of the first
    // one after the other tables have been loaded.
    ConfigManager c;
    RobotConfig robots;
    EXPECT_TRUE(ConvertFiles(*this, robots, c,
                             {{"robot.csv",
                               "101,Officer,1,100,20,1\r\n102,x,y, 210 ,40,1.5\r\n103,short,1,2,3\r\n\r\n"},
                              {"robot_percent.csv", "101,Officer,30\n201,Chair\n201,Chair,25\r\n"}})
                    .empty());
    // Unit 103 has five fields where six are needed and is dropped without a problem, while " 210
    // " is read as 210.
    ASSERT_EQ(c.mRobotConfig.size(), 2u);
    EXPECT_EQ(c.mRobotConfig[1].mID, 102);
    EXPECT_FLOAT_EQ(c.mRobotConfig[1].mHp, 210);
    EXPECT_FLOAT_EQ(c.mRobotConfig[1].mDamage, 40);
    EXPECT_FLOAT_EQ(c.mRobotConfig[1].mAttackRate, 1.5f);
    // The short line for 201 adds nothing, so the weights stay paired with the kinds: 30 for the
    // first, 25 for the second.
    EXPECT_EQ(c.mUnitGetPercent, (std::vector<int>{30, 25}));

    BuyConfig prices;
    EXPECT_TRUE(ConvertFiles(*this, prices, c, {{"buy.csv", "100,200\n7\n\n150,250\r\n"}}).empty());
    // The lone 7 is skipped, which makes 150,250 the second purchase.
    ASSERT_EQ(c.mBuyCard.size(), 2u);
    EXPECT_FLOAT_EQ(c.mBuyCard[1].mBuyGrid, 150);
    EXPECT_FLOAT_EQ(c.mBuyCard[1].mButDi, 250);

    LevelUpSixConfig six;
    EXPECT_TRUE(
        ConvertFiles(*this, six, c, {{"level_six.csv", "105,20000,106,50\n205,30000\n205,30000,206,200\n"}})
            .empty());
    ASSERT_EQ(c.mLevelUpSix.size(), 2u);
    // The first line for 205 has only two fields and is dropped, so the lookup finds the complete
    // one.
    EXPECT_EQ(c.GetSixConfig(205)->mUnLockSix, 200);
    EXPECT_EQ(c.GetSixConfig(305), nullptr);
    EXPECT_EQ(c.GetRobotConfig(102)->mID, 102);
    EXPECT_EQ(c.GetRobotConfig(999), nullptr);
}

TEST_F(Converters, BossRollerLinesSplitAtQuotesAndKeepTheStarTexts) {
    ConfigManager c;
    BossConfig bosses;
    // The commas inside the quotes belong to the lists, so the line is split at the quotes, giving
    // five lists: types, type weights, stars, first-roll weights and reroll weights.
    auto problems = ConvertFiles(*this, bosses, c,
                                 {{"boss.csv",
                                   "1,\"1,2\",w,\"60,40\",s,\"2, 3\",f,\"70,30\",r,\"40,60\"\r\n"
                                   "not,\"enough\",quotes\n"
                                   "2,\"3\",w,\"5\",s,\"4,5\",f,\"1\",r,\"1,1\"\n"}});
    // Only the first line becomes a row: the second has too few quoted lists and is skipped
    // silently, the third is refused with a problem.
    ASSERT_EQ(c.mBossRollerConfigList.size(), 1u);
    const auto& row = c.mBossRollerConfigList[0];
    EXPECT_EQ(row.mTypeSetInt, (std::vector<int>{1, 2}));
    EXPECT_EQ(row.mTypeRateInt, (std::vector<int>{60, 40}));
    // The text keeps its inner space, while the parsed list next to it has plain numbers.
    EXPECT_EQ(row.mStarSet, "2, 3");
    EXPECT_EQ(row.mStarSetInt, (std::vector<int>{2, 3}));
    EXPECT_EQ(row.mFirstRate, "70,30");
    EXPECT_EQ(row.mFirstRateInt, (std::vector<int>{70, 30}));
    EXPECT_EQ(row.mRerollRate, "40,60");
    EXPECT_EQ(row.mRerollRateInt, (std::vector<int>{40, 60}));
    // The third line's first-roll weights do not pair up with its two star values.
    EXPECT_EQ(
        problems,
        (std::vector<std::string>{"tables/boss.csv:3: mFirstRateInt: has 1 weights for 2 star values"}));
}

TEST_F(Converters, ChapterTableSkipsCommentsTrimsFieldsAndReplacesItsRows) {
    ConfigManager c;
    // A leftover row: if the conversion appended instead of replacing, the size below would be 2.
    c.mChapterConfig.push_back({});
    ChapterConfig chapters;
    EXPECT_TRUE(ConvertFiles(*this, chapters, c,
                             {{"chapter.csv",
                               "// id,hp,damage,gold,ooops,good,great,awesome,perfect\n"
                               "//01,9,9,9,9,9,9,9,9\n"
                               " 01 , 1.2 ,1.3, 12 ,1,1.1,1.2,1.4,1.6\r\n"
                               "02,1,1,10,1,1,1\n"}})
                    .empty());
    // The second comment line has all nine fields and would pass as a row but for its slashes. The
    // line for 02 has seven fields and is dropped.
    ASSERT_EQ(c.mChapterConfig.size(), 1u);
    const auto& row = c.mChapterConfig[0];
    // The id stays text, so its leading zero survives.
    EXPECT_EQ(row.mID, "01");
    EXPECT_FLOAT_EQ(row.mHpPowerUp, 1.2f);
    EXPECT_EQ(row.mGold, 12);
    EXPECT_FLOAT_EQ(row.mPerfest, 1.6f);
}

TEST_F(Converters, LevelTableCountsBossesOverEveryLineOfTheText) {
    struct Case {
        std::string text;
        size_t levels;
        int bosses;
        int last_stage;
    };
    const Case cases[] = {
        {"1,Grass,Wave01,0\n2,Grass,Wave01,0\n", 2, 0, 1},
        {"1,Grass,Wave01,0\n\n2, Grass , Boss01 ,0, RobotGolem \r\n3,Grass,Wave02,0,\n", 3, 1, 3},
        {"1,Grass,Wave01,0,RobotGolem\nx\n2,Grass,Wave01,0,BossMetalon\n\n", 2, 2, 3},
    };
    for (const Case& k : cases) {
        ConfigManager c;
        // Nine leftover levels, which must be gone after the conversion.
        c.mLevelConfig.resize(9);
        LevelConfig levels;
        // The level converter reads the table named here, so the name has to be set before
        // converting.
        levels.mConfigFile = "level_01.csv";
        EXPECT_TRUE(ConvertFiles(*this, levels, c, {{"level_01.csv", k.text}}).empty());
        EXPECT_EQ(c.mLevelConfig.size(), k.levels) << k.text;
        EXPECT_EQ(c.mBossTotalNumber, k.bosses) << k.text;
        EXPECT_EQ(c.mBossLastStage, k.last_stage) << k.text;
    }
    ConfigManager c;
    LevelConfig levels;
    levels.mConfigFile = "level_01.csv";
    ConvertFiles(*this, levels, c,
                 {{"level_01.csv", "1,Grass,Wave01,0\n2, Desert ,Boss01 ,3, RobotGolem \r\n"}});
    EXPECT_EQ(c.mLevelConfig[1].mStageName, "Desert");
    EXPECT_EQ(c.mLevelConfig[1].mEnemyName, "Boss01");
    EXPECT_EQ(c.mLevelConfig[1].mColor, 3);
    EXPECT_EQ(c.mLevelConfig[1].mBossName, "RobotGolem");
    // A line of four fields is still a level; its boss name stays empty.
    EXPECT_EQ(c.mLevelConfig[0].mBossName, "");
}

TEST_F(Converters, DefectsNameTheFileTheLineAndTheField) {
    struct Case {
        std::function<std::vector<TableProblem>(ConfigManager&, const std::string&)> convert;
        std::string file;
        std::string text;
        std::vector<std::string> problems;
    };
    // Wraps converters of different types in one call signature so that they fit in a single
    // table. The converter is captured by value, and mutable lets Convert change that copy.
    auto with = [](auto converter) {
        return [converter](ConfigManager& c, const std::string& folder) mutable {
            return converter.Convert(c, folder);
        };
    };
    LevelConfig level;
    // Set before the cases are built, because with() copies the converter.
    level.mConfigFile = "level_01.csv";
    // The lists are compared whole, so they also show what is not reported. Reading goes on after
    // a defect: the level table names both of its bad lines, and the unit table also reports the
    // absent robot_percent.csv. The last case writes other.csv, which leaves level_six.csv
    // missing.
    const Case cases[] = {
        {with(RobotConfig()),
         "robot.csv",
         "101,a,1,100,20,1\n102,a,2,abc,40,1\n",
         {"tables/robot.csv:2: column 4 (mHp): \"abc\" is not a number",
          "tables/robot_percent.csv: the table file is missing or cannot be read"}},
        {with(BuyConfig()),
         "buy.csv",
         "100,200\n1.5,300\n",
         {"tables/buy.csv:2: column 1 (mBuyGrid): \"1.5\" is not an integer"}},
        {with(CommonConfig()),
         "common.csv",
         "1,1\n1,x,1,1,1\n3\n101\n102\n3,2,1,0.5\n",
         {"tables/common.csv:2: column 2 (mUnitPowerFactor): \"x\" is not a number"}},
        {with(ChapterConfig()),
         "chapter.csv",
         "01,1,1,ten,1,1,1,1,1\n",
         {"tables/chapter.csv:1: column 4 (mGold): \"ten\" is not an integer"}},
        {with(BossConfig()),
         "boss.csv",
         "1,\"1,x\",w,\"1,1\",s,\"1\",f,\"1\",r,\"1\"\n",
         {"tables/boss.csv:1: mTypeSetInt: \"x\" is not an integer in the list \"1,x\""}},
        {with(level),
         "level_01.csv",
         "1,Grass,,0\n2,Grass,Wave01,red\n",
         {"tables/level_01.csv:1: column 3 (mEnemyName): the formation name is empty",
          "tables/level_01.csv:2: column 4 (mColor): \"red\" is not an integer"}},
        {with(LevelUpSixConfig()),
         "other.csv",
         "",
         {"tables/level_six.csv: the table file is missing or cannot be read"}},
    };
    for (const Case& k : cases) {
        // A new folder for each case, so no table from an earlier case can stand in for a missing
        // one.
        platform::testing::TempDir folder;
        std::ofstream(folder / k.file, std::ios::binary) << k.text;
        ConfigManager c;
        std::vector<std::string> problems;
        for (const TableProblem& p : k.convert(c, folder.path()))
            problems.push_back(p.ToString());
        // The texts begin with "tables/" although the folder has a temporary name, so the expected
        // strings do not depend on where the tables lie.
        EXPECT_EQ(problems, k.problems) << k.file;
    }
}

}  // namespace
}  // namespace Vantor
