#pragma once

#include "config/CSVConverter.h"

#include <string>
#include <vector>

namespace Vantor {

/// Converts the level-six table: level-5 id, base price, level-6 id, unlock level.
class LevelUpSixConfig : public platform::ComponentT<LevelUpSixConfig, CSVConverter> {
public:
    /// File name of the table inside the tables folder.
    std::string mConfigFile = "level_six.csv";

    void OnLoadedConverter() override { ConvertIntoManager(); }
    std::vector<TableProblem> Convert(ConfigManager& config, const std::string& table_folder) override;
};

}  // namespace Vantor
