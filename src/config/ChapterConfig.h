#pragma once

#include "config/CSVConverter.h"

#include <string>
#include <vector>

namespace Vantor {

/// Converts the chapter table (id, health and damage factors, gold, five arrow factors). Lines starting with
/// "//" are comments; fields are trimmed.
class ChapterConfig : public platform::ComponentT<ChapterConfig, CSVConverter> {
public:
    /// File name of the table inside the tables folder.
    std::string mConfigFile = "chapter.csv";

    void OnLoadedConverter() override { ConvertIntoManager(); }
    std::vector<TableProblem> Convert(ConfigManager& config, const std::string& table_folder) override;
};

}  // namespace Vantor
