/*
 * Rebuilds mChapterConfig from the chapter table, one row per line that parses without a defect.
 * Comment lines and lines with too few fields are skipped without a problem.
 */
#include "config/ChapterConfig.h"

#include "config/ConfigManager.h"
#include "config/TableReader.h"

namespace Vantor {

std::vector<TableProblem> ChapterConfig::Convert(ConfigManager& config, const std::string& table_folder) {
    std::vector<TableProblem> problems;
    // Done before the file is opened: a second run does not double the rows, and a table that
    // fails to open leaves the list empty.
    config.mChapterConfig.clear();
    TableReader table(problems);
    if (!table.Open(table_folder, mConfigFile)) return problems;
    for (size_t i = 0; i < table.Lines().size(); ++i) {
        const std::string& line = table.Lines()[i];
        // Tested before trimming, so the slashes must be the first characters of the line.
        if (line.starts_with("//")) continue;
        auto fields = CSVConverter::SplitFields(line);
        if (fields.size() < 9) continue;
        for (std::string& field : fields)
            field = std::string(CSVConverter::Trim(field));
        ConfigManager::ChapterConfig row;
        row.mID = fields[0];
        // Columns count from 1 while fields counts from 0, so column 2 is fields[1].
        bool ok = table.Float(fields, 2, "mHpPowerUp", i, row.mHpPowerUp);
        ok = table.Float(fields, 3, "mDamagePowerUp", i, row.mDamagePowerUp) && ok;
        ok = table.Int(fields, 4, "mGold", i, row.mGold) && ok;
        ok = table.Float(fields, 5, "mOps", i, row.mOps) && ok;
        ok = table.Float(fields, 6, "mGood", i, row.mGood) && ok;
        ok = table.Float(fields, 7, "mGreat", i, row.mGreat) && ok;
        ok = table.Float(fields, 8, "mAwesome", i, row.mAwesome) && ok;
        ok = table.Float(fields, 9, "mPerfest", i, row.mPerfest) && ok;
        if (row.mID.empty()) {
            table.Problem(i, "column 1 (mID)", "the chapter id is empty");
            ok = false;
        }
        if (ok) config.mChapterConfig.push_back(std::move(row));
    }
    return problems;
}

}  // namespace Vantor
