/*
 * Chooses the stage and enemy formation of the next battle from the saved progress and writes the
 * progress back after a win. PrepaireBattle reads the overall level, chapter and chapter level
 * from AccountConfig, turns the chapter level into a table row with LevelRow, and copies that
 * row's names and colour into the fields. RecordBattleWin relies on the chapter chosen there, so
 * it belongs after PrepaireBattle.
 */
#include "battle/BattleTable.h"

#include "config/ConfigManager.h"
#include "core/AccountConfig.h"
#include "grid/RobotTeamManager.h"
#include "platform/kernel/Log.h"

namespace Vantor {

BattleTable* BattleTable::mInstance = nullptr;

namespace {

constexpr const char* kFirstChapter = "01";

/// The row of the ten-level cycle that a level past the table plays.
int CycleRow(int chapter_level) {
    // The remainder 0 stands for the last step of the cycle, not the first: level 61 gives 50 + 1
    // = 51, and level 70 gives 50 + 10 = 60.
    const int remainder = chapter_level % BattleTable::kCycleLength;
    return BattleTable::kCycleFirstRow - 1 + (remainder == 0 ? BattleTable::kCycleLength : remainder);
}

}  // namespace

void BattleTable::Awake() {
    if (mInstance && mInstance != this)
        platform::Log::Warning("BattleTable: a second table on '{}' replaces the one in use",
                               gameObject().name());
    // The newest table wins, even over one that is still alive.
    mInstance = this;
}

void BattleTable::OnDestroy() {
    // A table that was replaced must not clear the pointer to its successor.
    if (mInstance == this) mInstance = nullptr;
}

// With 60 rows, level 12 plays row 12 and level 63 plays row 53. With 55 rows, level 58 would need
// row 58 and gets row 55. Levels below 1 play row 1.
int BattleTable::LevelRow(int chapter_level, int row_count) {
    if (row_count <= 0) return 0;
    if (chapter_level < 1) return 1;
    if (chapter_level <= row_count) return chapter_level;
    const int row = CycleRow(chapter_level);
    return row <= row_count ? row : row_count;
}

void BattleTable::PrepaireBattle() {
    mLevel = AccountConfig::GetInt(AccountConfig::kLevel, mLevel);
    int chapter_level = mLevel;
    if (AccountConfig::HasKey(AccountConfig::kCurrentChapter)) {
        mChapter = AccountConfig::GetString(AccountConfig::kCurrentChapter);
        // Any chapter other than "01" uses the chapter 02 level. Without a saved chapter, the
        // overall level serves as the chapter level.
        chapter_level = mChapter == kFirstChapter
                            ? AccountConfig::GetInt(AccountConfig::kChapter01Level, mLevel)
                            : AccountConfig::GetInt(AccountConfig::kChapter02Level, 1);
    } else {
        mChapter = kFirstChapter;
    }
    mScore = 0;
    mChapterLevel = chapter_level;

    const ConfigManager* config = ConfigManager::mInstance;
    const int rows = config ? static_cast<int>(config->mLevelConfig.size()) : 0;
    const int row = LevelRow(mChapterLevel, rows);
    // Row 0 means no configuration or an empty table. Past this return config is not null and row
    // - 1 is a valid index.
    if (row == 0) {
        platform::Log::Error("PrepaireBattle: no level table is loaded; the battle keeps '{}' - '{}'",
                             mStageName, mEnemyName);
        return;
    }
    if (mChapterLevel > rows && CycleRow(mChapterLevel) > rows)
        platform::Log::Error(
            "PrepaireBattle: chapter level {} would play row {} of the cycle, but the level "
            "table has {} rows; its last row is played",
            mChapterLevel, CycleRow(mChapterLevel), rows);
    const ConfigManager::LevelConfig& entry = config->mLevelConfig[row - 1];
    mStageName = entry.mStageName;
    // A forced formation replaces the enemy name alone; stage and colour still come from the row.
    mEnemyName = mForceEnmeyName.empty() ? entry.mEnemyName : mForceEnmeyName;
    // Bosses index the dead-dot materials with it, so it comes with every prepared battle.
    mEnemyColor = entry.mColor;
    platform::Log::Debug("PrepaireBattle: {} - {}", mStageName, mEnemyName);
}

void BattleTable::RecordBattleWin() {
    ConfigManager* config = ConfigManager::mInstance;
    if (!config) {
        platform::Log::Error("RecordBattleWin: no configuration manager; the win is not recorded");
        return;
    }
    const int level = AccountConfig::GetInt(AccountConfig::kLevel, mLevel) + 1;
    // These values apply when no chapter is saved yet: a win at overall level 5 records 6, 6 and 1
    // with chapter "01".
    int chapter_01_level = level;
    int chapter_02_level = 1;
    std::string chapter = kFirstChapter;
    if (AccountConfig::HasKey(AccountConfig::kCurrentChapter)) {
        const bool first = mChapter == kFirstChapter;
        // Only the chapter being played moves on. In chapter "02" with saved levels 7 and 3, a win
        // records 7 and 4.
        chapter_01_level = AccountConfig::GetInt(AccountConfig::kChapter01Level, 1) + (first ? 1 : 0);
        chapter_02_level = AccountConfig::GetInt(AccountConfig::kChapter02Level, 1) + (first ? 0 : 1);
        chapter = mChapter;
    }
    // A win keeps the later chapters' saved levels rather than resetting them to 1.
    auto kept = [](const char* key) {
        return AccountConfig::HasKey(key) ? AccountConfig::GetInt(key, 1) : 1;
    };
    config->RecordCurrentChapter(level, chapter_01_level, chapter_02_level, chapter,
                                 kept(AccountConfig::kChapter03Level), kept(AccountConfig::kChapter04Level),
                                 kept(AccountConfig::kChapter05Level));
}

int BattleTable::GetStageMoney() const {
    const RobotTeamManager* roster = RobotTeamManager::mInstance;
    // Twelve enemy units give 120.
    return roster ? 10 * roster->GetEnemyNumber() : 100;
}

}  // namespace Vantor
