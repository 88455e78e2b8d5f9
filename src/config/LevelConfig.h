#pragma once

#include "config/CSVConverter.h"

#include <string>
#include <vector>

namespace Vantor {

/// Converts the level table of one chapter (level, stage, formation, colour, optional boss) into
/// ConfigManager::mLevelConfig, replacing the previous chapter's rows, and counts its bosses.
class LevelConfig : public platform::ComponentT<LevelConfig, CSVConverter> {
public:
    /// File name of the table inside the tables folder.
    std::string mConfigFile;
    /// Held for a second variant of the table; not read.
    std::string mConfigFileB;

    /// The shipped level table of chapter `chapter_index` (from 0): "level_01.csv", ...
    static std::string FileForChapter(int chapter_index);

    void OnLoadedConverter() override { ConvertIntoManager(); }
    std::vector<TableProblem> Convert(ConfigManager& config, const std::string& table_folder) override;
};

}  // namespace Vantor
