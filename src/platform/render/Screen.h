#pragma once

#include "platform/render/Rect.h"

namespace platform {

/// The drawing surface. Headless it is the 1080x1920 reference surface; the window sets its real size.
/// Screen coordinates are pixels with the origin at the bottom-left corner.
class Screen {
public:
    /// Surface width in pixels (>= 1).
    static int width();
    /// Surface height in pixels (>= 1).
    static int height();
    /// Dots per inch of the display (96 headless until the window reports one).
    static float dpi();
    /// (0, 0, width, height) in pixels.
    static Rect rect();

    /// Sets the surface size in pixels (the window, on creation and resize); sizes below 1 are refused
    /// with a logged error and leave the size unchanged.
    static void SetResolution(int width, int height);
    /// Sets the display density; values <= 0 are refused with a logged error.
    static void SetDpi(float dpi);
    /// Back to the headless surface (1080x1920, 96 dpi).
    static void Reset();
};

}  // namespace platform
