#include "app/Application.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

namespace {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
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
    cli.add_option("--frames", options.frames, "run N frames, then exit 0")->check(CLI::NonNegativeNumber);
    cli.add_option("--script", options.script, "console commands from FILE, or - for standard input");
    cli.add_option("--settings", options.settingsFile, "JSON file overriding data/settings.json");
    cli.add_option("--log-level", options.logLevel, "force the log on: debug, info, warning, error, off");

    // Parts of the game that arrive later; refused clearly until then.
    bool offscreen = false, check_data = false;
    cli.add_flag("--check-data", check_data, "check every data file (tables, templates, names) and exit");
    std::string autoplay, screenshot, window;
    cli.add_flag("--offscreen", offscreen, "render with no display (not available yet)");
    cli.add_option("--autoplay", autoplay, "play N battles with the bot (not available yet)");
    cli.add_option("--screenshot", screenshot, "write a PNG of the screen (not available yet)");
    cli.add_option("--window", window, "window size WxH (not available yet)");

    CLI11_PARSE(cli, argc, argv);

    const char* unavailable = offscreen             ? "--offscreen"
                              : !autoplay.empty()   ? "--autoplay"
                              : !screenshot.empty() ? "--screenshot"
                              : !window.empty()     ? "--window"
                                                    : nullptr;
    if (unavailable) {
        std::cerr << "quibbet: " << unavailable << " is not available in this build yet\n";
        return 2;
    }
    if (check_data) return app::Application::CheckData(options, std::cout);
    if (!options.headless) {
        if (!HasDisplay()) {
            std::cerr
                << "quibbet: no display found; run with --headless, or under xvfb-run (xvfb-run -a ./run)\n";
            return 2;
        }
        std::cerr << "quibbet: the windowed game is not in this build yet; run with --headless\n";
        return 2;
    }
    return app::Application::Run(options, std::cin, std::cout);
}
