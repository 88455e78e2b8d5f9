// Launch to the hub being interactive. The release game is started as a child process with `--script -`
// and sent one `echo` command; the console runs its first command only once the hub's readiness check
// passes (the loading screen gone, the panels the boot opened at rest), so the time from the spawn to that
// answer is the time to the first frame a player can act on. Each case starts the game a fixed number of
// times and reports the median, the fastest and the slowest launch; the process's exit is not timed.
//
// Cases: headless, offscreen (SDL's offscreen driver, Mesa's software renderer) and a real window under an
// Xvfb server the benchmark starts (skipped when Xvfb is missing); each with a fresh data folder (a new
// account is created and saved) and with the folder of an earlier run (the save is loaded). The sound
// device is SDL's dummy driver, as on a machine without one. The game program is the one built next to
// this benchmark; $QUIBBET_GAME overrides it.
#include <benchmark/benchmark.h>

#include "app/ChildProcess.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLaunches = 9;
/// A launch that has not answered by then is reported as an error.
constexpr double kAnswerSeconds = 120;

std::string GameProgram() {
    const char* chosen = std::getenv("QUIBBET_GAME");
    return chosen && *chosen ? chosen : QUIBBET_GAME_PROGRAM;
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        if (access((dirs.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

fs::path Scratch(const std::string& name) {
    return fs::temp_directory_path() / ("quibbet-bench-boot-" + std::to_string(getpid()) + "-" + name);
}

/// One Xvfb server for the whole program, started on first use and ended at exit.
class VirtualDisplay {
public:
    static const VirtualDisplay& Get() {
        static VirtualDisplay display;
        return display;
    }
    const std::string& display() const { return mDisplay; }
    const std::string& error() const { return mError; }

private:
    VirtualDisplay() {
        if (!OnPath("Xvfb")) {
            mError = "Xvfb is not installed";
            return;
        }
        int fd = -1;
        if (!mServer.Start({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x2048x24", "-nolisten", "tcp"},
                           {}, &fd)) {
            mError = "cannot start Xvfb";
            return;
        }
        std::string buffer;
        const auto number = ChildProcess::ReadLineFrom(fd, buffer, 20);
        close(fd);
        if (!number || number->empty()) {
            mError = "Xvfb did not report its display";
            return;
        }
        mDisplay = ":" + *number;
    }
    ChildProcess mServer;
    std::string mDisplay;
    std::string mError;
};

enum class Mode { Headless, Offscreen, Window };

struct Launch {
    double seconds = 0;
    std::string error;
};

/// Starts the game on `data`, waits for the answer to its first command, then lets it quit.
Launch LaunchOnce(Mode mode, const fs::path& data) {
    std::vector<std::string> argv{GameProgram(), "--data-dir", data.string(), "--seed", "1",
                                  "--script",    "-",          "--log-level", "warning"};
    std::vector<std::string> env{"SDL_AUDIODRIVER=dummy"};
    if (mode == Mode::Headless) argv.emplace_back("--headless");
    if (mode == Mode::Offscreen) argv.emplace_back("--offscreen");
    if (mode == Mode::Window) env.push_back("DISPLAY=" + VirtualDisplay::Get().display());

    Launch launch;
    ChildProcess game;
    const Clock::time_point start = Clock::now();
    if (!game.Start(argv, env) || !game.WriteLine("echo ready")) {
        launch.error = "cannot start " + argv[0];
        return launch;
    }
    const auto answer = game.ReadLine(kAnswerSeconds);
    launch.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!answer || answer->find("\"ok\":true") == std::string::npos)
        launch.error = "no ready answer: " + answer.value_or("(silence)");
    game.CloseInput();
    if (launch.error.empty() && game.Wait(60).value_or(-1) != 0)
        launch.error = "the game did not exit cleanly";
    return launch;
}

/// range(0): 0 = a fresh data folder on every launch, 1 = the folder of an earlier run (an existing save).
void RunCase(benchmark::State& state, Mode mode) {
    if (mode == Mode::Window && VirtualDisplay::Get().display().empty()) {
        state.SkipWithError(("skipped: " + VirtualDisplay::Get().error()).c_str());
        return;
    }
    const bool existing = state.range(0) == 1;
    const fs::path data = Scratch(std::to_string(static_cast<int>(mode)));
    fs::remove_all(data);
    if (existing) {
        const Launch first = LaunchOnce(mode, data);
        if (!first.error.empty()) {
            state.SkipWithError(first.error.c_str());
            return;
        }
    }
    std::vector<double> times;
    for (auto _ : state) {
        if (!existing) fs::remove_all(data);
        const Launch launch = LaunchOnce(mode, data);
        if (!launch.error.empty()) {
            state.SkipWithError(launch.error.c_str());
            break;
        }
        state.SetIterationTime(launch.seconds);
        times.push_back(launch.seconds);
    }
    fs::remove_all(data);
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2] * 1e3;
    state.counters["min_ms"] = times.front() * 1e3;
    state.counters["max_ms"] = times.back() * 1e3;
    state.SetLabel(existing ? "existing save" : "fresh folder");
}

void BM_BootHeadless(benchmark::State& state) {
    RunCase(state, Mode::Headless);
}
void BM_BootOffscreen(benchmark::State& state) {
    RunCase(state, Mode::Offscreen);
}
void BM_BootWindowXvfb(benchmark::State& state) {
    RunCase(state, Mode::Window);
}

BENCHMARK(BM_BootHeadless)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kLaunches)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BootOffscreen)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kLaunches)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BootWindowXvfb)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kLaunches)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
