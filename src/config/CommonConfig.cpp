/*
 * Fills the general settings in ConfigManager from a table whose lines are told apart only by
 * their order. Blank lines are dropped first, then each of the first six remaining lines goes to
 * its own setting. List values are appended, and a bad field is reported and left out.
 */
#include "config/CommonConfig.h"

#include "config/ConfigManager.h"
#include "config/TableReader.h"

#include <fmt/format.h>

namespace Vantor {

std::vector<TableProblem> CommonConfig::Convert(ConfigManager& config, const std::string& table_folder) {
    std::vector<TableProblem> problems;
    TableReader table(problems);
    if (!table.Open(table_folder, mConfigFile)) return problems;

    // The table is read by line position; blank lines (a trailing one included) do not count.
    std::vector<size_t> rows;
    // Keeps the original line indexes so that problems name the real place: with a blank second
    // line, rows[1] is 2.
    for (size_t i = 0; i < table.Lines().size(); ++i)
        if (!CSVConverter::Trim(table.Lines()[i]).empty()) rows.push_back(i);
    if (rows.size() < 6) {
        table.Problem(TableReader::kWholeFile, "",
                      fmt::format("needs six lines (speeds, power factors, unlock levels, two lines of grid "
                                  "slots, arrow bounds), has {}",
                                  rows.size()));
        return problems;
    }

    auto fields_of = [&](int row) { return CSVConverter::SplitFields(table.Lines()[rows[row]]); };
    auto floats = [&](int row, const char* name, std::vector<float>& out) {
        auto fields = fields_of(row);
        for (size_t column = 1; column <= fields.size(); ++column) {
            float value = 0;
            if (table.Float(fields, column, name, rows[row], value)) out.push_back(value);
        }
    };
    auto ints = [&](int row, const char* name, std::vector<int>& out) {
        auto fields = fields_of(row);
        for (size_t column = 1; column <= fields.size(); ++column) {
            int value = 0;
            if (table.Int(fields, column, name, rows[row], value)) out.push_back(value);
        }
        // Counts the fields on the line, not the values that parsed.
        return fields.size();
    };

    auto speeds = fields_of(0);
    if (speeds.size() < 2) {
        table.Problem(rows[0], "", "needs two fields: mUnitSpeed, mUnitPerfectSpeed");
    } else {
        table.Float(speeds, 1, "mUnitSpeed", rows[0], config.mUnitSpeed);
        table.Float(speeds, 2, "mUnitPerfectSpeed", rows[0], config.mUnitPerfectSpeed);
    }
    floats(1, "mUnitPowerFactor", config.mUnitPowerFactor);
    ints(2, "mUnitUnLockLevel", config.mUnitUnLockLevel);
    // Both slot lines go into one list, and this number keeps the length of the first. With 3 and
    // 4 valid fields it is 3 and the list grows by 7, so the two calls must stay in this order.
    config.mUnitUnLockNumber = static_cast<int>(ints(3, "mUnitUnLockOrder", config.mUnitUnLockOrder));
    ints(4, "mUnitUnLockOrder", config.mUnitUnLockOrder);
    floats(5, "mPerfectAngle", config.mPerfectAngle);
    return problems;
}

}  // namespace Vantor
