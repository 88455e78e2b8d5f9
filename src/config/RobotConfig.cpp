/*
 * Fills two lists of the manager from two separate tables, the unit stats and the draw weights.
 * Each table has its own reader, but both write into one problem list, so the caller gets the
 * defects of both at once.
 */
#include "config/RobotConfig.h"

#include "config/ConfigManager.h"
#include "config/TableReader.h"

namespace Vantor {

std::vector<TableProblem> RobotConfig::Convert(ConfigManager& config, const std::string& table_folder) {
    std::vector<TableProblem> problems;

    TableReader stats(problems);
    // A stat table that cannot be opened does not end the conversion; the weights are still read.
    if (stats.Open(table_folder, mConfigFile)) {
        for (size_t i = 0; i < stats.Lines().size(); ++i) {
            auto fields = CSVConverter::SplitFields(stats.Lines()[i]);
            if (fields.size() < 6) continue;
            ConfigManager::RobotConfig row;
            bool ok = stats.Int(fields, 1, "mID", i, row.mID);
            // Parsing first and combining with ok second keeps later columns checked after a bad
            // one.
            ok = stats.Float(fields, 4, "mHp", i, row.mHp) && ok;
            ok = stats.Float(fields, 5, "mDamage", i, row.mDamage) && ok;
            ok = stats.Float(fields, 6, "mAttackRate", i, row.mAttackRate) && ok;
            if (ok) config.mRobotConfig.push_back(row);
        }
    }

    TableReader weights(problems);
    if (weights.Open(table_folder, mGetPercentConfigFile)) {
        for (size_t i = 0; i < weights.Lines().size(); ++i) {
            auto fields = CSVConverter::SplitFields(weights.Lines()[i]);
            // Only the third column is used, so three fields are enough here.
            if (fields.size() < 3) continue;
            int weight = 0;
            if (weights.Int(fields, 3, "mUnitGetPercent", i, weight))
                config.mUnitGetPercent.push_back(weight);
        }
    }
    return problems;
}

}  // namespace Vantor
