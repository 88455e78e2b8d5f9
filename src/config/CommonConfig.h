#pragma once

#include "config/CSVConverter.h"

#include <string>
#include <vector>

namespace Vantor {

/// Converts the common table: unit speed, power factors, unlock levels, grid unlock order, arrow bounds.
/// Blank lines do not count; the first six lines are read.
class CommonConfig : public platform::ComponentT<CommonConfig, CSVConverter> {
public:
    /// File name of the table inside the tables folder.
    std::string mConfigFile = "common.csv";

    void OnLoadedConverter() override { ConvertIntoManager(); }
    std::vector<TableProblem> Convert(ConfigManager& config, const std::string& table_folder) override;
};

}  // namespace Vantor
