#include "app/Application.h"

#include "app/AutoPlayer.h"
#include "app/AutomationConsole.h"
#include "app/GameModules.h"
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
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <vector>

namespace app {
namespace {

volatile std::sig_atomic_t gInterrupted = 0;

void OnSignal(int) {
    gInterrupted = 1;
}

}  // namespace

void Application::RegisterModules() {
    static bool done = false;
    if (done) return;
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
    platform::Random::InitState(options.seed.value_or(static_cast<uint64_t>(std::random_device{}())));
    RegisterModules();
    return true;
}

int Application::CheckData(const AppOptions& options, std::ostream& out) {
    if (!Initialize(options)) return 1;
    // The battle check resolves the level tables' names and checks each formation's placeholders on the way.
    Vantor::BattleContentCheck battle;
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
    if (platform::SceneManager::IsRegistered(kFirstScene)) platform::SceneManager::LoadScene(kFirstScene);
}

int Application::Run(const AppOptions& options, std::istream& script_in, std::ostream& answers) {
    if (!Initialize(options)) return 1;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    std::unique_ptr<std::ifstream> file;
    std::istream* in = nullptr;
    if (options.script == "-") {
        in = &script_in;
    } else if (!options.script.empty()) {
        file = std::make_unique<std::ifstream>(options.script);
        if (!*file) {
            std::cerr << "quibbet: cannot read the script " << options.script << "\n";
            return 1;
        }
        in = file.get();
    }
    std::unique_ptr<AutomationConsole> console;
    if (in) console = std::make_unique<AutomationConsole>(*in, answers);
    std::unique_ptr<AutoPlayer> bot;
    if (!StartAutoPlay(options, answers, bot)) return 1;

    LoadFirstScene();
    const float step = platform::Engine::HeadlessStep();
    long long frames = 0;
    while (!platform::Engine::QuitRequested() && !gInterrupted) {
        if (options.frames && frames >= *options.frames) break;
        if (bot) {
            bot->BeforeFrame();
            if (bot->finished()) break;
        }
        if (console) {
            console->BeforeFrame();
            if (console->finished()) break;
            if (platform::Engine::QuitRequested()) break;
        }
        platform::Engine::Tick(step);
        ++frames;
    }
    bool failed = console && console->anyFailed();
    if (bot) {
        failed = FinishAutoPlay(*bot, answers);
        bot.reset();
    }
    const int code = platform::Engine::QuitRequested() ? platform::Engine::ExitCode() : 0;
    platform::Engine::Reset();
    return failed ? 1 : code;
}

bool Application::StartAutoPlay(const AppOptions& options, std::ostream& answers,
                                std::unique_ptr<AutoPlayer>& bot) {
    if (!options.autoplay) return true;
    AutoPlaySettings settings;
    std::string error;
    if (!AutoPlaySettings::FromSettings(settings, error)) {
        std::cerr << "quibbet: " << error << "\n";
        return false;
    }
    settings.battles = *options.autoplay;
    settings.skill = options.autoplaySkill;
    // A seeded run repeats: the bot's choices and the calendar clock follow the seed too.
    settings.seed = options.seed.value_or(static_cast<uint64_t>(std::random_device{}()));
    settings.pinClock = options.seed.has_value();
    bot = std::make_unique<AutoPlayer>(settings, answers);
    return true;
}

bool Application::FinishAutoPlay(const AutoPlayer& bot, std::ostream& answers) {
    answers << bot.Summary() << '\n';
    answers.flush();
    if (bot.failed()) std::cerr << "quibbet: autoplay: " << bot.failure() << "\n";
    if (!bot.finished()) std::cerr << "quibbet: autoplay: interrupted\n";
    const int errors = platform::Log::ErrorCount();
    if (errors > 0) std::cerr << "quibbet: autoplay: the game logged " << errors << " error(s)\n";
    return bot.failed() || !bot.finished() || errors > 0;
}

int Application::RunWindowed(const AppOptions& options, std::istream& script_in, std::ostream& answers) {
    return WindowedLoop::Run(options, script_in, answers);
}

}  // namespace app
