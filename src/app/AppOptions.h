#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

/// What the command line asked for.
struct AppOptions {
    std::string dataDir;       ///< persistent data folder; empty = the platform default
    std::string settingsFile;  ///< overrides of data/settings.json
    std::string script;        ///< console script file, "-" for standard input, empty for none
    std::string logLevel;      ///< forces the log on at this level
    std::optional<uint64_t> seed;
    std::optional<long long> frames;  ///< run this many frames, then exit
    std::optional<int> autoplay;      ///< the bot plays this many battles (headless)
    double autoplaySkill = 0.5;       ///< the bot's chance to stop the arrow inside the great bound
    bool headless = false;
    bool offscreen = false;  ///< rendered with no display (SDL's offscreen driver)
    std::string screenshot;  ///< PNG written after the last frame (windowed and offscreen runs)
    int windowWidth = 540;   ///< window size in window units (--window WxH)
    int windowHeight = 960;
};

}  // namespace app
