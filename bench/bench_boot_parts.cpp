// The table conversion of the boot, in process, over the shipped data/tables and the real save store:
// - the tables alone: every table converter (common, unit stats, draw weights, prices, boss roller,
//   chapters, the first chapter's levels, level six) parsed into a scratch configuration manager;
// - the boot's step as the loading scene runs it (SetUpConverters + ConvertAll): the account converter,
//   then the tables, then the talent defaults, on a fresh folder (the new account is created and saved
//   with each of its talents) and on the folder of an earlier run (the record is loaded, nothing written).
// Files go to $QUIBBET_BENCH_DIR, else the system's temporary directory; the new-account case fsyncs, so
// its figure depends on that device.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "config/BossConfig.h"
#include "config/BuyConfig.h"
#include "config/ChapterConfig.h"
#include "config/CommonConfig.h"
#include "config/ConfigManager.h"
#include "config/LevelConfig.h"
#include "config/LevelUpSixConfig.h"
#include "config/RobotConfig.h"
#include "core/DataManager.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Paths.h"
#include "platform/kernel/Settings.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace Vantor;

fs::path Folder(const std::string& name) {
    const char* chosen = std::getenv("QUIBBET_BENCH_DIR");
    const fs::path base = chosen && *chosen ? fs::path(chosen) : fs::temp_directory_path();
    return base / ("quibbet-bench-boot-parts-" + std::to_string(getpid()) + "-" + name);
}

bool LoadSettings(benchmark::State& state) {
    platform::Log::SetEnabled(false);
    std::string error;
    if (!platform::Settings::Load(platform::Paths::DataRoot() + "/settings.json", "", error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

void BM_TablesOnly(benchmark::State& state) {
    if (!LoadSettings(state)) return;
    const std::string tables = platform::Paths::DataRoot() + "/tables";
    size_t rows = 0;
    for (auto _ : state) {
        ConfigManager scratch;
        CommonConfig common;
        Vantor::RobotConfig robots;
        BuyConfig prices;
        BossConfig bosses;
        Vantor::ChapterConfig chapters;
        Vantor::LevelConfig levels;
        levels.mConfigFile = Vantor::LevelConfig::FileForChapter(0);
        LevelUpSixConfig level_six;
        size_t problems = 0;
        for (CSVConverter* converter : std::initializer_list<CSVConverter*>{
                 &common, &robots, &prices, &bosses, &chapters, &levels, &level_six})
            problems += converter->Convert(scratch, tables).size();
        if (problems != 0) {
            state.SkipWithError("the shipped tables have problems");
            break;
        }
        rows = scratch.mRobotConfig.size() + scratch.mBuyCard.size() + scratch.mBossRollerConfigList.size() +
               scratch.mChapterConfig.size() + scratch.mLevelConfig.size() + scratch.mLevelUpSix.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_TablesOnly)->Unit(benchmark::kMicrosecond);

/// The boot's conversion step on a fresh engine: seconds taken, or a negative value when a table has
/// problems.
double ConvertOnce() {
    platform::Engine::Reset();
    const Clock::time_point start = Clock::now();
    platform::GameObject* host = platform::GameObject::Create("ConfigManager");
    host->AddComponent<DataManager>();
    ConfigManager& config = host->AddComponent<ConfigManager>();
    config.SetUpConverters();
    const bool sound = config.ConvertAll().empty();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return sound ? seconds : -1;
}

/// range(0): 0 = a new account on every run, 1 = the record of an earlier run.
void BM_BootConversion(benchmark::State& state) {
    if (!LoadSettings(state)) return;
    const bool existing = state.range(0) == 1;
    const fs::path data = Folder(existing ? "existing" : "fresh");
    fs::remove_all(data);
    platform::Paths::SetPersistentDataPath(data.string());
    if (existing) ConvertOnce();
    for (auto _ : state) {
        if (!existing) fs::remove_all(data);
        const double seconds = ConvertOnce();
        if (seconds < 0) {
            state.SkipWithError("the shipped tables have problems");
            break;
        }
        state.SetIterationTime(seconds);
    }
    platform::Engine::Reset();
    fs::remove_all(data);
    state.SetLabel(existing ? "existing save" : "new account");
}
BENCHMARK(BM_BootConversion)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
