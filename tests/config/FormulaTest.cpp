/*
 * Pins the arithmetic and record keeping of ConfigManager: prices, gold rewards, win multipliers,
 * boss stages, chapters and talent defaults. The tests fill tables in mConfig by hand, put string
 * values into the player record held by mStore, call the method, and compare the result, the
 * fields left in mConfig or the saved record. A method that reads the record needs GivenRecord to
 * run first, except where a missing record is the case under test. ChapterSwitch goes further and
 * loads its levels from CSV files.
 */
#include "config/ConfigFixture.h"
#include "config/LevelConfig.h"
#include "platform/kernel/Random.h"

#include <string>
#include <vector>

namespace Vantor {
namespace {

using Formulas = testing::ConfigTest;

TEST_F(Formulas, PricesFollowThePurchaseCountersAndHoldPastTheTable) {
    // A row holds a team price and a slot price, and the matching purchase counter is the row
    // index. Fractions are cut, not rounded: 100.9 gives 100 and 260.5 gives 260.
    mConfig->mBuyCard = {{100.9f, 200}, {150, 260.5f}, {210, 330}};
    struct Case {
        const char* teams;
        const char* slots;
        int team_price;
        int slot_price;
    };
    const Case cases[] = {
        {"0", "0", 100, 200},
        {"1", "1", 150, 260},
        {"2", "2", 210, 330},
        {"3", "3", ConfigManager::kTeamPricePastTable,
         330},  // team: the fixed price; slot: the last row holds
        {"40", "40", ConfigManager::kTeamPricePastTable, 330},
        {"-2", "-1", 100, 200},  // a corrupt negative counter reads the first row
    };
    for (const Case& c : cases) {
        // Memory is emptied first so that no counter from the previous case can reach this one.
        mStore->mData.clear();
        GivenRecord({{"ID", "x"}, {"BugTeamNumber", c.teams}, {"BugGridNumber", c.slots}});
        EXPECT_EQ(mConfig->GetBuyCardMoneyPrice(0), c.team_price) << c.teams;
        EXPECT_EQ(mConfig->GetBuyCardMoneyPrice(1), c.slot_price) << c.slots;
        EXPECT_EQ(mConfig->GetBuyCardMoneyPrice(7), c.slot_price) << "any type but 0 prices a slot";
    }
}

TEST_F(Formulas, GoldInsteadOfATeamFollowsLevelPurchasesBossAndChapter) {
    struct Case {
        int level;
        const char* teams_bought;
        int stage_money;
        std::string chapter;
        int boss_stage;
        int gold;
    };
    // The two level 57 rows straddle the limit of 99: 57 + 30 = 87 uses a base of 500, while 57 +
    // 60 = 117 uses 1000, so the gold doubles from 662 to 1324.
    const Case cases[] = {
        {5, "0", 100, "01", 1, 82},       // first team: m 0.75, f 1.1
        {30, "4", 200, "01", 1, 436},     // m = 0.01 + 1.4 + 0.125 + 0.45
        {30, "4", 200, "02", 1, 1528},    // chapter 02 adds 500 to the stage money
        {50, "2", 100, "01", 1, 182},     // f 1.1 up to level 50 ...
        {51, "2", 100, "01", 1, 132},     // ... 0.8 above
        {57, "2", 30, "01", 56, 662},     // boss level from 50 on: 500 ...
        {57, "2", 60, "01", 56, 1324},    // ... or 1000 once level + stage money passes 99
        {47, "2", 100, "01", 46, 180},    // a boss level below 50 keeps the stage money
        {100, "0", 100, "01", 1, -360},   // from level 100: (1 - 41) * 50 + 1400 = -600
        {150, "50", 100, "01", 1, 9666},  // (sqrt 51 + 9) * 50 + 1400, m = 5.475
    };
    for (const Case& c : cases) {
        mStore->mData.clear();
        GivenRecord({{"ID", "x"}, {"BugTeamNumber", c.teams_bought}});
        // The boss stage counts from zero and the level from one, so boss stage 56 makes level 57
        // the boss level.
        mConfig->mCurrentBossStage = c.boss_stage;
        EXPECT_EQ(mConfig->GetGetTeamMoneyPrice(c.stage_money, c.level, c.chapter), c.gold)
            << "level " << c.level << ", " << c.teams_bought << " bought";
    }
}

// RollerResult takes the streaks and the roll b as arguments, so the band edges can be tested
// without the random generator. The x1 streak is looked at before the x2/x3 streak: with r1 = 3
// and r23 = 5 at level 10, a roll of 99 gives 3, not 1.
TEST_F(Formulas, WinMultiplierBandsAndStreakRules) {
    struct Case {
        int level, r1, r23, b, result;
    };
    // Rows come in pairs on both sides of a band edge. Without a streak at level 10, b up to 75
    // gives 1, 76 to 90 gives 2, and 91 or more gives 3; moving an edge by one breaks a row.
    const Case cases[] = {
        // Up to level 20: three x1 in a row force x2/x3.
        {10, 3, 0, 0, 2},
        {10, 3, 0, 75, 2},
        {10, 3, 0, 76, 3},
        {10, 3, 5, 99, 3},
        // ... and three x2/x3 in a row force x1, whatever b is.
        {10, 0, 3, 0, 1},
        {10, 0, 3, 91, 1},
        {10, 0, 3, 99, 1},
        {10, 0, 0, 75, 1},
        {10, 0, 0, 76, 2},
        {10, 0, 0, 90, 2},
        {10, 0, 0, 91, 3},
        {20, 2, 2, 91, 3},
        // 21 to 50: streaks of five.
        {21, 3, 0, 70, 1},
        {21, 3, 0, 71, 2},
        {21, 5, 0, 0, 2},
        {50, 5, 0, 76, 3},
        {21, 0, 4, 95, 3},
        {21, 0, 5, 95, 1},
        // 51 to 100.
        {51, 5, 0, 50, 2},
        {51, 5, 0, 51, 3},
        {100, 0, 0, 65, 1},
        {100, 0, 0, 66, 2},
        {51, 0, 0, 85, 2},
        {51, 0, 0, 86, 3},
        // Above 100.
        {101, 5, 0, 40, 2},
        {101, 5, 0, 41, 3},
        {101, 0, 0, 65, 1},
        {101, 0, 0, 86, 3},
        {101, 0, 5, 99, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConfigManager::RollerResult(c.level, c.r1, c.r23, c.b), c.result)
            << "level " << c.level << " r1 " << c.r1 << " r23 " << c.r23 << " b " << c.b;
}

TEST_F(Formulas, WinMultiplierKeepsAndSavesItsStreaks) {
    GivenRecord({{"ID", "x"}, {"Level", "10"}});
    // A fixed seed repeats the same rolls on each run, so the bounds on the number of x1 results
    // below cannot fail by chance.
    platform::Random::InitState(7);
    int r1 = 0;
    int r23 = 0;
    int ones = 0;
    for (int roll = 0; roll < 300; ++roll) {
        // The level changes halfway while the streaks carry on. Three x1 results force a higher
        // one at level 10, but at level 60 the same streak has to reach five.
        const int level = roll < 150 ? 10 : 60;
        const int result = mConfig->GetRollerNumber(level);
        ASSERT_GE(result, 1);
        ASSERT_LE(result, 3);
        if (r1 >= (level <= 20 ? 3 : 5)) {
            EXPECT_NE(result, 1) << "a streak of x1 is broken";
        } else if (r23 > (level <= 20 ? 2 : 4)) {
            EXPECT_EQ(result, 1) << "a streak of x2/x3 is broken";
        }
        // These counters mirror the stored ones. A result resets one and raises the other, so at
        // most one is above zero and the order of the two checks above does not matter.
        r1 = result == 1 ? r1 + 1 : 0;
        r23 = result == 1 ? 0 : r23 + 1;
        ones += result == 1;
        // The stored streaks are compared after each roll, because the next roll is decided by
        // them; a mismatch ends the test since later rolls would mean nothing.
        ASSERT_EQ(Value("Roll_1_Number"), std::to_string(r1));
        ASSERT_EQ(Value("Roll_23_Number"), std::to_string(r23));
    }
    EXPECT_GT(ones, 100);
    EXPECT_LT(ones, 250);
    // Level is still 10 although half of the rolls used 60: the level comes from the argument and
    // is not written to the record.
    EXPECT_EQ(SavedRecord(),
              "ID=x,Level=10,Roll_1_Number=" + std::to_string(r1) + ",Roll_23_Number=" + std::to_string(r23));
}

// Chapter levels count from one and table entries from zero, so entry 6 is the boss of level 7.
// Level 7 still belongs to that boss (stage 6, start 0), while level 8 moves on to entry 16 with
// start 7.
TEST_F(Formulas, BossStageBookkeepingInsideAndBeyondTheTable) {
    auto table = [](int entries, std::vector<int> boss_entries) {
        std::vector<ConfigManager::LevelConfig> levels(entries, {"Grass", "Wave01", 0, ""});
        for (int i : boss_entries)
            levels[i].mBossName = "RobotGolem";
        return levels;
    };
    struct Case {
        std::vector<ConfigManager::LevelConfig> levels;
        // The last boss stage counts from one: with bosses at entries 6 and 16 it is 17.
        int boss_total, boss_last_stage;  // as the level converter leaves them
        int chapter_level;
        int stage, start, index;
    };
    // Past the table, bosses repeat every 10 levels from the last one. With 20 entries, level 25
    // gets start 17 and stage 17 + 9 = 26; level 28 lies beyond 17 + 10, so one step gives start
    // 27, stage 36 and index 3. The step limit means that level 1000000 ends at stage 10036, far
    // below the level itself.
    const Case cases[] = {
        {table(20, {6, 16}), 2, 17, 8, 16, 7, 3},
        {table(20, {6, 16}), 2, 17, 18, 16, 7, 3},  // the walk ends at the table's end
        {table(20, {6, 16}), 2, 17, 25, 26, 17, 2},
        {table(20, {6, 16}), 2, 17, 1, 6, 0, 2},
        {table(20, {6, 16}), 2, 17, 7, 6, 0, 2},
        {table(20, {6, 16}), 2, 17, 20, 16, 7, 3},
        {table(20, {6, 16}), 2, 17, 28, 36, 27, 3},
        {table(5, {}), 0, 1, 3, 7, 1, 1},  // no boss: the starting values
        {table(60, {6, 16, 26, 36, 46, 56}), 6, 57, 61, 66, 57, 6},
        {table(60, {6, 16, 26, 36, 46, 56}), 6, 57, 68, 76, 67, 7},
        // Beyond the table the walk stops after 1001 steps of 10 levels.
        {table(20, {6, 16}), 2, 17, 1000000, 17 + 9 + 10010, 17 + 10010, 2 + 1001},
    };
    for (const Case& c : cases) {
        mConfig->mLevelConfig = c.levels;
        mConfig->mBossTotalNumber = c.boss_total;
        mConfig->mBossLastStage = c.boss_last_stage;
        mConfig->UpdateCurrentBossStageInfo(c.chapter_level);
        EXPECT_EQ(mConfig->mCurrentBossStage, c.stage) << "chapter level " << c.chapter_level;
        EXPECT_EQ(mConfig->mCurrentBossStartStage, c.start) << "chapter level " << c.chapter_level;
        EXPECT_EQ(mConfig->mCurrentBossIndex, c.index) << "chapter level " << c.chapter_level;
    }
}

// Levels are shared out in blocks of 80, and a chapter not yet reached gets 1. Level 170 fills two
// chapters and leaves 170 - 160 = 10 for the third. CurrentChapter stops at 03: level 320 also
// fills Chapter04Level, yet the chapter stays 03.
TEST_F(Formulas, ChapterMigrationDerivesChaptersFromTheLevel) {
    struct Case {
        const char* level;
        const char* expected;
    };
    const Case cases[] = {
        {"1", "01,1,1,1,1,1"},        {"80", "01,80,1,1,1,1"},     {"81", "02,80,1,1,1,1"},
        {"160", "02,80,80,1,1,1"},    {"170", "03,80,80,10,1,1"},  {"240", "03,80,80,80,1,1"},
        {"241", "03,80,80,80,1,1"},   {"320", "03,80,80,80,80,1"}, {"321", "03,80,80,80,80,1"},
        {"400", "03,80,80,80,80,80"},
    };
    for (const Case& c : cases) {
        mStore->mData.clear();
        // CurrentChapter alone does not count as migrated; with Chapter01Level absent, the chapter
        // is worked out again and overwrites the "01" given here.
        GivenRecord({{"ID", "x"}, {"Level", c.level}, {"CurrentChapter", "01"}});
        mConfig->CheckChapterData();
        std::string got = Value("CurrentChapter");
        for (const char* key :
             {"Chapter01Level", "Chapter02Level", "Chapter03Level", "Chapter04Level", "Chapter05Level"})
            got += "," + Value(key);
        EXPECT_EQ(got, c.expected) << "level " << c.level;
    }
    EXPECT_EQ(SavedRecord(),
              "ID=x,Level=400,CurrentChapter=03,Chapter01Level=80,Chapter02Level=80,Chapter03Level=80,"
              "Chapter04Level=80,Chapter05Level=80");

    // A record that has both keys is left alone.
    mStore->mData.clear();
    GivenRecord({{"ID", "x"},
                 {"Level", "170"},
                 {"CurrentChapter", "01"},
                 {"Chapter01Level", "5"},
                 {"Chapter03Level", "2"}});
    mConfig->CheckChapterData();
    EXPECT_EQ(Value("CurrentChapter"), "01");
    EXPECT_EQ(Value("Chapter01Level"), "5");
}

// The arguments are the overall level, the levels of chapters one and two, and the chapter. Keys
// already present keep their place in the record, Money is untouched, and the missing levels of
// chapters three to five are filled with 1.
TEST_F(Formulas, ChapterRecordWritesSevenKeysAndSavesOnce) {
    GivenRecord({{"ID", "x"}, {"Level", "3"}, {"Money", "9"}});
    mConfig->RecordCurrentChapter(12, 11, 4, "02");
    EXPECT_EQ(SavedRecord(),
              "ID=x,Level=12,Money=9,CurrentChapter=02,Chapter01Level=11,Chapter02Level=4,Chapter03Level=1,"
              "Chapter04Level=1,Chapter05Level=1");
}

// Existing talents keep their value, as ShopGoldLevel=4 shows, and the eight missing ones are
// appended as 0 in a fixed order that the saved text depends on.
TEST_F(Formulas, TalentDefaultsFillOnlyMissingKeysAndNeedTheRecord) {
    mConfig->AddTalent();
    EXPECT_TRUE(mStore->mData.empty()) << "no record: nothing may be written over the player's file";
    EXPECT_FALSE(mStore->IsFileExist("Account.dat"));

    GivenRecord({{"ID", "x"}, {"ShopGoldLevel", "4"}});
    mConfig->AddTalent();
    EXPECT_EQ(
        SavedRecord(),
        "ID=x,ShopGoldLevel=4,mOfficeHpdLevel=0,mOfficeAttackLevel=0,mOfficeAttackCdLevel=0,ArcherHpLevel=0,"
        "ArcherAttackLevel=0,ArcherAttackCdLevel=0,GetGoldLevel=0,ArrowSpeedLevel=0");
}

// The row is looked up by the CurrentChapter value on each call, so changing the record is enough
// to change the result. A chapter without a row, such as 09, gives an empty optional, not a
// default row.
TEST_F(Formulas, CurrentChapterRowFollowsTheRecord) {
    mConfig->mChapterConfig = {{"01", 1, 1, 10, 1, 1.1f, 1.2f, 1.3f, 1.4f},
                               {"02", 1, 1, 10, 1, 1.5f, 1.6f, 1.7f, 1.8f}};
    EXPECT_FALSE(mConfig->GetCurrentChapterConfig().has_value()) << "no record";
    GivenRecord({{"ID", "x"}});
    EXPECT_FALSE(mConfig->GetCurrentChapterConfig().has_value()) << "no CurrentChapter key";
    for (const char* chapter : {"01", "02"}) {
        AccountConfig::SetValue(AccountConfig::kCurrentChapter, chapter);
        // This has to be an assertion that stops the test, because reading through an empty
        // optional is undefined behaviour.
        ASSERT_TRUE(mConfig->GetCurrentChapterConfig().has_value());
        EXPECT_EQ(mConfig->GetCurrentChapterConfig()->mID, chapter);
    }
    AccountConfig::SetValue(AccountConfig::kCurrentChapter, "09");
    EXPECT_FALSE(mConfig->GetCurrentChapterConfig().has_value());
}

// Sets up two chapters whose tables differ in length, stage name and bosses, so a test can tell
// from mLevelConfig which file was loaded: two Grass levels without a boss, or three Desert levels
// with a boss at the second.
class ChapterSwitch : public testing::ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        WriteTable("level_01.csv", "1,Grass,Wave01,0\n2,Grass,Wave02,0\n");
        WriteTable("level_02.csv",
                   "1,Desert,Wave06,1\n2,Desert,Boss04,1,BossSpiderlingVenom\n3,Desert,Wave07,1\n");
        WriteTable("chapter.csv", "01,1,1,10,1,1.1,1.2,1.3,1.4\n02,1,1,10,1,1.5,1.6,1.7,1.8\n");
        platform::Paths::SetDataRoot(mDir.path() + "/data");
        // The order of this list matters, since ChangeChapter picks the level table by chapter
        // index: entry 0 serves chapter 01 and entry 1 serves chapter 02.
        for (int i = 0; i < 2; ++i) {
            auto& level = mHost->AddComponent<LevelConfig>();
            level.mConfigFile = LevelConfig::FileForChapter(i);
            mConfig->mCSVLevelConfigList.emplace_back(&level);
        }
        mConfig->mChapterConfig = {{"01", 1, 1, 10, 1, 1.1f, 1.2f, 1.3f, 1.4f},
                                   {"02", 1, 1, 10, 1, 1.5f, 1.6f, 1.7f, 1.8f}};
    }
};

// With two chapters, index 7 becomes 1 and -3 becomes 0. Switching changes which chapter is
// current but not the progress: Level and the two stored chapter levels stay as they were, and the
// absent Chapter03Level is created as 1.
TEST_F(ChapterSwitch, TheIndexIsClampedAndTheChapterIsRecordedAndLoaded) {
    struct Case {
        int index;
        const char* chapter;
        size_t levels;
        const char* first_stage;
    };
    const Case cases[] = {
        {1, "02", 3, "Desert"}, {7, "02", 3, "Desert"}, {0, "01", 2, "Grass"}, {-3, "01", 2, "Grass"}};
    for (const Case& c : cases) {
        mStore->mData.clear();
        GivenRecord({{"ID", "x"},
                     {"Level", "120"},
                     {"CurrentChapter", "01"},
                     {"Chapter01Level", "99"},
                     {"Chapter02Level", "21"}});
        mConfig->ChangeChapter(c.index);
        EXPECT_EQ(Value("CurrentChapter"), c.chapter) << c.index;
        EXPECT_EQ(Value("Level"), "120");
        EXPECT_EQ(Value("Chapter01Level"), "99");
        EXPECT_EQ(Value("Chapter02Level"), "21");
        EXPECT_EQ(Value("Chapter03Level"), "1");
        ASSERT_EQ(mConfig->mLevelConfig.size(), c.levels) << c.index;
        EXPECT_EQ(mConfig->mLevelConfig[0].mStageName, c.first_stage);
        ASSERT_TRUE(mConfig->mCurrentChapterConfig.has_value());
        EXPECT_EQ(mConfig->mCurrentChapterConfig->mID, c.chapter);
    }
    // The last case loaded chapter 01, which has no boss. The second switch shows that the boss
    // totals are worked out anew for the loaded table: one boss, at level 2.
    EXPECT_EQ(mConfig->mBossTotalNumber, 0);
    mConfig->ChangeChapter(1);
    EXPECT_EQ(mConfig->mBossTotalNumber, 1);
    EXPECT_EQ(mConfig->mBossLastStage, 2);
}

TEST_F(ChapterSwitch, LaterChapterLevelsAreKeptAndARecordWithoutChaptersStartsFromItsLevel) {
    GivenRecord({{"ID", "x"},
                 {"Level", "40"},
                 {"CurrentChapter", "02"},
                 {"Chapter01Level", "30"},
                 {"Chapter02Level", "10"},
                 {"Chapter03Level", "4"},
                 {"Chapter04Level", "5"},
                 {"Chapter05Level", "6"}});
    mConfig->ChangeChapter(0);
    // The values are strings, so + joins them, and one comparison against "456" covers all three
    // levels.
    EXPECT_EQ(Value("Chapter03Level") + Value("Chapter04Level") + Value("Chapter05Level"), "456");

    // Without CurrentChapter the first chapter's level is the overall level; the chosen chapter is
    // recorded, so the record names the level table that was loaded.
    mStore->mData.clear();
    GivenRecord({{"ID", "x"}, {"Level", "40"}});
    mConfig->ChangeChapter(1);
    EXPECT_EQ(Value("CurrentChapter"), "02");
    EXPECT_EQ(Value("Chapter01Level"), "40");
    EXPECT_EQ(Value("Chapter02Level"), "1");
    EXPECT_EQ(mConfig->mLevelConfig[0].mStageName, "Desert");
}

}  // namespace
}  // namespace Vantor
