/*
 * Reads the price table and appends one entry to mBuyCard for each line whose two prices parse.
 */
#include "config/BuyConfig.h"

#include "config/ConfigManager.h"
#include "config/TableReader.h"

namespace Vantor {

std::vector<TableProblem> BuyConfig::Convert(ConfigManager& config, const std::string& table_folder) {
    std::vector<TableProblem> problems;
    TableReader table(problems);
    if (!table.Open(table_folder, mConfigFile)) return problems;
    for (size_t i = 0; i < table.Lines().size(); ++i) {
        auto fields = CSVConverter::SplitFields(table.Lines()[i]);
        // Short lines, blank ones included, add no entry, so a position in mBuyCard counts
        // accepted lines rather than lines of the file.
        if (fields.size() < 2) continue;
        int team_price = 0;
        int slot_price = 0;
        bool ok = table.Int(fields, 1, "mBuyGrid", i, team_price);
        ok = table.Int(fields, 2, "mButDi", i, slot_price) && ok;
        if (ok) config.mBuyCard.push_back({static_cast<float>(team_price), static_cast<float>(slot_price)});
    }
    return problems;
}

}  // namespace Vantor
