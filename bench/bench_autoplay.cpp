// One full battle played by the bot: the release game started as `quibbet --headless --autoplay 1 --seed 1`
// on a copy of a prepared data folder, so every launch plays the same battle. The folder is prepared once
// by the bot itself, from a new account (range 0: the first battle of the game) or after N battles (range
// N: a later level with a fuller grid). Timed per launch: the bot's own wall time of the battle (from the
// start press, through the aim, the fight and the result screen, to the next hub being ready), reported as
// the benchmark's time; the whole process (boot, battle, exit) and the battle's game seconds are counters.
// The game program is the one built next to this benchmark; $QUIBBET_GAME overrides it.
#include <benchmark/benchmark.h>

#include "app/ChildProcess.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 7;
constexpr double kRunSeconds = 600;

std::string GameProgram() {
    const char* chosen = std::getenv("QUIBBET_GAME");
    return chosen && *chosen ? chosen : QUIBBET_GAME_PROGRAM;
}

fs::path Scratch(const std::string& name) {
    return fs::temp_directory_path() / ("quibbet-bench-autoplay-" + std::to_string(getpid()) + "-" + name);
}

/// "battle=3 level=3 outcome=win ... wall_ms=812" -> its fields.
std::map<std::string, std::string> Fields(const std::string& line) {
    std::map<std::string, std::string> fields;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
        const size_t eq = word.find('=');
        if (eq != std::string::npos) fields[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return fields;
}

struct Played {
    std::vector<std::map<std::string, std::string>> battles;  // one per battle line
    double processSeconds = 0;
    std::string error;
};

/// Runs the bot for `battles` battles on `data` and collects its battle lines.
Played Play(const fs::path& data, int battles) {
    Played played;
    ChildProcess game;
    const Clock::time_point start = Clock::now();
    if (!game.Start({GameProgram(), "--headless", "--autoplay", std::to_string(battles), "--seed", "1",
                     "--data-dir", data.string(), "--log-level", "warning"},
                    {"SDL_AUDIODRIVER=dummy"})) {
        played.error = "cannot start " + GameProgram();
        return played;
    }
    game.CloseInput();
    while (const auto line = game.ReadLine(kRunSeconds))
        if (line->rfind("battle=", 0) == 0) played.battles.push_back(Fields(*line));
    const auto status = game.Wait(60);
    played.processSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (status.value_or(-1) != 0)
        played.error = "the bot's run failed (exit status " + std::to_string(status.value_or(-1)) + ")";
    else if (static_cast<int>(played.battles.size()) != battles)
        played.error = "the bot printed " + std::to_string(played.battles.size()) + " battle lines";
    return played;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_AutoplayBattle(benchmark::State& state) {
    const int before = static_cast<int>(state.range(0));
    const fs::path prepared = Scratch("prepared-" + std::to_string(before));
    const fs::path run = Scratch("run-" + std::to_string(before));
    fs::remove_all(prepared);
    fs::create_directories(prepared);
    if (before > 0) {
        const Played preparing = Play(prepared, before);
        if (!preparing.error.empty()) {
            state.SkipWithError(("preparing: " + preparing.error).c_str());
            return;
        }
    }
    std::vector<double> battle_ms, process_ms;
    std::map<std::string, std::string> last;
    for (auto _ : state) {
        fs::remove_all(run);
        fs::copy(prepared, run, fs::copy_options::recursive);
        const Played played = Play(run, 1);
        if (!played.error.empty()) {
            state.SkipWithError(played.error.c_str());
            break;
        }
        last = played.battles.front();
        const double ms = std::stod(last["wall_ms"]);
        state.SetIterationTime(ms / 1e3);
        battle_ms.push_back(ms);
        process_ms.push_back(played.processSeconds * 1e3);
    }
    fs::remove_all(run);
    fs::remove_all(prepared);
    if (battle_ms.empty()) return;
    state.counters["battle_median_ms"] = Median(battle_ms);
    state.counters["process_median_ms"] = Median(process_ms);
    state.counters["game_s"] = std::stod(last["game_s"]);
    state.SetLabel("level " + last["level"] + " " + last["outcome"] + ", " + last["teams"] + " teams");
}
BENCHMARK(BM_AutoplayBattle)
    ->Arg(0)
    ->Arg(10)
    ->Arg(40)
    ->Iterations(kRuns)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
