#pragma once

#include "app/AppOptions.h"

#include <iosfwd>

namespace app {

/// The frame loop of a run that draws: a real window, or offscreen (no display at all). The window's
/// events feed the input system; frames are paced to the target frame rate (60 while the game asks for
/// none), or by the display when the game turns vertical sync on; while the window is minimised the game
/// is paused (no frames) and muted. Offscreen runs use the headless fixed step and no pacing, so a script
/// gives the same pictures on every run. Closing the window ends the game like a process exit: every
/// object is destroyed (the save store has written each change already).
class WindowedLoop {
public:
    /// Returns the process exit status (non-zero when the window or the renderer cannot start, a script
    /// command failed or the final screenshot could not be written).
    static int Run(const AppOptions& options, std::istream& script_in, std::ostream& answers);
    /// Frame rate the loop aims at for the game's target (-1 or 0: the default of 60).
    static int PacedFrameRate(int target);
};

}  // namespace app
