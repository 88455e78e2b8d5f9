#pragma once

#include "battle/ArrowResult.h"
#include "platform/kernel/Component.h"

#include <string>

namespace Vantor {

/// The record of which battle comes next and of what happens in the current one: the overall level, the
/// chapter and the level within it, the stage scenery and enemy formation to load, the launch rating, the
/// gold collected so far and the consecutive-loss counter.
///
/// One instance, `mInstance`, from Awake to OnDestroy; its fields carry over from battle to battle.
class BattleTable : public platform::ComponentT<BattleTable> {
public:
    static BattleTable* mInstance;

    /// Level rows repeated past the end of a level table: 51 to 60, one per level in a ten-level cycle.
    static constexpr int kCycleFirstRow = 51;
    static constexpr int kCycleLength = 10;

    int mLevel = 1;
    std::string mChapter = "01";
    int mChapterLevel = 1;
    std::string mStageName = "Stage_01";
    std::string mEnemyName;
    /// When not empty, the formation of every battle.
    std::string mForceEnmeyName;
    /// Index into the enemy dead-dot materials that bosses use; the level row's colour once prepared.
    int mEnemyColor = -1;
    ArrowResult mArrowResult = ArrowResult::ooops;
    float mArrowAngle = 0;
    int mScore = 0;
    int mLastLoseLevel = 0;
    int mLoseCount = 0;
    int mUnlockChapter02Level = 99;

    void Awake() override;
    void OnDestroy() override;

    /// Chooses the next battle from the record and the current chapter's level table.
    void PrepaireBattle();
    /// Advances the saved progress after a win (overall level and the current chapter's level + 1).
    void RecordBattleWin();
    /// The reference price base of the stage: 10 gold per enemy unit in battle; 100 without a roster.
    int GetStageMoney() const;

    /// The row (from 1) that chapter level `chapter_level` plays in a table of `row_count` rows: the level's
    /// own row inside the table, past it rows 51 to 60 in a cycle. A table too short for the cycle plays its
    /// last row there; 0 for an empty table.
    static int LevelRow(int chapter_level, int row_count);
};

}  // namespace Vantor
