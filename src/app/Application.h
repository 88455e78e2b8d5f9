#pragma once

#include "app/AppOptions.h"

#include <iosfwd>

namespace app {

/// Sets the process up from its options and runs the frame loop until the game quits.
class Application {
public:
    /// Returns the process exit status.
    static int Run(const AppOptions& options, std::istream& script_in, std::ostream& answers);
    /// The same game drawn in a window (or offscreen); returns the process exit status.
    static int RunWindowed(const AppOptions& options, std::istream& script_in, std::ostream& answers);
    /// Everything before the first frame: folders, settings, log, seed, modules, scenes.
    /// Returns false (with a message on standard error) when the game cannot start.
    static bool Initialize(const AppOptions& options);
    /// Registers every module's scenes, templates, systems and console commands (idempotent).
    static void RegisterModules();
    /// Checks every data file without starting the game: prints the problems (or "data ok") on `out`;
    /// returns 0 when all is well, 1 otherwise.
    static int CheckData(const AppOptions& options, std::ostream& out);
    /// Loads the first scene of the game (the start-up scene), when one is registered.
    static void LoadFirstScene();
    /// The scene the platform opens at launch.
    static constexpr const char* kFirstScene = "Scenes/StartUp";
};

}  // namespace app
