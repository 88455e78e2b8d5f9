#pragma once

namespace app {

/// The one list of every module's start-up registration (scenes, templates, systems, console
/// commands). Each module adds its line to GameModules.cpp.
class GameModules {
public:
    static void RegisterAll();
};

}  // namespace app
