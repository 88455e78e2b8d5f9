#pragma once

#include "platform/kernel/Vector2.h"
#include "platform/render/Rect.h"

#include <string>

namespace platform {

/// How to open the game's window.
struct WindowOptions {
    /// Size in window units (the picture is 9:16 inside it; other shapes get bars).
    int width = 540;
    int height = 960;
    /// No display at all: SDL's offscreen video driver over EGL (Mesa's software renderer on servers).
    bool offscreen = false;
    bool fullscreen = false;
    std::string title = "Quibbet";
};

/// The one window with its OpenGL 3.3 core context. It feeds the input system (mouse button 0 is touch 0
/// and the primary button; the first finger of a touch screen is touch 0; keys, Escape being the back
/// key), keeps the Screen at the size of the letterboxed 9:16 picture, toggles fullscreen on F11 and the
/// frame overlay on F3, and reports minimising as going to the background. Main thread only.
class Window {
public:
    /// Opens the window and makes its context current; false with `error` when the video system, the
    /// window or an OpenGL 3.3 core context cannot be had. Also makes Os::MoveToBackground minimise it.
    static bool Open(const WindowOptions& options, std::string& error);
    /// Closes the window and its context (safe when not open).
    static void Close();
    static bool IsOpen();
    static bool offscreen();

    /// Handles every pending event. Returns false once the player closed the window.
    static bool PumpEvents();
    /// Sleeps until an event arrives or `milliseconds` pass (the loop while minimised).
    static void WaitForEvent(int milliseconds);
    /// Shows the frame drawn since the last call.
    static void Present();
    /// Waits for the display's refresh on Present when `count` > 0 (Time::vSyncCount); false when the
    /// display cannot (then frames are paced by the loop).
    static bool SetVSync(int count);

    /// The window is minimised (in the background): the loop pauses.
    static bool minimized();
    /// Minimises the window (the phone's "move to background"); without a window manager, as offscreen,
    /// nothing happens.
    static void Minimize();
    static bool fullscreen();
    static void SetFullscreen(bool fullscreen);

    /// The drawable's size in pixels.
    static int drawableWidth();
    static int drawableHeight();
    /// Where the picture sits in the drawable, in pixels from its bottom-left corner.
    static Rect pictureRect();
    /// The largest 9:16 rectangle centred in a `width` x `height` pixel area (origin bottom-left).
    static Rect FitPicture(int width, int height);
    /// A point of the window in SDL's terms (window units, origin top-left) as a screen point (picture
    /// pixels, origin bottom-left).
    static Vector2 WindowToScreen(float x, float y);
};

}  // namespace platform
