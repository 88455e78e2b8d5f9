#pragma once

namespace Vantor {

/// The grid module's one registration: its console commands and the Grid layer's collision rules.
/// The app calls it once at start.
class GridModule {
public:
    static void Register();
};

}  // namespace Vantor
