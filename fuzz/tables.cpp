// fuzz-link: game_config
//
// Arbitrary text through the table converters. The first byte picks the converter, the rest is the
// text of its table (both files of the unit converter get it). Whatever the text, a converter reports
// problems instead of failing, and what it loads is usable by the formulas built on it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "config/BossConfig.h"
#include "config/BuyConfig.h"
#include "config/ChapterConfig.h"
#include "config/CommonConfig.h"
#include "config/ConfigManager.h"
#include "config/LevelConfig.h"
#include "config/LevelUpSixConfig.h"
#include "config/RobotConfig.h"
#include "platform/kernel/Log.h"

namespace {

// Set once in LLVMFuzzerInitialize and then shared by every input: Write puts the tables here and
// Convert reads them back from the same place.
std::string gFolder;

// Aborting, unlike assert, also works in builds with NDEBUG, and the fuzzer keeps the input that
// was running as a crash.
void Check(bool condition) {
    if (!condition) std::abort();
}

// Truncation drops the text an earlier input left under the same name. The temporary stream closes
// at the end of the statement, so the text is in the file before Convert opens it.
void Write(const std::string& name, const std::string& text) {
    std::ofstream(gFolder + "/" + name, std::ios::binary | std::ios::trunc) << text;
}

// The name is read through the concrete type, hence the chain of casts. The last cast is to a
// reference, so a type not listed here throws std::bad_cast instead of yielding null.
std::string FileOf(Vantor::CSVConverter& converter) {
    if (auto* c = dynamic_cast<Vantor::CommonConfig*>(&converter)) return c->mConfigFile;
    if (auto* c = dynamic_cast<Vantor::BuyConfig*>(&converter)) return c->mConfigFile;
    if (auto* c = dynamic_cast<Vantor::BossConfig*>(&converter)) return c->mConfigFile;
    if (auto* c = dynamic_cast<Vantor::ChapterConfig*>(&converter)) return c->mConfigFile;
    return dynamic_cast<Vantor::LevelUpSixConfig&>(converter).mConfigFile;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Log::SetEnabled(false);
    // The process id keeps fuzzers running in parallel from overwriting each other's tables.
    gFolder = (std::filesystem::temp_directory_path() / ("quibbet-fuzz-tables-" + std::to_string(::getpid())))
                  .string();
    std::filesystem::create_directories(gFolder);
    // The error_code overload keeps a failed removal from throwing during exit.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(gFolder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    Vantor::ConfigManager config;
    std::unique_ptr<Vantor::CSVConverter> converter;
    // The modulo gives every byte a converter: 9 picks case 2, and a remainder of 6 falls to the
    // default.
    switch (data[0] % 7) {
        case 0:
            converter = std::make_unique<Vantor::CommonConfig>();
            break;
        case 1:
            converter = std::make_unique<Vantor::RobotConfig>();
            break;
        case 2:
            converter = std::make_unique<Vantor::BuyConfig>();
            break;
        case 3:
            converter = std::make_unique<Vantor::BossConfig>();
            break;
        case 4:
            converter = std::make_unique<Vantor::ChapterConfig>();
            break;
        case 5: {
            auto level = std::make_unique<Vantor::LevelConfig>();
            // The level table's name depends on the chapter, so it is set before the write below
            // uses it.
            level->mConfigFile = Vantor::LevelConfig::FileForChapter(0);
            converter = std::move(level);
            break;
        }
        default:
            converter = std::make_unique<Vantor::LevelUpSixConfig>();
            break;
    }
    // Only this converter's files: a file per input is what the converters read.
    auto* robots = dynamic_cast<Vantor::RobotConfig*>(converter.get());
    // RobotConfig and LevelConfig must be caught before the last branch, because FileOf has no
    // case for them.
    if (robots) {
        Write(robots->mConfigFile, text);
        Write(robots->mGetPercentConfigFile, text);
    } else if (auto* level = dynamic_cast<Vantor::LevelConfig*>(converter.get())) {
        Write(level->mConfigFile, text);
    } else {
        Write(FileOf(*converter), text);
    }

    for (const Vantor::TableProblem& problem : converter->Convert(config, gFolder)) {
        Check(problem.mFile.starts_with("tables/"));
        Check(problem.mLine >= 0);
        Check(!problem.ToString().empty());
    }

    // What was loaded must hold up in the formulas.
    int bosses = 0;
    // Each named boss adds 1, so three levels with two names must give a total of 2.
    for (const auto& level : config.mLevelConfig)
        bosses += !level.mBossName.empty();
    Check(bosses == config.mBossTotalNumber);
    // Rates and the values they belong to are parallel lists, so their lengths must match. The
    // first roll and the reroll share one star set.
    for (const auto& row : config.mBossRollerConfigList) {
        Check(row.mTypeRateInt.size() == row.mTypeSetInt.size());
        Check(row.mFirstRateInt.size() == row.mStarSetInt.size());
        Check(row.mRerollRateInt.size() == row.mStarSetInt.size());
    }
    // Results are ignored here; the calls only have to survive ordinary, huge, zero and negative
    // levels.
    for (int chapter_level : {1, 2, 7, 60, 61, 1000000, 0, -5})
        config.UpdateCurrentBossStageInfo(chapter_level);
    // One converter ran on this config, so some of these lookups meet tables that this input never
    // filled.
    config.GetBuyCardMoneyPrice(0);
    config.GetBuyCardMoneyPrice(1);
    config.GetRobotConfig(101);
    config.GetSixConfig(105);
    // The raw text also goes straight to the line splitter, line breaks included, whichever
    // converter was picked.
    Vantor::CSVConverter::getCSVLineArray(text);
    return 0;
}
