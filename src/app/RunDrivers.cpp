/*
 * Starts and steps up to two drivers of a run: a console fed from a script and a bot that plays
 * battles. Call Start first, then BeforeFrame ahead of each frame until it returns false, then
 * Finish for the verdict. Start returns true on success, whereas Finish returns true on failure.
 */
#include "app/RunDrivers.h"

#include "app/AutoPlayer.h"
#include "app/AutomationConsole.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/Log.h"

#include <fstream>
#include <iostream>
#include <random>

namespace app {

RunDrivers::RunDrivers() = default;
RunDrivers::~RunDrivers() = default;

bool RunDrivers::Start(const AppOptions& options, std::istream& script_in, std::ostream& answers) {
    std::istream* in = nullptr;
    if (options.script == "-") {
        in = &script_in;
    } else if (!options.script.empty()) {
        mFile = std::make_unique<std::ifstream>(options.script);
        if (!*mFile) {
            std::cerr << "quibbet: cannot read the script " << options.script << "\n";
            return false;
        }
        in = mFile.get();
    }
    // The console keeps references to both streams, so they must outlive it; an opened script is
    // held in mFile for that reason.
    if (in) mConsole = std::make_unique<AutomationConsole>(*in, answers);

    if (!options.autoplay) return true;
    AutoPlaySettings settings;
    std::string error;
    if (!AutoPlaySettings::FromSettings(settings, error)) {
        std::cerr << "quibbet: " << error << "\n";
        return false;
    }
    // Set after FromSettings so that the options win over whatever it filled in.
    settings.battles = *options.autoplay;
    settings.skill = options.autoplaySkill;
    // A seeded run repeats: the bot's choices and the calendar clock follow the seed too.
    settings.seed = options.seed.value_or(static_cast<uint64_t>(std::random_device{}()));
    settings.pinClock = options.seed.has_value();
    mBot = std::make_unique<AutoPlayer>(settings, answers);
    return true;
}

bool RunDrivers::BeforeFrame() {
    if (mBot) {
        mBot->BeforeFrame();
        // A finished bot ends the run before the console reads another line.
        if (mBot->finished()) return false;
    }
    if (mConsole) {
        mConsole->BeforeFrame();
        // A quit command leaves finished() false, so the request is checked as well.
        if (mConsole->finished() || platform::Engine::QuitRequested()) return false;
    }
    return true;
}

bool RunDrivers::Finish(std::ostream& answers) {
    bool failed = mConsole && mConsole->anyFailed();
    if (!mBot) return failed;
    answers << mBot->Summary() << '\n';
    answers.flush();
    if (mBot->failed()) std::cerr << "quibbet: autoplay: " << mBot->failure() << "\n";
    if (!mBot->finished()) std::cerr << "quibbet: autoplay: interrupted\n";
    const int errors = platform::Log::ErrorCount();
    if (errors > 0) std::cerr << "quibbet: autoplay: the game logged " << errors << " error(s)\n";
    failed = failed || mBot->failed() || !mBot->finished() || errors > 0;
    // With the bot gone, a second call prints no summary and reports only the console's failures.
    mBot.reset();
    return failed;
}

}  // namespace app
