#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// What the last frame cost.
struct RenderStats {
    int drawCalls = 0;
    /// Model parts and solids drawn, instanced.
    int instances = 0;
    int triangles = 0;
    /// Quads of world sprites, shadows, particles and trails.
    int worldQuads = 0;
    /// Quads of the 2D interface (images and glyphs).
    int uiQuads = 0;
    /// Milliseconds of CPU time the renderer spent on the frame.
    float cpuMilliseconds = 0.0f;
};

/// Draws every frame into the window's OpenGL context, after LateUpdate: each camera's field (lit,
/// depth-tested, instanced procedural models and solids, ground sprites, shadow blobs, particles and trails),
/// floating texts, then the canvases (camera canvases after their camera, overlays last), then the F3 frame
/// overlay. The picture is drawn straight into the window, letterboxed (9:16, black bars); a screenshot draws
/// the current frame once more and reads it back before it is shown.
class Renderer {
public:
    /// Joins the frame loop drawing into the open window (Window::Open first); false with `error` when the
    /// GPU resources cannot be made. Turns the particle simulation on.
    static bool Install(std::string& error);
    /// Leaves the frame loop and frees the GPU resources (before Window::Close).
    static void Uninstall();
    static bool IsActive();

    /// Writes the last frame drawn as a PNG; false with `error` when nothing renders (headless), no frame was
    /// drawn yet, or the file cannot be written.
    static bool WriteScreenshot(const std::string& path, std::string& error);
    /// The current frame (as last drawn) as RGBA bytes, top row first; false before the first frame.
    static bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    /// Waits until the GPU has finished everything drawn so far (benchmarks time whole frames with it).
    static void Finish();

    static const RenderStats& stats();
    static bool statsOverlay();
    static void SetStatsOverlay(bool on);
    /// The loop tells how long a whole frame took (update and drawing), shown by the overlay.
    static void ReportFrameTime(float seconds);
};

}  // namespace platform
