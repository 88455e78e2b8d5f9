/*
 * Keeps one shared width, height and density, which start as the headless surface. The setters
 * check their input before writing, so readers always get a size of at least 1x1 and a positive
 * density.
 */
#include "platform/render/Screen.h"

#include "platform/kernel/Log.h"

namespace platform {
namespace {

constexpr int kHeadlessWidth = 1080;
constexpr int kHeadlessHeight = 1920;
constexpr float kHeadlessDpi = 96.0f;

struct ScreenState {
    int width = kHeadlessWidth;
    int height = kHeadlessHeight;
    float dpi = kHeadlessDpi;
};

ScreenState& S() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::width() {
    return S().width;
}

int Screen::height() {
    return S().height;
}

float Screen::dpi() {
    return S().dpi;
}

Rect Screen::rect() {
    return {0.0f, 0.0f, static_cast<float>(S().width), static_cast<float>(S().height)};
}

// Both sides are checked before either is stored, so a refused call never leaves a half-changed
// size.
void Screen::SetResolution(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error("Screen::SetResolution({}, {}): the size must be at least 1x1; kept {}x{}", width, height,
                   S().width, S().height);
        return;
    }
    S().width = width;
    S().height = height;
}

void Screen::SetDpi(float dpi) {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    if (!(dpi > 0.0f)) {
        Log::Error("Screen::SetDpi({}): must be positive; kept {}", dpi, S().dpi);
        return;
    }
    S().dpi = dpi;
}

void Screen::Reset() {
    S() = ScreenState{};
}

}  // namespace platform
