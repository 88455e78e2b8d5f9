/*
 * Turns the boss table into rows appended to mBossRollerConfigList. Each line is cut at its
 * quotes, its five lists are parsed, and the weight lists are then compared in length with their
 * values. A defective row is reported and left out, and reading goes on with the next line.
 */
#include "config/BossConfig.h"

#include "config/ConfigManager.h"
#include "config/TableReader.h"

#include <fmt/format.h>

namespace Vantor {

std::vector<TableProblem> BossConfig::Convert(ConfigManager& config, const std::string& table_folder) {
    std::vector<TableProblem> problems;
    TableReader table(problems);
    if (!table.Open(table_folder, mConfigFile)) return problems;
    for (size_t i = 0; i < table.Lines().size(); ++i) {
        // The quoted parts are pieces 2, 4, 6, 8 and 10 (from 1); the text between them is not read.
        auto pieces = CSVConverter::SplitFields(table.Lines()[i], '"');
        // Pieces with an odd index lie inside quotes, and index 9 is the last one read. Blank
        // lines give a single piece and are passed over without a problem.
        if (pieces.size() < 10) continue;
        ConfigManager::BossRollerConfig row;
        row.mStarSet = pieces[5];
        row.mFirstRate = pieces[7];
        row.mRerollRate = pieces[9];
        bool ok = table.IntList(pieces[1], "mTypeSetInt", i, row.mTypeSetInt);
        // The call stands before "&& ok" so that it still runs after an earlier failure and one
        // pass reports the defects of all five lists.
        ok = table.IntList(pieces[3], "mTypeRateInt", i, row.mTypeRateInt) && ok;
        ok = table.IntList(pieces[5], "mStarSetInt", i, row.mStarSetInt) && ok;
        ok = table.IntList(pieces[7], "mFirstRateInt", i, row.mFirstRateInt) && ok;
        ok = table.IntList(pieces[9], "mRerollRateInt", i, row.mRerollRateInt) && ok;
        if (!ok) continue;
        // The roller draws a position by weight and reads the value there: the lists must pair up.
        auto pair_up = [&](const std::vector<int>& weights, const std::vector<int>& values, const char* name,
                           const char* of) {
            if (weights.size() == values.size()) return true;
            table.Problem(i, name,
                          fmt::format("has {} weights for {} {}", weights.size(), values.size(), of));
            return false;
        };
        // Three weights for two kinds would let a draw pick position 2, where no kind exists.
        ok = pair_up(row.mTypeRateInt, row.mTypeSetInt, "mTypeRateInt", "kinds");
        ok = pair_up(row.mFirstRateInt, row.mStarSetInt, "mFirstRateInt", "star values") && ok;
        ok = pair_up(row.mRerollRateInt, row.mStarSetInt, "mRerollRateInt", "star values") && ok;
        if (ok) config.mBossRollerConfigList.push_back(std::move(row));
    }
    return problems;
}

}  // namespace Vantor
