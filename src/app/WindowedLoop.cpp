#include "app/WindowedLoop.h"

#include "app/Application.h"
#include "app/RunDrivers.h"
#include "platform/audio/AudioSystem.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/Time.h"
#include "platform/os/Os.h"
#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/Window.h"
#include "platform/sdk/AdService.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// A frame that took longer (a stall, a breakpoint, a blocking console read) counts as this much game time.
constexpr float kMaxFrameSeconds = 0.1f;

void Shutdown(int background_listener) {
    platform::Os::RemoveBackgroundListener(background_listener);
    platform::AudioSystem::SetMuted(false);
    platform::Engine::Reset();
    platform::Renderer::Uninstall();
    platform::Window::Close();
}

}  // namespace

int WindowedLoop::PacedFrameRate(int target) {
    return target > 0 ? target : 60;
}

int WindowedLoop::Run(const AppOptions& options, std::istream& script_in, std::ostream& answers) {
    if (!Application::Initialize(options)) return 1;

    platform::WindowOptions window;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    window.offscreen = options.offscreen;
    std::string error;
    if (!platform::Window::Open(window, error)) {
        std::cerr << "quibbet: " << error << "\n";
        platform::Engine::Reset();
        return 1;
    }
    // A window has someone listening: sound goes to the sound card, and stops while it is minimised.
    // Offscreen runs stay on the silent driver.
    if (!options.offscreen) platform::AudioSystem::SetOutput(platform::AudioOutput::Device);
    platform::AdService::SetPlayerPresent(!options.offscreen);  // the player closes videos, none auto-watch
    const int listener = platform::Os::AddBackgroundListener(
        [](bool in_background) { platform::AudioSystem::SetMuted(in_background); });
    if (!platform::Renderer::Install(error)) {
        std::cerr << "quibbet: the renderer cannot start: " << error << "\n";
        Shutdown(listener);
        return 1;
    }

    RunDrivers drivers;
    if (!drivers.Start(options, script_in, answers)) {
        Shutdown(listener);
        return 1;
    }

    Application::LoadFirstScene();
    const bool fixed_step = options.offscreen;
    int vsync = 0;
    bool synced = false;
    Clock::time_point last = Clock::now();
    long long frames = 0;
    while (!platform::Engine::QuitRequested()) {
        if (!platform::Window::PumpEvents()) break;  // the player closed the window
        if (platform::Window::minimized()) {
            // In the background: nothing moves, and the clock does not jump when the game comes back.
            platform::Window::WaitForEvent(100);
            last = Clock::now();
            continue;
        }
        if (options.frames && frames >= *options.frames) break;
        if (!drivers.BeforeFrame()) break;
        const Clock::time_point start = Clock::now();
        const float real = std::chrono::duration<float>(start - last).count();
        last = start;
        const float dt =
            fixed_step ? platform::Engine::HeadlessStep() : std::clamp(real, 0.0f, kMaxFrameSeconds);
        platform::Engine::Tick(dt);
        if (platform::Time::vSyncCount() != vsync) {
            vsync = platform::Time::vSyncCount();
            synced = platform::Window::SetVSync(vsync) && vsync > 0;
        }
        platform::Window::Present();
        ++frames;
        platform::Renderer::ReportFrameTime(std::chrono::duration<float>(Clock::now() - start).count());
        // With vertical sync on, Present already waited for the display.
        if (!fixed_step && !synced) {
            const auto period =
                std::chrono::duration<double>(1.0 / PacedFrameRate(platform::Time::targetFrameRate()));
            std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(period));
        }
    }

    bool failed = drivers.Finish(answers);
    if (!options.screenshot.empty() && !platform::Renderer::WriteScreenshot(options.screenshot, error)) {
        std::cerr << "quibbet: --screenshot: " << error << "\n";
        failed = true;
    }
    const int code = platform::Engine::QuitRequested() ? platform::Engine::ExitCode() : 0;
    Shutdown(listener);
    return failed ? 1 : code;
}

}  // namespace app
