#pragma once

#include "config/CSVConverter.h"

#include <string>
#include <vector>

namespace Vantor {

/// Converts the boss roller table. Each line is split at double quotes; the quoted parts are the kinds, their
/// weights, the star values and the first-roll and re-roll star weights.
class BossConfig : public platform::ComponentT<BossConfig, CSVConverter> {
public:
    /// File name of the table inside the tables folder.
    std::string mConfigFile = "boss.csv";

    void OnLoadedConverter() override { ConvertIntoManager(); }
    std::vector<TableProblem> Convert(ConfigManager& config, const std::string& table_folder) override;
};

}  // namespace Vantor
