#pragma once

namespace platform {

/// Registers the UI commands of the automation console: `ui PATH` (what a widget shows), `ui-tree [PATH]`
/// (the widget tree with visibility) and `click PATH` (press and release a button at its centre through
/// the pointer, as a player would). Call once at start.
void RegisterUiCommands();

}  // namespace platform
