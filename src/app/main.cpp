/*
 * Turns the command line into AppOptions and hands the run to one of three entry points of
 * Application: the data check, the headless run, or the run that draws. Parsing fills the options
 * first; then the combinations the parser cannot judge are tested in order, and the first conflict
 * ends the process with status 2 before Application is called. The exit status of the chosen entry
 * point becomes that of the process.
 */
#include "app/Application.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// A variable that is set but empty counts as missing. This only reads the environment; whether a
// display answers shows when the window is opened.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// "540x960" -> 540, 960.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    // For "540x960" the separator is at 3, so the halves have 3 and 7 - 3 - 1 = 3 characters.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    try {
        size_t used_w = 0, used_h = 0;
        const int w = std::stoi(text.substr(0, x), &used_w);
        const int h = std::stoi(text.substr(x + 1), &used_h);
        // stoi stops quietly at the first character that is no digit, so each half must be used
        // up: "540x960px" reads 3 of 5 characters and is refused.
        if (used_w != x || used_h != text.size() - x - 1) return false;
        // The lower limit also refuses zero and negative sizes. The outputs are written only after
        // this test, so a refused text leaves the caller's sizes alone.
        if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
        width = w;
        height = h;
        return true;
    } catch (const std::exception&) {
        // stoi throws when a half has no number ("x960") or one too large for an int.
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    app::AppOptions options;
    CLI::App cli{"Quibbet: merge teams, launch them, win battles."};
    cli.set_version_flag("--version", std::string("quibbet ") + QUIBBET_VERSION);
    cli.add_option("--data-dir", options.dataDir,
                   "persistent data folder (default $XDG_DATA_HOME/quibbet or ~/.local/share/quibbet)");
    cli.add_flag("--headless", options.headless, "no window, no GL, no sound device; fixed 1/30 s frames");
    cli.add_option("--seed", options.seed, "seed of the random stream (a seeded run repeats exactly)");
    // 0 is accepted: the windowed loop then ends before its first tick.
    cli.add_option("--frames", options.frames, "run N frames, then exit 0")->check(CLI::NonNegativeNumber);
    cli.add_option("--script", options.script, "console commands from FILE, or - for standard input");
    cli.add_option("--settings", options.settingsFile, "JSON file overriding data/settings.json");
    cli.add_option("--log-level", options.logLevel, "force the log on: debug, info, warning, error, off");

    // Parts of the game that arrive later; refused clearly until then.
    bool check_data = false;
    cli.add_flag("--check-data", check_data, "check every data file (tables, templates, names) and exit");
    std::string window;
    cli.add_flag("--offscreen", options.offscreen, "render with no display at all (SDL's offscreen driver)");
    // The handle is kept so that --autoplay-skill can demand this option; the skill alone is a
    // parse error.
    CLI::Option* autoplay = cli.add_option("--autoplay", options.autoplay,
                                           "play N battles with the bot (with --headless or --offscreen)")
                                ->check(CLI::PositiveNumber);
    cli.add_option("--autoplay-skill", options.autoplaySkill,
                   "the bot's chance to stop the arrow inside the great bound, 0 to 1 (default 0.5)")
        ->check(CLI::Range(0.0, 1.0))
        ->needs(autoplay);
    cli.add_option("--screenshot", options.screenshot, "write a PNG of the screen after the last frame");
    cli.add_option("--window", window, "window size WxH (default 540x960; the picture stays 9:16)");

    // This macro returns from main on a parse error, and also after --help or --version. The
    // options hold the user's values only from here on.
    CLI11_PARSE(cli, argc, argv);

    if (options.autoplay) {
        // A window waits for a player to close each video; the bot plays where videos end by themselves.
        if (!options.headless && !options.offscreen) {
            std::cerr << "quibbet: --autoplay plays headless or offscreen; add --headless (or --offscreen)\n";
            return 2;
        }
        if (!options.script.empty() || options.frames) {
            std::cerr << "quibbet: --autoplay plays by itself; it takes no --script and no --frames\n";
            return 2;
        }
    }
    // Comes before the window and display tests, so the data can be checked on a machine without a
    // display.
    if (check_data) return app::Application::CheckData(options, std::cout);
    // Without --window the sizes already in the options stay.
    if (!window.empty() && !ParseWindowSize(window, options.windowWidth, options.windowHeight)) {
        std::cerr << "quibbet: --window must be WxH with sizes from 64 to 8192, as in 540x960\n";
        return 2;
    }
    if (options.headless) {
        if (options.offscreen || !options.screenshot.empty()) {
            std::cerr
                << "quibbet: --headless draws nothing; use --offscreen for pictures without a display\n";
            return 2;
        }
        return app::Application::Run(options, std::cin, std::cout);
    }
    // Headless runs have returned by now, and offscreen runs skip the test, so only a real window
    // needs a display.
    if (!options.offscreen && !HasDisplay()) {
        std::cerr << "quibbet: no display found; run with --headless or --offscreen, or under xvfb-run "
                     "(xvfb-run -a ./run)\n";
        return 2;
    }
    return app::Application::RunWindowed(options, std::cin, std::cout);
}
