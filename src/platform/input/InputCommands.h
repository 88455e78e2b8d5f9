#pragma once

namespace platform {

/// Registers the pointer and key commands of the automation console: press, move, release, tap (pointer
/// at X Y in the 1080x1920 reference space, origin top-left) and key NAME. Each answers once the frames
/// that apply its events have run. Also installs the input system. Call once at start.
void RegisterInputCommands();

}  // namespace platform
