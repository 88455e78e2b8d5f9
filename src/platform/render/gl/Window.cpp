/*
 * Keeps one SDL window and its OpenGL context in a single shared state, and turns SDL's events
 * into input, screen-size and background changes. Open fills that state and Close resets it, so
 * the window can be opened again afterwards. PumpEvents passes each event to OnEvent, which hands
 * it to the window, key, finger or mouse handling. Pointer positions go through WindowToScreen,
 * which relies on the drawable size UpdateSize last stored. UpdateSize and pictureRect both take
 * the letterbox from FitPicture, so the screen size and the pointer mapping agree.
 */
#include "platform/render/gl/Window.h"

#include "platform/input/InputSystem.h"
#include "platform/kernel/Log.h"
#include "platform/os/Os.h"
#include "platform/render/Screen.h"
#include "platform/render/gl/LeakCheckPause.h"
#include "platform/render/gl/Renderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace platform {
namespace {

// Shared by the static methods and the event handlers. A null `window` means not open, and the
// sizes start at 1 so that the picture is never empty.
struct State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool offscreen = false;
    bool minimized = false;
    bool fullscreen = false;
    bool closed = false;
    int drawableWidth = 1;
    int drawableHeight = 1;
    // The finger that acts as touch 0, when a touch screen is used.
    SDL_FingerID finger = 0;
    // `finger` has a meaning only while this is true.
    bool fingerDown = false;
    // SDL_VIDEODRIVER as it was before an offscreen window set it.
    bool driverSet = false;
    // Empty when the variable was not set at all, in which case restoring it means unsetting it.
    std::optional<std::string> driverBefore;
    // Offscreen: the fence after the last frame's commands (see Present).
    GLsync lastFrame = nullptr;
};

// A frame that takes longer than this to draw is not waited for any further.
constexpr GLuint64 kFrameWaitNanoseconds = 2'000'000'000;

State& S() {
    static State state;
    return state;
}

// Letters, digits and function keys are mapped by their distance from the first of the range, so
// Key must keep each of these runs consecutive: SDLK_c is 2 past SDLK_a and becomes Key::A + 2.
// Keys without a mapping give None, which OnKey drops.
Key MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        default:
            return Key::None;
    }
}

// SDL numbers the middle button before the right one, so the numbers cannot simply be shifted.
// Other buttons give -1, which OnEvent ignores.
int MapButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Does nothing unless Open changed the variable, so every failure path and Close can call it for
// either kind of window.
void RestoreDriver() {
    State& s = S();
    if (!s.driverSet) return;
    if (s.driverBefore)
        setenv("SDL_VIDEODRIVER", s.driverBefore->c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    s.driverSet = false;
}

// The drawable can have more pixels than the window has units on a high-DPI display, so its size
// is asked for separately. Screen gets the size of the picture without the bars.
void UpdateSize() {
    State& s = S();
    SDL_GL_GetDrawableSize(s.window, &s.drawableWidth, &s.drawableHeight);
    s.drawableWidth = std::max(1, s.drawableWidth);
    s.drawableHeight = std::max(1, s.drawableHeight);
    const Rect picture = Window::FitPicture(s.drawableWidth, s.drawableHeight);
    Screen::SetResolution(std::max(1, static_cast<int>(picture.width)),
                          std::max(1, static_cast<int>(picture.height)));
}

// Acts only on a change: a hide that follows a minimise does not clear the input or report the
// background a second time.
void SetBackground(bool minimized) {
    State& s = S();
    if (s.minimized == minimized) return;
    s.minimized = minimized;
    // Buttons held when the window went away are never released there.
    InputSystem::Clear();
    s.fingerDown = false;
    Os::SetInBackground(minimized);
}

void OnWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateSize();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            SetBackground(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            SetBackground(false);
            UpdateSize();
            break;
        // Input is dropped as when minimising, because releases may go to another window, but the
        // game is not reported as being in the background.
        case SDL_WINDOWEVENT_FOCUS_LOST:
            InputSystem::Clear();
            S().fingerDown = false;
            break;
        // Only noted here; the window stays until Close, and PumpEvents reports it.
        case SDL_WINDOWEVENT_CLOSE:
            S().closed = true;
            break;
        default:
            break;
    }
}

void OnKey(const SDL_KeyboardEvent& e, bool down) {
    // Without this, holding F11 would keep switching fullscreen back and forth.
    if (e.repeat) return;
    const Key key = MapKey(e.keysym.sym);
    if (key == Key::None) return;
    if (down && key == Key::F11) Window::SetFullscreen(!Window::fullscreen());
    if (down && key == Key::F3) Renderer::SetStatsOverlay(!Renderer::statsOverlay());
    InputSystem::PushKey(key, down);
}

// Follows one finger from press to release. Further fingers are ignored meanwhile, and after a
// focus loss the finger still on the glass is ignored until a new press.
void OnFinger(const SDL_TouchFingerEvent& e, PointerAction action) {
    State& s = S();
    if (action == PointerAction::Press) {
        if (s.fingerDown) return;
        s.fingerDown = true;
        s.finger = e.fingerId;
    } else if (!s.fingerDown || e.fingerId != s.finger) {
        return;
    }
    // SDL gives touch positions as fractions of the window, so 0.5 in a window 540 units wide
    // becomes 270 before the mapping to the screen.
    int w = 1, h = 1;
    SDL_GetWindowSize(s.window, &w, &h);
    const Vector2 p = Window::WindowToScreen(e.x * w, e.y * h);
    InputSystem::PushPointer(action, p.x, p.y, 0);
    if (action == PointerAction::Release) s.fingerDown = false;
}

void OnEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            S().closed = true;
            break;
        case SDL_WINDOWEVENT:
            OnWindowEvent(e.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            OnKey(e.key, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches come as finger events; SDL's mouse copies of them would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const int button = MapButton(e.button.button);
            if (button < 0) break;
            // Mouse positions name a pixel; its centre is what the player points at.
            const Vector2 p = Window::WindowToScreen(e.button.x + 0.5f, e.button.y + 0.5f);
            InputSystem::PushPointer(
                e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Press : PointerAction::Release, p.x, p.y,
                button);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const Vector2 p = Window::WindowToScreen(e.motion.x + 0.5f, e.motion.y + 0.5f);
            InputSystem::PushPointer(PointerAction::Move, p.x, p.y);
            break;
        }
        case SDL_FINGERDOWN:
            OnFinger(e.tfinger, PointerAction::Press);
            break;
        case SDL_FINGERMOTION:
            OnFinger(e.tfinger, PointerAction::Move);
            break;
        case SDL_FINGERUP:
            OnFinger(e.tfinger, PointerAction::Release);
            break;
        default:
            break;
    }
}

}  // namespace

// Each failure undoes the steps before it in reverse order and leaves `window` null, so Open can
// be tried again.
bool Window::Open(const WindowOptions& options, std::string& error) {
    State& s = S();
    if (s.window) {
        error = "the window is already open";
        return false;
    }
    if (options.width < 1 || options.height < 1) {
        error = "the window size must be positive";
        return false;
    }
    QUIBBET_DRIVER_SCOPE;
    // The driver is chosen when the video system starts, so the variable has to be set before
    // that.
    if (options.offscreen) {
        const char* before = std::getenv("SDL_VIDEODRIVER");
        s.driverBefore = before ? std::optional<std::string>(before) : std::nullopt;
        s.driverSet = true;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        RestoreDriver();
        return false;
    }
    // These have to be set before the window is created, since they decide which framebuffer and
    // context it gets.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
    if (!s.window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        RestoreDriver();
        return false;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        error = std::string("cannot get an OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        RestoreDriver();
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    // The loop paces frames itself (vertical sync off, as the game asks).
    SDL_GL_SetSwapInterval(0);
    // Set only once both window and context exist, so a failed Open leaves these fields alone.
    s.offscreen = options.offscreen;
    s.fullscreen = options.fullscreen;
    s.minimized = false;
    s.closed = false;
    s.fingerDown = false;
    float ddpi = 0, hdpi = 0, vdpi = 0;
    // When the display does not tell its density, Screen keeps the value it has.
    if (SDL_GetDisplayDPI(0, &ddpi, &hdpi, &vdpi) == 0 && ddpi > 0) Screen::SetDpi(ddpi);
    // The drawable may differ from the requested size, so it is read now instead of waiting for a
    // resize event.
    UpdateSize();
    Os::SetBackgroundAction([] { Window::Minimize(); });
    Log::Info("Window: {}x{} on the {} video driver", options.width, options.height,
              SDL_GetCurrentVideoDriver());
    return true;
}

void Window::Close() {
    State& s = S();
    if (!s.window) return;
    QUIBBET_DRIVER_SCOPE;
    Os::SetBackgroundAction(nullptr);
    Os::SetInBackground(false);
    // The fence belongs to the context, so it goes first, while the context still exists.
    if (s.lastFrame) glDeleteSync(s.lastFrame);
    SDL_GL_DeleteContext(s.context);
    SDL_DestroyWindow(s.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    RestoreDriver();
    // Must come after RestoreDriver, which reads the saved driver from this state.
    s = State{};
    Screen::Reset();
}

bool Window::IsOpen() {
    return S().window != nullptr;
}

bool Window::offscreen() {
    return S().offscreen;
}

// Empties the queue even after a close event, and keeps returning false until Open clears
// `closed`.
bool Window::PumpEvents() {
    State& s = S();
    if (!s.window) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        OnEvent(e);
    return !s.closed;
}

void Window::WaitForEvent(int milliseconds) {
    if (!S().window) return;
    // With a null event pointer SDL leaves the event in the queue, so the next PumpEvents still
    // handles it.
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

void Window::Present() {
    QUIBBET_DRIVER_SCOPE;
    State& s = S();
    if (!s.window) return;
    SDL_GL_SwapWindow(s.window);
    if (!s.offscreen) return;
    // An offscreen swap shows nothing, so it neither flushes nor waits, and Mesa's software renderer queues
    // frame after frame (hundreds of MB in a battle). Like a swap chain, let one frame be drawn while the
    // next is built, and no more.
    if (s.lastFrame) {
        // Waits for the frame before the one just swapped. After the time limit the loop goes on
        // regardless of the result.
        glClientWaitSync(s.lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNanoseconds);
        glDeleteSync(s.lastFrame);
    }
    s.lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Sends the commands and the fence on their way now, so the frame is drawn while the next one
    // is built.
    glFlush();
}

// Any positive count means an interval of 1: a count of 2 does not halve the rate here.
bool Window::SetVSync(int count) {
    if (!S().window) return false;
    if (SDL_GL_SetSwapInterval(count > 0 ? 1 : 0) != 0) {
        Log::Debug("Window: vertical sync {} is not available: {}", count > 0 ? "on" : "off", SDL_GetError());
        return false;
    }
    return true;
}

bool Window::minimized() {
    return S().minimized;
}

void Window::Minimize() {
    State& s = S();
    if (!s.window) return;
    if (s.offscreen) {
        Log::Debug("Window: offscreen, nothing to minimise");
        return;
    }
    SDL_MinimizeWindow(s.window);
}

bool Window::fullscreen() {
    return S().fullscreen;
}

void Window::SetFullscreen(bool fullscreen) {
    State& s = S();
    if (!s.window || s.offscreen || s.fullscreen == fullscreen) return;
    if (SDL_SetWindowFullscreen(s.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("Window: cannot switch fullscreen: {}", SDL_GetError());
        return;
    }
    // Changed only after SDL has agreed, so a failed switch can be tried again.
    s.fullscreen = fullscreen;
    UpdateSize();
}

int Window::drawableWidth() {
    return S().drawableWidth;
}

int Window::drawableHeight() {
    return S().drawableHeight;
}

Rect Window::pictureRect() {
    return FitPicture(S().drawableWidth, S().drawableHeight);
}

// Tries the full width first and falls back to the full height. For 1920 x 1080 the full width
// would need 3413 rows, so the height stays 1080, the width is 607.5 rounded to 608, and the left
// bar is (1920 - 608) / 2 = 656 pixels.
Rect Window::FitPicture(int width, int height) {
    const float w = static_cast<float>(std::max(1, width)), h = static_cast<float>(std::max(1, height));
    float pw = w, ph = std::round(w * 16.0f / 9.0f);
    if (ph > h) {
        ph = h;
        pw = std::round(h * 9.0f / 16.0f);
    }
    pw = std::max(1.0f, std::min(pw, w));
    ph = std::max(1.0f, std::min(ph, h));
    return {std::floor((w - pw) * 0.5f), std::floor((h - ph) * 0.5f), pw, ph};
}

// Scales window units to drawable pixels, then moves the origin to the picture's corner. With a
// 540 x 960 window on a 1080 x 1920 drawable, (10, 20) becomes (20, 1880). Points on the bars are
// not clamped, so they come out negative or beyond the picture's size.
Vector2 Window::WindowToScreen(float x, float y) {
    State& s = S();
    int w = 1, h = 1;
    if (s.window) SDL_GetWindowSize(s.window, &w, &h);
    const float sx = static_cast<float>(s.drawableWidth) / std::max(1, w);
    const float sy = static_cast<float>(s.drawableHeight) / std::max(1, h);
    const Rect picture = pictureRect();
    // SDL counts rows from the top; the screen from the bottom.
    const float px = x * sx - picture.x;
    const float py = (static_cast<float>(s.drawableHeight) - y * sy) - picture.y;
    return {px, py};
}

}  // namespace platform
