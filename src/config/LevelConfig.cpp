/*
 * Turns one chapter's level table into rows of the manager and tallies its bosses on the way.
 * Results of the previous chapter are reset first, then each line is split, checked and either
 * stored whole or dropped with its problems recorded.
 */
#include "config/LevelConfig.h"

#include "config/ConfigManager.h"
#include "config/TableReader.h"

#include <fmt/format.h>

namespace Vantor {

std::string LevelConfig::FileForChapter(int chapter_index) {
    // The width is a minimum: index 0 gives "level_01.csv", 11 gives "level_12.csv" and 99 gives
    // "level_100.csv".
    return fmt::format("level_{:02}.csv", chapter_index + 1);
}

std::vector<TableProblem> LevelConfig::Convert(ConfigManager& config, const std::string& table_folder) {
    std::vector<TableProblem> problems;
    // Reset before the table is opened, so a missing file leaves no rows of another chapter
    // behind.
    config.mLevelConfig.clear();
    config.mBossTotalNumber = 0;
    config.mBossLastStage = 1;
    TableReader table(problems);
    if (!table.Open(table_folder, mConfigFile)) return problems;
    for (size_t i = 0; i < table.Lines().size(); ++i) {
        auto fields = CSVConverter::SplitFields(table.Lines()[i]);
        if (fields.size() < 4) continue;
        // Trimmed before the checks below, so a name made of blanks counts as empty.
        for (std::string& field : fields)
            field = std::string(CSVConverter::Trim(field));
        ConfigManager::LevelConfig row;
        row.mStageName = fields[1];
        row.mEnemyName = fields[2];
        bool ok = table.Int(fields, 4, "mColor", i, row.mColor);
        if (fields.size() > 4) row.mBossName = fields[4];
        if (row.mStageName.empty()) {
            table.Problem(i, "column 2 (mStageName)", "the stage name is empty");
            ok = false;
        }
        if (row.mEnemyName.empty()) {
            table.Problem(i, "column 3 (mEnemyName)", "the formation name is empty");
            ok = false;
        }
        // A rejected row adds nothing to the boss totals either.
        if (!ok) continue;
        if (!row.mBossName.empty()) {
            ++config.mBossTotalNumber;
            // Counted over every line of the text, skipped ones included.
            config.mBossLastStage = static_cast<int>(i) + 1;
        }
        config.mLevelConfig.push_back(std::move(row));
    }
    return problems;
}

}  // namespace Vantor
