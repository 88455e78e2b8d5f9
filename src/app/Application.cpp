/*
 * Prepares the process from its options, then either ticks the engine frame by frame or checks the
 * data files and prints what is wrong. Run and CheckData both start with Initialize and return 1
 * if it fails; when their work is done, both reset the engine. In Run, the drivers are started
 * before the first scene loads and can end the loop before any frame. The windowed run is handed
 * whole to WindowedLoop.
 */
#include "app/Application.h"

#include "app/GameModules.h"
#include "app/RunDrivers.h"
#include "app/WindowedLoop.h"
#include "battle/BattleContentCheck.h"
#include "config/ConfigManager.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Paths.h"
#include "platform/kernel/Random.h"
#include "platform/kernel/Resources.h"
#include "platform/kernel/SceneManager.h"
#include "platform/kernel/Settings.h"
#include "platform/kernel/Time.h"
#include "platform/storage/Prefs.h"

#include <csignal>
#include <filesystem>
#include <iostream>
#include <random>
#include <vector>

namespace app {
namespace {

// A volatile sig_atomic_t is a type that a signal handler may write. Run polls it between frames.
volatile std::sig_atomic_t gInterrupted = 0;

// The handler only sets the flag, so an interrupted run still completes its current frame and
// reaches the drivers' Finish.
void OnSignal(int) {
    gInterrupted = 1;
}

}  // namespace

void Application::RegisterModules() {
    static bool done = false;
    if (done) return;
    // Set before the registration, so a nested call returns at once.
    done = true;
    GameModules::RegisterAll();
}

bool Application::Initialize(const AppOptions& options) {
    if (!options.logLevel.empty()) {
        platform::Log::Level level;
        if (!platform::Log::ParseLevel(options.logLevel, level)) {
            std::cerr << "quibbet: --log-level must be debug, info, warning, error or off\n";
            return false;
        }
        platform::Log::Force(level);
    }
    // The override must come before the folder is created and Prefs opens, since both ask for this
    // path.
    if (!options.dataDir.empty()) platform::Paths::SetPersistentDataPath(options.dataDir);
    std::error_code ec;
    std::filesystem::create_directories(platform::Paths::PersistentDataPath(), ec);
    if (ec) {
        std::cerr << "quibbet: cannot create the data folder " << platform::Paths::PersistentDataPath()
                  << ": " << ec.message() << "\n";
        return false;
    }
    std::string error;
    if (!platform::Settings::Load(platform::Paths::DataRoot() + "/settings.json", options.settingsFile,
                                  error)) {
        std::cerr << "quibbet: " << error << "\n";
        return false;
    }
    platform::Prefs::Open(platform::Paths::PersistentDataPath());
    // Seed 7 starts the generator from 7 on every run; with no seed, random_device supplies the
    // start value.
    platform::Random::InitState(options.seed.value_or(static_cast<uint64_t>(std::random_device{}())));
    RegisterModules();
    return true;
}

int Application::CheckData(const AppOptions& options, std::ostream& out) {
    if (!Initialize(options)) return 1;
    // The battle check resolves the level tables' names and checks each formation's placeholders on the way.
    Vantor::BattleContentCheck battle;
    // The lookup borrows the battle check, which gathers problems of its own, so its list is
    // appended only after both checks have run.
    std::vector<std::string> problems = Vantor::ConfigManager::CheckAllData(
        platform::Paths::DataRoot(),
        [&battle](const std::string& name) { return battle.TemplateExists(name); });
    battle.CheckBossFormations();
    problems.insert(problems.end(), battle.problems().begin(), battle.problems().end());
    for (const std::string& p : problems)
        out << p << "\n";
    if (problems.empty()) out << "data ok\n";
    platform::Engine::Reset();
    return problems.empty() ? 0 : 1;
}

void Application::LoadFirstScene() {
    // With no such scene registered, the frames simply run without one.
    if (platform::SceneManager::IsRegistered(kFirstScene)) platform::SceneManager::LoadScene(kFirstScene);
}

int Application::Run(const AppOptions& options, std::istream& script_in, std::ostream& answers) {
    if (!Initialize(options)) return 1;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    RunDrivers drivers;
    if (!drivers.Start(options, script_in, answers)) return 1;

    LoadFirstScene();
    const float step = platform::Engine::HeadlessStep();
    long long frames = 0;
    while (!platform::Engine::QuitRequested() && !gInterrupted) {
        // The limit is tested before the tick: 3 gives exactly three frames and 0 gives none.
        if (options.frames && frames >= *options.frames) break;
        if (!drivers.BeforeFrame()) break;
        platform::Engine::Tick(step);
        ++frames;
    }
    const bool failed = drivers.Finish(answers);
    // Read before the reset, while the engine still holds the state the loop left. A signal, the
    // frame limit or a driver's stop counts as 0.
    const int code = platform::Engine::QuitRequested() ? platform::Engine::ExitCode() : 0;
    platform::Engine::Reset();
    // A driver failure outranks the game's own code, so a quit with 0 still returns 1.
    return failed ? 1 : code;
}

int Application::RunWindowed(const AppOptions& options, std::istream& script_in, std::ostream& answers) {
    return WindowedLoop::Run(options, script_in, answers);
}

}  // namespace app
