#pragma once

#include "config/CSVConverter.h"
#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Vantor {

class LevelConfig;

/// Holds every value of the configuration tables and the formulas built on them (prices, the win
/// multiplier, the boss-stage bookkeeping, the chapter records, the talent defaults).
class ConfigManager : public platform::ComponentT<ConfigManager> {
public:
    /// One row of a chapter's level table; entry i is level i + 1 of the chapter.
    struct LevelConfig {
        std::string mStageName;
        std::string mEnemyName;
        int mColor = 0;
        std::string mBossName;  // empty: no boss on this level
    };
    /// Base stats of one unit id (kind * 100 + level).
    struct RobotConfig {
        int mID = 0;
        float mHp = 100;
        float mDamage = 100;
        float mAttackRate = 1;
    };
    /// Entry n prices purchase n + 1: mBuyGrid for teams, mButDi for grid slots.
    struct BuyCard {
        float mBuyGrid = 0;
        float mButDi = 0;
    };
    /// The reels of the boss win roller; entry r serves boss counter r + 1.
    struct BossRollerConfig {
        std::string mStarSet;
        std::vector<int> mTypeSetInt;
        std::vector<int> mTypeRateInt;
        std::vector<int> mStarSetInt;
        std::string mFirstRate;
        std::vector<int> mFirstRateInt;
        std::string mRerollRate;
        std::vector<int> mRerollRateInt;
    };
    /// A chapter's tuning; the five arrow factors scale the player's attack pace by launch rating.
    struct ChapterConfig {
        std::string mID = "01";
        float mHpPowerUp = 1;
        float mDamagePowerUp = 1;
        int mGold = 10;
        float mOps = 1;
        float mGood = 1;
        float mGreat = 1;
        float mAwesome = 1;
        float mPerfest = 1;
    };
    /// The level-six upgrade of one level-5 team.
    struct LevelUpSix {
        int mID_Five = 0;
        int mPrice = 0;
        int mID_Six = 0;
        int mUnLockSix = 0;
    };

    static ConfigManager* mInstance;

    /// Team price once every row of the price table has been bought.
    static constexpr int kTeamPricePastTable = 1412;
    /// Number of chapters, each with its own level table.
    static constexpr int kChapterCount = 5;

    // Common table.
    float mUnitSpeed = 1;
    float mUnitPerfectSpeed = 0;
    std::vector<float> mUnitPowerFactor;
    std::vector<int> mUnitUnLockLevel;
    std::vector<int> mUnitUnLockOrder;
    int mUnitUnLockNumber = 0;
    std::vector<float> mPerfectAngle;
    // Draw weight table.
    std::vector<int> mUnitGetPercent;
    /// Cool-down of the free offers, seconds (a scene value, no table).
    float mAdCDInSecond = 3600;

    std::vector<LevelConfig> mLevelConfig;
    std::vector<RobotConfig> mRobotConfig;
    std::vector<BuyCard> mBuyCard;
    std::vector<BossRollerConfig> mBossRollerConfigList;
    std::vector<ChapterConfig> mChapterConfig;
    std::optional<ChapterConfig> mCurrentChapterConfig;
    std::vector<LevelUpSix> mLevelUpSix;

    int mBossTotalNumber = 0;
    int mBossLastStage = 0;
    int mCurrentBossIndex = 1;
    int mCurrentBossStage = 1;
    int mCurrentBossStartStage = 1;

    /// Converters run by ConvertAll, in order. A level table in this list stands for the level table
    /// of the record's current chapter (see ConvertAll).
    std::vector<platform::Ref<CSVConverter>> mCSVConverterList;
    /// One level table converter per chapter; index 0 is chapter "01".
    std::vector<platform::Ref<Vantor::LevelConfig>> mCSVLevelConfigList;

    void Awake() override;
    void OnDestroy() override;

    /// Adds the shipped converters to this object and fills both lists: the account, the common,
    /// unit stat and draw weight, price, boss roller and chapter tables, the current chapter's
    /// level table and the level-six table, in that order.
    void SetUpConverters();

    /// The boot step: runs every converter of mCSVConverterList in list order, then AddTalent.
    /// The level table converted is the one of the record's `Account.CurrentChapter` (the first
    /// chapter's when the key is missing or names no table). `on_progress(done, total)` is called
    /// after each converter. Returns every table defect found; an empty list means all is well.
    std::vector<TableProblem> ConvertAll(const std::function<void(size_t, size_t)>& on_progress = {});

    /// Reads every shipped table under `data_root` + "/tables" into a scratch manager, without a
    /// scene or a save, and checks that the tables fit together (unit rows for every id, enough
    /// price rows, both level-six rows, a chapter row and 60 levels per chapter, boss roller rows
    /// for every boss counter, decreasing arrow bounds, ...). When `template_exists` is set, every
    /// stage ("Stage/" + name) and formation ("Enemy/" + name) of the level tables is passed to it
    /// and reported when it returns false. Returns one line per problem; empty when all is well.
    static std::vector<std::string> CheckAllData(
        const std::string& data_root, const std::function<bool(const std::string&)>& template_exists = {});

    /// First unit stat row of `unit_id`, or nullptr. Valid until the tables are converted again.
    const RobotConfig* GetRobotConfig(int unit_id) const;
    /// First level-six row whose mID_Five is `team_id`, or nullptr.
    const LevelUpSix* GetSixConfig(int team_id) const;
    /// The chapter row named by `Account.CurrentChapter`; nullopt when the key is missing or no row matches.
    std::optional<ChapterConfig> GetCurrentChapterConfig() const;

    /// Price in gold of the next team (`_type` 0) or grid slot (any other value), before discounts.
    int GetBuyCardMoneyPrice(int _type) const;
    /// Gold offered instead of a team at overall level `level` in chapter `chapter` (the battle
    /// table's mLevel and mChapter), before the reveal panel's rounding. May be negative.
    int GetGetTeamMoneyPrice(int stage_money, int level, const std::string& chapter) const;
    /// The win multiplier 1, 2 or 3 at overall level `level` (the battle table's mLevel); updates the
    /// streak keys `Account.Roll_1_Number` and `Account.Roll_23_Number` and saves the record.
    int GetRollerNumber(int level);
    /// The multiplier rule itself: `b` is the draw in 0..99, `r1` and `r23` the current streaks.
    static int RollerResult(int level, int r1, int r23, int b);

    /// Recomputes mCurrentBossStage, mCurrentBossIndex and mCurrentBossStartStage for the level
    /// `chapter_level` of the current chapter (the battle table's mChapterLevel, from 1).
    void UpdateCurrentBossStageInfo(int chapter_level);

    /// Switches to chapter `chapter_index` (from 0, clamped to the level tables): records it,
    /// converts its level table and refreshes mCurrentChapterConfig.
    void ChangeChapter(int chapter_index);
    /// Writes Level, CurrentChapter and Chapter01Level..Chapter05Level and saves the record once.
    void RecordCurrentChapter(int level, int chapter_01_level, int chapter_02_level,
                              const std::string& current_chpater = "01", int chapter_03_level = 1,
                              int chapter_04_level = 1, int chapter_05_level = 1);
    /// Derives the chapter keys from `Account.Level` (80 levels a chapter) when `CurrentChapter`
    /// or `Chapter03Level` is missing.
    void CheckChapterData();
    /// Creates each missing talent key with "0", saving after each. Does nothing before the record is loaded.
    void AddTalent();

    /// Index (from 0) of the level table of `Account.CurrentChapter`; 0 when it is missing or names no table.
    int CurrentChapterIndex() const;
    /// "01" for index 0, "02" for 1, ...
    static std::string ChapterText(int chapter_index);
};

}  // namespace Vantor
