/*
 * Reads the level-six table and appends one row to the manager for each line whose four numbers
 * all parse. Problems are collected and returned instead of stopping the conversion.
 */
#include "config/LevelUpSixConfig.h"

#include "config/ConfigManager.h"
#include "config/TableReader.h"

namespace Vantor {

std::vector<TableProblem> LevelUpSixConfig::Convert(ConfigManager& config, const std::string& table_folder) {
    std::vector<TableProblem> problems;
    TableReader table(problems);
    if (!table.Open(table_folder, mConfigFile)) return problems;
    for (size_t i = 0; i < table.Lines().size(); ++i) {
        auto fields = CSVConverter::SplitFields(table.Lines()[i]);
        // Short lines, blank ones included, are skipped without a problem; the column reads below
        // need four fields.
        if (fields.size() < 4) continue;
        ConfigManager::LevelUpSix row;
        bool ok = table.Int(fields, 1, "mID_Five", i, row.mID_Five);
        // The parse stands left of "&& ok" so that it runs even after an earlier failure, and one
        // pass reports each bad column.
        ok = table.Int(fields, 2, "mPrice", i, row.mPrice) && ok;
        ok = table.Int(fields, 3, "mID_Six", i, row.mID_Six) && ok;
        ok = table.Int(fields, 4, "mUnLockSix", i, row.mUnLockSix) && ok;
        if (ok) config.mLevelUpSix.push_back(row);
    }
    return problems;
}

}  // namespace Vantor
