/*
 * Registers one shared manager, fills it from a list of table converters, and computes prices, the
 * win multiplier, boss stages and chapter progress from the loaded values and the account record.
 * SetUpConverters must build the lists before ConvertAll runs them, and the account converter
 * comes early because both the choice of level table and AddTalent read its record. ChangeChapter
 * later records a new chapter and reloads just that chapter's levels. Separately, CheckAllData
 * converts the tables into a temporary manager and passes it to DataCheck, which gathers readable
 * problem lines without needing a registered instance.
 */
#include "config/ConfigManager.h"

#include "config/BossConfig.h"
#include "config/BuyConfig.h"
#include "config/ChapterConfig.h"
#include "config/CommonConfig.h"
#include "config/LevelConfig.h"
#include "config/LevelUpSixConfig.h"
#include "config/RobotConfig.h"
#include "core/AccountConfig.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Random.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <set>

namespace Vantor {

ConfigManager* ConfigManager::mInstance = nullptr;

// The first manager to wake keeps the registration. A second one remains as a component, but
// ConvertAll refuses to run on it.
void ConfigManager::Awake() {
    if (mInstance && mInstance != this) {
        platform::Log::Warning("ConfigManager: one already exists; the one on '{}' stays unused",
                               gameObject().name());
        return;
    }
    mInstance = this;
}

void ConfigManager::OnDestroy() {
    // Only the registered manager clears the pointer, so destroying a duplicate leaves the working
    // one reachable.
    if (mInstance == this) mInstance = nullptr;
}

// Needs a live game object, because the converters are added to it as components and the lists
// only refer to them.
void ConfigManager::SetUpConverters() {
    platform::GameObject& host = gameObject();
    mCSVConverterList.clear();
    mCSVLevelConfigList.clear();
    for (int i = 0; i < kChapterCount; ++i) {
        // Inside this class the plain names LevelConfig, RobotConfig and ChapterConfig mean the
        // nested row structs. The Vantor:: prefix selects the converter classes of the same name.
        auto& level = host.AddComponent<Vantor::LevelConfig>();
        // The five level converters share one type and are told apart by this file name, so it has
        // to be set before any of them converts.
        level.mConfigFile = Vantor::LevelConfig::FileForChapter(i);
        mCSVLevelConfigList.emplace_back(&level);
    }
    // The configuration loader may have added (and run) the account converter already.
    AccountConfig* account = host.GetComponent<AccountConfig>();
    // An existing account converter is reused, so the object does not end up with a second one.
    if (!account) account = &host.AddComponent<AccountConfig>();
    // Order matters: the account must precede the level table entry. That entry is the first
    // chapter's converter, but it serves as a placeholder that ConvertAll swaps for the current
    // chapter's.
    mCSVConverterList = {account,
                         &host.AddComponent<CommonConfig>(),
                         &host.AddComponent<Vantor::RobotConfig>(),
                         &host.AddComponent<BuyConfig>(),
                         &host.AddComponent<BossConfig>(),
                         &host.AddComponent<Vantor::ChapterConfig>(),
                         mCSVLevelConfigList.front().get(),
                         &host.AddComponent<LevelUpSixConfig>()};
}

// Problems from all converters are gathered in list order, and a table with defects does not stop
// the ones after it.
std::vector<TableProblem> ConfigManager::ConvertAll(const std::function<void(size_t, size_t)>& on_progress) {
    std::vector<TableProblem> problems;
    if (mInstance != this) {
        platform::Log::Error("ConvertAll: this ConfigManager is not the registered instance");
        problems.push_back({"tables", 0, "", "the configuration manager is not registered"});
        return problems;
    }
    const size_t total = mCSVConverterList.size();
    size_t done = 0;
    for (const auto& ref : mCSVConverterList) {
        CSVConverter* converter = ref.get();
        // The account is converted before the level table, so the record's chapter is known here.
        if (dynamic_cast<Vantor::LevelConfig*>(converter) && !mCSVLevelConfigList.empty())
            converter = mCSVLevelConfigList[CurrentChapterIndex()].get();
        // A reference whose component no longer exists gives null here; it is logged and the
        // remaining converters still run.
        if (converter) {
            converter->OnLoadedConverter();
            problems.insert(problems.end(), converter->Problems().begin(), converter->Problems().end());
        } else {
            platform::Log::Error("ConvertAll: converter {} of the list is gone", done);
        }
        // The count is raised before the call, so the eight entries from SetUpConverters report
        // (1, 8) up to (8, 8). A converter that is gone is counted too, which lets the progress
        // reach its total.
        if (on_progress) on_progress(++done, total);
    }
    // This has to follow the loop, since AddTalent writes nothing until the account record has
    // been loaded.
    AddTalent();
    return problems;
}

const ConfigManager::RobotConfig* ConfigManager::GetRobotConfig(int unit_id) const {
    for (const RobotConfig& row : mRobotConfig)
        if (row.mID == unit_id) return &row;
    return nullptr;
}

const ConfigManager::LevelUpSix* ConfigManager::GetSixConfig(int team_id) const {
    for (const LevelUpSix& row : mLevelUpSix)
        if (row.mID_Five == team_id) return &row;
    return nullptr;
}

// Returns a copy, so the result stays usable after the chapter table is converted again. Ids are
// compared as text: a record of "02" matches a row "02" but not a row "2".
std::optional<ConfigManager::ChapterConfig> ConfigManager::GetCurrentChapterConfig() const {
    if (!AccountConfig::HasKey(AccountConfig::kCurrentChapter)) return std::nullopt;
    const std::string chapter = AccountConfig::GetString(AccountConfig::kCurrentChapter);
    for (const ChapterConfig& row : mChapterConfig)
        if (row.mID == chapter) return row;
    return std::nullopt;
}

// The number of purchases already made is the index of the next price. With three slots bought,
// the price comes from entry 3, which is the fourth row. Fractions in the table are cut off.
int ConfigManager::GetBuyCardMoneyPrice(int _type) const {
    if (_type != 0) {
        if (mBuyCard.empty()) {
            platform::Log::Error("GetBuyCardMoneyPrice: the price table is empty");
            return 0;
        }
        // A negative count is raised to 0 first, because converting it to size_t would give a huge
        // index.
        size_t slots =
            static_cast<size_t>(std::max(0, AccountConfig::GetInt(AccountConfig::kBugGridNumber, 0)));
        // The table must price every slot that can be bought; past it the last price holds rather
        // than reading beyond the table.
        if (slots >= mBuyCard.size()) {
            platform::Log::Warning("GetBuyCardMoneyPrice: slot purchase {} is past the price table",
                                   slots + 1);
            // With 10 rows and 12 slots bought, the log names purchase 13 and the price comes from
            // entry 9.
            slots = mBuyCard.size() - 1;
        }
        return static_cast<int>(mBuyCard[slots].mButDi);
    }
    size_t teams = static_cast<size_t>(std::max(0, AccountConfig::GetInt(AccountConfig::kBugTeamNumber, 0)));
    // Teams past the table cost a fixed amount instead of the last row's price. An empty table
    // also ends here, so this branch needs no separate check.
    if (teams >= mBuyCard.size()) return kTeamPricePastTable;
    return static_cast<int>(mBuyCard[teams].mBuyGrid);
}

namespace {
// Drops the fraction (towards zero). The factors are decimal fractions whose exact products are often
// whole numbers; binary rounding must not turn 662 into 661.
int DropFraction(double value) {
    // The small nudge points away from zero before the cast cuts towards zero: 661.99999999
    // becomes 662, -661.99999999 becomes -662, and 661.5 still becomes 661.
    return static_cast<int>(value + (value >= 0 ? 1e-7 : -1e-7));
}
}  // namespace

// Multiplies a level factor, a growth factor and a base sum. For level 45, stage money 100,
// chapter "01" and two teams bought: growth is 1.625, the level adds 0.02, and 1.1 * 1.645 * 100 =
// 180.95 gives 180.
int ConfigManager::GetGetTeamMoneyPrice(int stage_money, int level, const std::string& chapter) const {
    const int n = AccountConfig::GetInt(AccountConfig::kBugTeamNumber, 0);
    const int k = n + 1;
    const int c = std::min(k, 25);
    // Growth rises with each team bought until the 25th purchase: the second gives 1.45, the 25th
    // gives 5.475, and later ones stay there because c is capped.
    const double growth = c * 0.15 / 6 + 1.4 + (c - 2) * 0.15;
    if (level < 100) {
        const double f = level <= 50 ? 1.1 : 0.8;
        // The first purchase uses a flat 0.75. After that, level / 10 is an integer division, so
        // levels below 30 add nothing, 30 to 39 add 0.01 and 40 to 49 add 0.02.
        const double m = k == 1 ? 0.75 : std::max(0.0, (level / 10 - 2) * 0.01) + growth;
        double s = stage_money;
        // mCurrentBossStage counts from 0, hence the + 1. On that level the passed stage money is
        // replaced: at level 60, 39 gives 500 and 40 gives 1000. The result therefore depends on
        // the last UpdateCurrentBossStageInfo call.
        if (level == mCurrentBossStage + 1 && level >= 50) s = level + stage_money > 99 ? 1000 : 500;
        // Added after the boss replacement, so a boss base of 1000 becomes 1500 in chapter "02".
        if (chapter == "02") s += 500;
        return DropFraction(f * (m * s));
    }
    const double m = n == 0 ? 0.75 : growth;
    // From level 100 on, stage money and chapter play no part. The base is below zero for the
    // first ten purchases: with n = 0 it is (1 - 41 + 1 - 1) * 50 + 1400 = -600, and the result is
    // -360. The second term stops growing at n = 61.
    const double s = (std::sqrt(static_cast<double>(k)) + std::min(20, n - 41)) * 50 + 1400;
    return DropFraction(0.8 * m * s);
}

// Depends on its arguments alone and changes no streak, so it can be evaluated for any draw
// without touching the account.
int ConfigManager::RollerResult(int level, int r1, int r23, int b) {
    struct Band {
        int forced_streak;  // r1 at which the result is forced to 2 or 3
        int forced_three;   // forced: 3 when b >= this
        int one_below;      // otherwise: 1 when b < this ...
        int one_streak;     // ... or when r23 > this
        int three_above;    // otherwise: 3 when b > this
    };
    // For level 10 without a streak, draws 0 to 75 give 1, 76 to 90 give 2 and 91 to 99 give 3.
    // For level 60 the same ranges are 0 to 65, 66 to 85 and 86 to 99.
    const Band band = level <= 20    ? Band{3, 76, 76, 2, 90}
                      : level <= 50  ? Band{5, 76, 71, 4, 90}
                      : level <= 100 ? Band{5, 51, 66, 4, 85}
                                     : Band{5, 41, 66, 4, 85};
    // Tested first, so a long run of 1s ends whatever the draw. Up to level 20, three 1s in a row
    // force a 2 or 3 on the next roll; above that it takes five.
    if (r1 >= band.forced_streak) return b >= band.forced_three ? 3 : 2;
    // The streak test is a strict comparison: with one_streak 2, three results of 2 or 3 in a row
    // force a 1, and with 4 it takes five.
    if (b < band.one_below || r23 > band.one_streak) return 1;
    return b > band.three_above ? 3 : 2;
}

// Each call counts as a real roll: it moves the streaks and saves them. Call it once per win, and
// use RollerResult where only the rule is needed.
int ConfigManager::GetRollerNumber(int level) {
    AccountConfig::AddMissingKey(AccountConfig::kRoll1Number, AccountConfig::kRollDefault, false);
    AccountConfig::AddMissingKey(AccountConfig::kRoll23Number, AccountConfig::kRollDefault, false);
    int r1 = AccountConfig::GetInt(AccountConfig::kRoll1Number, 0);
    int r23 = AccountConfig::GetInt(AccountConfig::kRoll23Number, 0);
    const int result = RollerResult(level, r1, r23, platform::Random::Range(0, 100));
    // One streak grows while the other returns to 0, so after a roll at most one of them is above
    // 0 and the two forcing rules cannot compete.
    if (result == 1) {
        ++r1;
        r23 = 0;
    } else {
        r1 = 0;
        ++r23;
    }
    AccountConfig::SetInt(AccountConfig::kRoll1Number, r1);
    AccountConfig::SetInt(AccountConfig::kRoll23Number, r23);
    AccountConfig::SaveAccount();
    return result;
}

// Finds the first boss at or after the given level. With bosses on levels 8 and 15 and
// chapter_level 10, the walk passes row 7 and stops at row 14: stage 14, start stage 8, index 3.
// Stage and start stage are row indexes from 0, while chapter_level counts from 1.
void ConfigManager::UpdateCurrentBossStageInfo(int chapter_level) {
    // These values remain when the table covers the level but names no boss at all.
    mCurrentBossStage = 7;
    mCurrentBossIndex = 1;
    mCurrentBossStartStage = 1;
    const int count = static_cast<int>(mLevelConfig.size());
    if (chapter_level <= count) {
        int since_last_boss = 0;
        for (int i = 0; i < count; ++i) {
            if (mLevelConfig[i].mBossName.empty()) {
                ++since_last_boss;
                continue;
            }
            mCurrentBossStage = i;
            mCurrentBossStartStage = i - since_last_boss;
            // The index starts at 1 and rises for each boss met, so the first boss gives 2.
            // DataCheck::BossRollers relies on this when it asks for one entry more than there are
            // bosses.
            ++mCurrentBossIndex;
            // chapter_level - 1 is the level's own row, so a boss on that very level is the one
            // chosen. If no boss follows, the values of the last one met stay.
            if (i >= chapter_level - 1) break;
            since_last_boss = 0;
        }
        return;
    }
    // Beyond the table a boss comes every 10 levels after the last configured one.
    mCurrentBossIndex = mBossTotalNumber;
    // With mBossLastStage 60, mBossTotalNumber 6 and chapter_level 75, this starts at stage 69,
    // start 60, index 6. One step moves to 79, 70 and 7, and 75 <= 80 ends the loop.
    mCurrentBossStage = mBossLastStage + 9;
    mCurrentBossStartStage = mBossLastStage;
    // The fixed step limit keeps the loop finite for extreme levels; past it, the values of the
    // last step stand.
    for (int step = 0; step < 1001; ++step) {
        if (chapter_level <= mCurrentBossStage + 1) break;
        mCurrentBossStage += 10;
        mCurrentBossStartStage += 10;
        ++mCurrentBossIndex;
    }
}

// Works in a fixed order: gather the stored levels, record the new chapter, load its level table,
// then look up its chapter row. Run CheckChapterData first on an older record: this method writes
// the keys it looks for, so its split of the overall level would no longer happen.
void ConfigManager::ChangeChapter(int chapter_index) {
    if (mCSVLevelConfigList.empty()) {
        platform::Log::Error("ChangeChapter({}): no chapter level tables", chapter_index);
        return;
    }
    chapter_index = std::clamp(chapter_index, 0, static_cast<int>(mCSVLevelConfigList.size()) - 1);

    // The chapter 03 key stands for all three later chapters; without it each starts at level 1.
    int later[3] = {1, 1, 1};
    if (AccountConfig::HasKey(AccountConfig::kChapter03Level)) {
        later[0] = AccountConfig::GetInt(AccountConfig::kChapter03Level, 1);
        later[1] = AccountConfig::GetInt(AccountConfig::kChapter04Level, 1);
        later[2] = AccountConfig::GetInt(AccountConfig::kChapter05Level, 1);
    }
    const int level = AccountConfig::GetInt(AccountConfig::kLevel, 1);
    // Without a recorded chapter, the whole overall level counts as progress in chapter 01.
    int chapter_01 = level;
    int chapter_02 = 1;
    if (AccountConfig::HasKey(AccountConfig::kCurrentChapter)) {
        chapter_01 = AccountConfig::GetInt(AccountConfig::kChapter01Level, 1);
        chapter_02 = AccountConfig::GetInt(AccountConfig::kChapter02Level, 1);
    }
    // The chosen chapter is recorded in both cases, so the record always names the level table
    // that is loaded below.
    RecordCurrentChapter(level, chapter_01, chapter_02, ChapterText(chapter_index), later[0], later[1],
                         later[2]);

    if (Vantor::LevelConfig* converter = mCSVLevelConfigList[chapter_index].get())
        converter->OnLoadedConverter();
    else
        platform::Log::Error("ChangeChapter({}): the level table converter is gone", chapter_index);
    // The lookup reads the chapter key, so it must come after RecordCurrentChapter or it would
    // return the previous chapter's row.
    mCurrentChapterConfig = GetCurrentChapterConfig();
}

void ConfigManager::RecordCurrentChapter(int level, int chapter_01_level, int chapter_02_level,
                                         const std::string& current_chpater, int chapter_03_level,
                                         int chapter_04_level, int chapter_05_level) {
    AccountConfig::SetInt(AccountConfig::kLevel, level);
    // Stored as text because the leading zero matters when GetCurrentChapterConfig compares it
    // with the row ids.
    AccountConfig::SetValue(AccountConfig::kCurrentChapter, current_chpater);
    AccountConfig::SetInt(AccountConfig::kChapter01Level, chapter_01_level);
    AccountConfig::SetInt(AccountConfig::kChapter02Level, chapter_02_level);
    AccountConfig::SetInt(AccountConfig::kChapter03Level, chapter_03_level);
    AccountConfig::SetInt(AccountConfig::kChapter04Level, chapter_04_level);
    AccountConfig::SetInt(AccountConfig::kChapter05Level, chapter_05_level);
    AccountConfig::SaveAccount();
}

// If either key is missing, the current chapter and all five chapter levels are rewritten from the
// overall level, which itself stays unchanged. Level 80 stays in "01", 81 becomes "02" with level
// 1, and 200 becomes "03" with levels 80, 80, 40, 1, 1.
void ConfigManager::CheckChapterData() {
    if (AccountConfig::HasKey(AccountConfig::kCurrentChapter) &&
        AccountConfig::HasKey(AccountConfig::kChapter03Level))
        return;
    const int a = AccountConfig::GetInt(AccountConfig::kLevel, 1);
    // 80 levels a chapter; records from before chapters 4 and 5 existed stay on chapter "03".
    std::string current = "01";
    int levels[5] = {a, 1, 1, 1, 1};
    // The limits are tested from the highest down, so each branch needs only its lower bound.
    if (a > 320) {
        current = "03";
        // The end of the fill is exclusive: levels + 4 fills the first four entries and leaves the
        // fifth for the remainder. Level 330 gives 80, 80, 80, 80, 10.
        std::fill(levels, levels + 4, 80);
        levels[4] = a - 320;
    } else if (a > 240) {
        current = "03";
        std::fill(levels, levels + 3, 80);
        levels[3] = a - 240;
    } else if (a > 160) {
        current = "03";
        levels[0] = levels[1] = 80;
        levels[2] = a - 160;
    } else if (a > 80) {
        current = "02";
        levels[0] = 80;
        levels[1] = a - 80;
    }
    AccountConfig::SetValue(AccountConfig::kCurrentChapter, current);
    AccountConfig::SetInt(AccountConfig::kChapter01Level, levels[0]);
    AccountConfig::SetInt(AccountConfig::kChapter02Level, levels[1]);
    AccountConfig::SetInt(AccountConfig::kChapter03Level, levels[2]);
    AccountConfig::SetInt(AccountConfig::kChapter04Level, levels[3]);
    AccountConfig::SetInt(AccountConfig::kChapter05Level, levels[4]);
    AccountConfig::SaveAccount();
}

void ConfigManager::AddTalent() {
    // Writing defaults into a store without the loaded record would save them over the player's file.
    if (!AccountConfig::IsRecordLoaded()) {
        platform::Log::Error("AddTalent: the account is not loaded; no talent defaults written");
        return;
    }
    // Only missing keys are created, so talents already in the record keep their values.
    for (const char* key : AccountConfig::kTalentKeys)
        AccountConfig::AddMissingKey(key, AccountConfig::kTalentDefault);
}

// The reverse of ChapterText: "03" gives 2. Text that is no number, "00" and numbers past the last
// table all give 0. An empty list gives 0 as well, so check for that before indexing with the
// result.
int ConfigManager::CurrentChapterIndex() const {
    int number = 0;
    if (!AccountConfig::ParseInt(AccountConfig::GetString(AccountConfig::kCurrentChapter), number)) return 0;
    const int index = number - 1;
    return index >= 0 && index < static_cast<int>(mCSVLevelConfigList.size()) ? index : 0;
}

std::string ConfigManager::ChapterText(int chapter_index) {
    // The padding must match the ids in the chapter table and the record, both of which are
    // compared as text.
    return fmt::format("{:02}", chapter_index + 1);
}

// ---- data check ---------------------------------------------------------------------------------

namespace {

constexpr int kKindCount = 7;
constexpr int kLevelCount = 7;
constexpr int kMaxMergedLevel = 5;
// Past the end of a level table the battle repeats rows 51 to 60.
constexpr size_t kMinLevelRows = 60;
// Team ids are kind * 100 + level, so these are kinds 1 and 2 at level 5.
constexpr int kLevelSixKinds[] = {105, 205};

// Appends findings to a list owned by the caller, which must outlive this object. A finding does
// not end the check, so one run can show several defects of the same table.
class DataCheck {
public:
    explicit DataCheck(std::vector<std::string>& out) : mOut(out) {}

    // fmt::format_string lets the compiler check each message against its arguments.
    template <class... A>
    void Report(std::string_view file, fmt::format_string<A...> f, A&&... args) {
        mOut.push_back(fmt::format("tables/{}: {}", file, fmt::format(f, std::forward<A>(args)...)));
    }

    void Common(const ConfigManager& c, const std::string& file) {
        if (c.mUnitSpeed <= 0) Report(file, "mUnitSpeed must be above 0");
        if (c.mUnitPowerFactor.size() != 5)
            Report(file, "line 2 needs five power factors (ooops to perfect), has {}",
                   c.mUnitPowerFactor.size());
        // Kind 1 has no entry because it needs no unlocking, which leaves one to six entries.
        // Equal neighbours pass the order check that follows.
        if (c.mUnitUnLockLevel.empty() || c.mUnitUnLockLevel.size() > kKindCount - 1)
            Report(file, "line 3 needs one unlock level per kind 2 to {}, has {}", kKindCount,
                   c.mUnitUnLockLevel.size());
        if (!std::is_sorted(c.mUnitUnLockLevel.begin(), c.mUnitUnLockLevel.end()))
            Report(file, "line 3: unlock levels must not decrease");
        std::set<int> slots;
        for (int slot : c.mUnitUnLockOrder)
            if (!slots.insert(slot).second)
                Report(file, "grid slot {} is listed twice in the unlock order", slot);
        if (c.mUnitUnLockOrder.empty()) Report(file, "lines 4 and 5 list no grid slots");
        if (c.mPerfectAngle.size() != 4) {
            Report(file, "line 6 needs four arrow bounds, has {}", c.mPerfectAngle.size());
        } else {
            // Bounds must fall strictly: 40, 30, 20, 10 passes, while 40, 30, 30, 10 is reported
            // at the third bound.
            for (size_t i = 0; i < 4; ++i) {
                if (c.mPerfectAngle[i] <= 0) Report(file, "line 6: arrow bound {} must be above 0", i + 1);
                if (i > 0 && c.mPerfectAngle[i] >= c.mPerfectAngle[i - 1])
                    Report(file, "line 6: arrow bounds must decrease (good, great, awesome, perfect)");
            }
        }
    }

    void Robots(const ConfigManager& c, const std::string& stats_file, const std::string& weight_file) {
        std::set<int> seen;
        for (const auto& row : c.mRobotConfig) {
            if (!seen.insert(row.mID).second) Report(stats_file, "unit id {} has more than one row", row.mID);
            if (row.mHp <= 0) Report(stats_file, "unit id {}: health must be above 0", row.mID);
            if (row.mDamage < 0) Report(stats_file, "unit id {}: damage must not be negative", row.mID);
        }
        // Covers the 49 ids from 101 to 107 up to 701 to 707.
        for (int kind = 1; kind <= kKindCount; ++kind)
            for (int level = 1; level <= kLevelCount; ++level)
                if (!seen.count(kind * 100 + level))
                    Report(stats_file, "no row for unit id {}", kind * 100 + level);

        // The + 1 is kind 1, which has no unlock level: four unlock levels call for at least five
        // draw weights.
        const size_t kinds = c.mUnitUnLockLevel.size() + 1;
        if (c.mUnitGetPercent.size() < kinds)
            Report(weight_file, "needs a draw weight for each of the {} kinds that can be unlocked, has {}",
                   kinds, c.mUnitGetPercent.size());
        for (int weight : c.mUnitGetPercent)
            if (weight < 0) Report(weight_file, "draw weight {} is negative", weight);
    }

    void Prices(const ConfigManager& c, const std::string& file) {
        // Each slot purchase reads the row at its own index, so fewer rows than slots would make
        // GetBuyCardMoneyPrice repeat its last price.
        if (c.mBuyCard.size() < c.mUnitUnLockOrder.size())
            Report(file, "needs a price row for each of the {} grid slots that can be bought, has {}",
                   c.mUnitUnLockOrder.size(), c.mBuyCard.size());
        for (size_t i = 0; i < c.mBuyCard.size(); ++i)
            if (c.mBuyCard[i].mBuyGrid <= 0 || c.mBuyCard[i].mButDi <= 0)
                Report(file, "purchase {}: prices must be above 0", i + 1);
    }

    void BossRollers(const ConfigManager& c, const std::string& file, int most_bosses) {
        // Boss counters run from 1 to the number of bosses + 1 inside a chapter's table.
        if (static_cast<int>(c.mBossRollerConfigList.size()) < most_bosses + 1)
            Report(file, "needs {} entries (boss counters 1 to {}), has {}", most_bosses + 1, most_bosses + 1,
                   c.mBossRollerConfigList.size());
        for (size_t r = 0; r < c.mBossRollerConfigList.size(); ++r) {
            const auto& row = c.mBossRollerConfigList[r];
            for (int kind : row.mTypeSetInt)
                if (kind < 1 || kind > kKindCount)
                    Report(file, "entry {}: unit kind {} is not 1 to 7", r + 1, kind);
            for (int star : row.mStarSetInt)
                if (star < 1 || star > kMaxMergedLevel)
                    Report(file, "entry {}: star value {} is not 1 to {}", r + 1, star, kMaxMergedLevel);
            Weights(file, r, "kind", row.mTypeRateInt);
            Weights(file, r, "first-roll star", row.mFirstRateInt);
            Weights(file, r, "re-roll star", row.mRerollRateInt);
        }
    }

    void Chapters(const ConfigManager& c, const std::string& file) {
        std::set<std::string> ids;
        for (const auto& row : c.mChapterConfig) {
            if (!ids.insert(row.mID).second) Report(file, "chapter {} has more than one row", row.mID);
            for (float factor : {row.mOps, row.mGood, row.mGreat, row.mAwesome, row.mPerfest})
                if (factor <= 0) Report(file, "chapter {}: arrow factors must be above 0", row.mID);
        }
        // Ids are built with ChapterText, so a row written as "1" does not count as chapter "01".
        for (int i = 0; i < ConfigManager::kChapterCount; ++i)
            if (!ids.count(ConfigManager::ChapterText(i)))
                Report(file, "no row for chapter {}", ConfigManager::ChapterText(i));
    }

    void Levels(const ConfigManager& c, const std::string& file,
                const std::function<bool(const std::string&)>& template_exists) {
        if (c.mLevelConfig.size() < kMinLevelRows)
            Report(file, "needs at least {} levels, has {}", kMinLevelRows, c.mLevelConfig.size());
        for (size_t i = 0; i < c.mLevelConfig.size(); ++i) {
            const auto& row = c.mLevelConfig[i];
            if (row.mColor < 0) Report(file, "level {}: colour {} is negative", i + 1, row.mColor);
            // Without a callback the template names go unchecked, but the row count and colours
            // are still verified.
            if (!template_exists) continue;
            for (const std::string& path : {"Stage/" + row.mStageName, "Enemy/" + row.mEnemyName})
                if (!template_exists(path)) Report(file, "level {}: \"{}\" names no template", i + 1, path);
        }
    }

    void LevelSix(const ConfigManager& c, const std::string& file) {
        for (int five : kLevelSixKinds) {
            const auto* row = c.GetSixConfig(five);
            if (!row) {
                Report(file, "no row for team {}", five);
                continue;
            }
            if (row->mID_Six != five + 1)
                Report(file, "team {} must become {}, not {}", five, five + 1, row->mID_Six);
            if (row->mPrice <= 0) Report(file, "team {}: the price must be above 0", five);
        }
    }

private:
    void Weights(const std::string& file, size_t entry, const char* what, const std::vector<int>& weights) {
        if (std::any_of(weights.begin(), weights.end(), [](int w) { return w < 0; }))
            Report(file, "entry {}: a {} weight is negative", entry + 1, what);
        // An empty list adds up to 0 and is reported here too, so every weight list needs at least
        // one positive entry.
        if (std::accumulate(weights.begin(), weights.end(), 0) <= 0)
            Report(file, "entry {}: the {} weights add up to nothing", entry + 1, what);
    }

    std::vector<std::string>& mOut;
};

}  // namespace

// The scratch manager and converters are plain local objects, and the scratch manager is never
// registered here, so mInstance stays as it was.
std::vector<std::string> ConfigManager::CheckAllData(
    const std::string& data_root, const std::function<bool(const std::string&)>& template_exists) {
    std::vector<std::string> out;
    const std::string folder = data_root + "/tables";
    bool parse_failed = false;
    // True when the table parsed cleanly.
    auto convert = [&](CSVConverter& converter, ConfigManager& into) {
        auto problems = converter.Convert(into, folder);
        for (const TableProblem& problem : problems)
            out.push_back(problem.ToString());
        // Once set, this stays set, so a single table with problems holds back the cross-table
        // checks at the end.
        parse_failed = parse_failed || !problems.empty();
        return problems.empty();
    };

    ConfigManager scratch;
    CommonConfig common;
    Vantor::RobotConfig robots;
    BuyConfig prices;
    BossConfig bosses;
    Vantor::ChapterConfig chapters;
    LevelUpSixConfig level_six;
    // The element type is spelled out because the compiler cannot deduce one from pointers to
    // different classes.
    for (CSVConverter* converter :
         std::initializer_list<CSVConverter*>{&common, &robots, &prices, &bosses, &chapters, &level_six})
        convert(*converter, scratch);

    DataCheck check(out);
    int most_bosses = 0;
    for (int i = 0; i < kChapterCount; ++i) {
        Vantor::LevelConfig levels;
        levels.mConfigFile = Vantor::LevelConfig::FileForChapter(i);
        // Each level table goes into the same scratch manager and is checked before the next one
        // is converted. Skipping a failed table leaves most_bosses incomplete, which does no harm
        // because parse_failed then ends the run before BossRollers uses it.
        if (!convert(levels, scratch)) continue;
        check.Levels(scratch, levels.mConfigFile, template_exists);
        most_bosses = std::max(most_bosses, scratch.mBossTotalNumber);
    }
    // Cross-table checks only make sense once every table has parsed.
    if (parse_failed) return out;
    check.Common(scratch, common.mConfigFile);
    // Unit stats and draw weights come from separate files, so both names are passed and each
    // finding points to the right one.
    check.Robots(scratch, robots.mConfigFile, robots.mGetPercentConfigFile);
    check.Prices(scratch, prices.mConfigFile);
    check.BossRollers(scratch, bosses.mConfigFile, most_bosses);
    check.Chapters(scratch, chapters.mConfigFile);
    check.LevelSix(scratch, level_six.mConfigFile);
    return out;
}

}  // namespace Vantor
