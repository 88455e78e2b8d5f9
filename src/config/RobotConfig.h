#pragma once

#include "config/CSVConverter.h"

#include <string>
#include <vector>

namespace Vantor {

/// Converts the unit stat table (id, -, -, health, damage, attack rate) and the draw weight table (-, -,
/// weight).
class RobotConfig : public platform::ComponentT<RobotConfig, CSVConverter> {
public:
    /// File name of the table inside the tables folder.
    std::string mConfigFile = "robot.csv";
    /// File name of the draw weight table (one line per kind that can be unlocked).
    std::string mGetPercentConfigFile = "robot_percent.csv";

    void OnLoadedConverter() override { ConvertIntoManager(); }
    std::vector<TableProblem> Convert(ConfigManager& config, const std::string& table_folder) override;
};

}  // namespace Vantor
