#pragma once

namespace platform {

/// Registers the console commands of the renderer: "screenshot FILE" (the current frame as a PNG; an error
/// in headless mode) and "render-stats" (draw calls, instances, triangles and quads of the last frame).
/// The app calls it once.
void RegisterRenderCommands();

}  // namespace platform
