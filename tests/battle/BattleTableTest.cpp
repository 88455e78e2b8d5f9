/*
 * Checks how a battle is prepared from the saved record and the level table, and how a win is
 * written back to that record. Each fixture test saves a record, calls PrepaireBattle to load
 * level, chapter, stage, formation and colour into the shared BattleTable, then reads its fields.
 * A win needs that preparation first, because RecordBattleWin raises the level of the chapter the
 * table currently holds. The row arithmetic is tested on its own through LevelRow, without a
 * fixture.
 */
#include "BattleSetupFixture.h"

using namespace Vantor;
using Vantor::testing::BattleSetupTest;

namespace {

struct RowCase {
    int chapter_level;
    int rows;
    int row;
};

/// A level table of `rows` rows whose names and colours tell the row: stage "S<n>", formation "E<n>", colour
/// n % 5.
void GivenLevelTable(ConfigManager& config, int rows) {
    // Clearing first makes a second call replace the table instead of extending it; `rows` of 0
    // leaves it empty.
    config.mLevelConfig.clear();
    // Rows count from 1 while the list counts from 0, so row 55 sits at index 54 and carries
    // "S55", "E55" and colour 0.
    for (int n = 1; n <= rows; ++n)
        config.mLevelConfig.push_back({"S" + std::to_string(n), "E" + std::to_string(n), n % 5, ""});
}

class BattleTableTest : public BattleSetupTest {
protected:
    // The base set-up must run first, since mConfig is used below. Sixty rows make level 61 the
    // first one that falls back into the cycle.
    void SetUp() override {
        BattleSetupTest::SetUp();
        mTable = &platform::GameObject::Create("BattleTable")->AddComponent<BattleTable>();
        GivenLevelTable(*mConfig, 60);
    }
};

}  // namespace

// Past both row 60 and the table's end, the row is 51 plus (level - 51) % 10: level 129 gives 78 %
// 10 = 8, so row 59. A result beyond the table is cut to its last row: 66 gives 56, which 55 rows
// turn into 55.
TEST(BattleTableRows, PastTheTableRowsFiftyOneToSixtyRepeatInATenLevelCycle) {
    const RowCase cases[] = {
        {1, 60, 1},
        {1, 5, 1},
        {37, 60, 37},
        {60, 60, 60},
        {61, 60, 51},
        {65, 60, 55},
        {70, 60, 60},
        {71, 60, 51},
        {80, 60, 60},
        {129, 60, 59},
        // A longer table is played to its end before the cycle starts.
        {61, 70, 61},
        {70, 70, 70},
        {71, 70, 51},
        {75, 70, 55},
        // Too short for the cycle: the last row, rather than a row that does not exist.
        {25, 20, 20},
        {55, 55, 55},
        {56, 55, 55},
        {61, 55, 51},
        {66, 55, 55},
        // No table: no row.
        {3, 0, 0},
    };
    for (const RowCase& c : cases)
        EXPECT_EQ(BattleTable::LevelRow(c.chapter_level, c.rows), c.row)
            << "chapter level " << c.chapter_level << " of " << c.rows << " rows";
}

TEST_F(BattleTableTest, PreparingTakesTheChapterLevelsRowAndStartsAFreshScore) {
    GivenChapter1Level(65);
    mTable->mScore = 320;
    mTable->PrepaireBattle();
    EXPECT_EQ(mTable->mLevel, 65);
    EXPECT_EQ(mTable->mChapter, "01");
    EXPECT_EQ(mTable->mChapterLevel, 65);
    EXPECT_EQ(mTable->mStageName, "S55");
    EXPECT_EQ(mTable->mEnemyName, "E55");
    EXPECT_EQ(mTable->mEnemyColor, 0);  // row 55's colour
    EXPECT_EQ(mTable->mScore, 0);

    // The same battle prepared again: same row, and the score is reset again.
    mTable->mScore = 75;
    mTable->PrepaireBattle();
    EXPECT_EQ(mTable->mEnemyName, "E55");
    EXPECT_EQ(mTable->mScore, 0);
}

TEST_F(BattleTableTest, ChapterTwoPlaysItsOwnLevelAndAMissingChapterPlaysTheOverallLevel) {
    GivenRecord(
        {{"Level", "104"}, {"CurrentChapter", "02"}, {"Chapter01Level", "99"}, {"Chapter02Level", "6"}});
    mTable->PrepaireBattle();
    EXPECT_EQ(mTable->mLevel, 104);
    EXPECT_EQ(mTable->mChapter, "02");
    EXPECT_EQ(mTable->mChapterLevel, 6);
    EXPECT_EQ(mTable->mEnemyName, "E6");
    EXPECT_EQ(mTable->mEnemyColor, 1);

    // The store is emptied so that no chapter key from the first record can answer for the second
    // one.
    mStore->mData.clear();
    GivenRecord({{"Level", "12"}});
    // A stale chapter is planted so that reading "01" below proves the preparation sets it.
    mTable->mChapter = "02";
    mTable->PrepaireBattle();
    EXPECT_EQ(mTable->mChapter, "01");
    EXPECT_EQ(mTable->mChapterLevel, 12);
    EXPECT_EQ(mTable->mStageName, "S12");
}

TEST_F(BattleTableTest, AForcedFormationReplacesEveryBattlesFormationButNotItsStage) {
    GivenChapter1Level(3);
    // No row has this name, which shows that a forced formation is taken as it is, without a
    // lookup in the table.
    mTable->mForceEnmeyName = "NoSuchFormation";
    mTable->PrepaireBattle();
    EXPECT_EQ(mTable->mStageName, "S3");
    EXPECT_EQ(mTable->mEnemyName, "NoSuchFormation");
}

TEST_F(BattleTableTest, WithoutALevelTableTheBattleKeepsItsNames) {
    GivenChapter1Level(4);
    // With no row to copy from, preparing leaves both names as they were, yet the score still goes
    // back to 0.
    mConfig->mLevelConfig.clear();
    mTable->mScore = 9;
    mTable->PrepaireBattle();
    EXPECT_EQ(mTable->mStageName, "Stage_01");
    EXPECT_EQ(mTable->mEnemyName, "");
    EXPECT_EQ(mTable->mScore, 0);
}

TEST_F(BattleTableTest, AWinRaisesTheOverallLevelAndOnlyTheCurrentChaptersLevel) {
    GivenRecord({{"Level", "90"},
                 {"CurrentChapter", "02"},
                 {"Chapter01Level", "80"},
                 {"Chapter02Level", "10"},
                 {"Chapter03Level", "4"}});
    mTable->PrepaireBattle();
    mTable->RecordBattleWin();
    EXPECT_EQ(SavedValue("Level"), "91");
    EXPECT_EQ(SavedValue("CurrentChapter"), "02");
    EXPECT_EQ(SavedValue("Chapter01Level"), "80");
    EXPECT_EQ(SavedValue("Chapter02Level"), "11");
    // The later chapters' levels survive a win.
    EXPECT_EQ(SavedValue("Chapter03Level"), "4");
    EXPECT_EQ(SavedValue("Chapter04Level"), "1");

    // The chapter is switched without preparing again, so the second win must build on the saved
    // levels: 91 becomes 92 and 80 becomes 81.
    mTable->mChapter = "01";
    mTable->RecordBattleWin();
    EXPECT_EQ(Value("Level"), "92");
    EXPECT_EQ(Value("Chapter01Level"), "81");
    EXPECT_EQ(Value("Chapter02Level"), "11");
    EXPECT_EQ(Value("CurrentChapter"), "01");
}

TEST_F(BattleTableTest, AWinWithoutAChapterRecordsTheNewLevelAsTheFirstChaptersLevel) {
    GivenRecord({{"Level", "7"}});
    mTable->PrepaireBattle();
    mTable->RecordBattleWin();
    EXPECT_EQ(SavedValue("Level"), "8");
    EXPECT_EQ(SavedValue("CurrentChapter"), "01");
    EXPECT_EQ(SavedValue("Chapter01Level"), "8");
    EXPECT_EQ(SavedValue("Chapter02Level"), "1");
}

// No roster and an empty roster are different cases: the first pays the flat 100, the second
// counts zero enemy units and pays 0.
TEST_F(BattleTableTest, StageMoneyIsTenGoldPerEnemyUnitOrAHundredWithoutARoster) {
    EXPECT_EQ(mTable->GetStageMoney(), 100);
    platform::GameObject::Create("Roster")->AddComponent<RobotTeamManager>();
    EXPECT_EQ(mTable->GetStageMoney(), 0);
}

TEST_F(BattleTableTest, TheTableIsTheSharedInstanceWhileItLives) {
    EXPECT_EQ(BattleTable::mInstance, mTable);
    platform::Object::DestroyImmediate(&mTable->gameObject());
    EXPECT_EQ(BattleTable::mInstance, nullptr);
}
