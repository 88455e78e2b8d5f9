/*
 * Draws the game's picture into the window's back buffer and can read it back as an image. Install
 * creates the sprite atlas, its texture and the scene and interface drawers, then registers a
 * frame system whose Render calls DrawFrame; Uninstall undoes this. DrawFrame goes through the
 * cameras, drawing the scene, then floating texts and the canvases tied to that camera, and ends
 * with the screen canvases and the statistics overlay. A capture runs DrawFrame again with no time
 * passing. All of it works on one shared State and needs the window's OpenGL context.
 */
#include "platform/render/gl/Renderer.h"

#include "platform/kernel/Engine.h"
#include "platform/kernel/FrameSystem.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Mathf.h"
#include "platform/kernel/Time.h"
#include "platform/kernel/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/FloatingText.h"
#include "platform/render/Letterbox.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/LeakCheckPause.h"
#include "platform/render/gl/SceneDrawer.h"
#include "platform/render/gl/UiDrawer.h"
#include "platform/render/gl/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UI.h"

#include <stb_image_write.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace platform {
namespace {

class RenderSystem : public FrameSystem {
public:
    void Render() override;
    // After every other system has had its say about the frame.
    int Order() const override { return 1000; }
};

// One instance lives until the program exits, so Uninstall has to release the OpenGL objects
// earlier, while the context still exists.
struct State {
    bool active = false;
    RenderSystem system;
    std::unique_ptr<SpriteAtlas> atlas;
    GLuint atlasTexture = 0;
    std::unique_ptr<SceneDrawer> scene;
    std::unique_ptr<UiDrawer> ui;
    // The picture's size and place in the window's drawable this frame.
    int width = 0, height = 0;
    int originX = 0, originY = 0;
    // Set by the first real Render and cleared by Uninstall; ReadPixels refuses to capture before
    // then.
    bool hasFrame = false;
    RenderStats stats;
    // The last finished frame's figures, for the overlay (the current one is still counting).
    RenderStats shown;
    bool overlay = false;
    float fps = 0.0f, frameMs = 0.0f, renderMs = 0.0f;
    // Refilled at the start of each DrawFrame and kept here to reuse their storage; the pointers
    // are meant for that frame alone.
    std::vector<Graphic*> graphics;
    std::vector<Camera*> cameras;
    std::vector<Canvas*> canvases;
};

State& S() {
    static State state;
    return state;
}

// Copies newly made sprites into the atlas texture. It has to run between recording quads and
// flushing them, because recording may be what first creates a sprite. The scene drawer receives
// it as a callback for the same purpose.
void SyncAtlas() {
    State& s = S();
    const std::vector<SpriteUpload> uploads = s.atlas->TakeUploads();
    if (uploads.empty()) return;
    glBindTexture(GL_TEXTURE_2D, s.atlasTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (const SpriteUpload& up : uploads)
        glTexSubImage2D(GL_TEXTURE_2D, 0, up.x, up.y, up.width, up.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        up.rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Picks one root canvas's graphics out of the list for all canvases, keeping their draw order.
// Nested canvases count through their root. Flushing per canvas lets canvases layer in the order
// they are drawn.
void DrawCanvas(const Canvas* root, const std::vector<Graphic*>& graphics) {
    State& s = S();
    s.ui->Begin(s.width, s.height);
    for (Graphic* g : graphics) {
        const Canvas* c = g->canvas();
        if (c && c->rootCanvas() == root) s.ui->DrawGraphic(*g);
    }
    SyncAtlas();
    s.ui->Flush();
}

void DrawFloatingTexts(const Camera& camera) {
    State& s = S();
    const float scale = Letterbox::OfScreen().scale;
    s.ui->Begin(s.width, s.height);
    for (const FloatingText* ft : FloatingText::Enabled()) {
        for (const FloatingText::Entry* e : ft->Active()) {
            const float p = ft->Progress(*e);
            // Rises fast and then slows down: at half its life a text has covered 1 - 0.5 * 0.5 =
            // 0.75 of the way.
            const float rise = 1.0f - (1.0f - p) * (1.0f - p);
            const Vector3 screen = camera.WorldToScreenPoint(e->position + Vector3{0, ft->rise() * rise, 0});
            // A depth of zero or less means the point is not in front of the camera, where its
            // projected position is meaningless.
            if (screen.z <= 0.0f) continue;
            // Starts at 1.35 times the size and shrinks to normal over the first 15 percent of its
            // life; at 0.075 it is 1.175.
            const float pop = p < 0.15f ? Mathf::Lerp(1.35f, 1.0f, p / 0.15f) : 1.0f;
            const float size = ft->fontSize() * scale * pop;
            // Full strength up to 60 percent of its life, then down to nothing at the end; at 0.8
            // the alpha is halved.
            const float fade = p > 0.6f ? 1.0f - (p - 0.6f) / 0.4f : 1.0f;
            Color color = e->color;
            color.a *= fade;
            Color outline = ft->outlineColor();
            outline.a *= fade;
            // Centred on the projected point, 600 scaled units to each side and one text height
            // above and below, so the centred text sits on the point.
            const Rect box{screen.x - 600.0f * scale, screen.y - size, 1200.0f * scale, size * 2.0f};
            s.ui->DrawText(e->text, box, size, true, TextAnchor::MiddleCenter, color, outline, true);
        }
    }
    s.ui->Flush();
}

void DrawOverlay() {
    State& s = S();
    // The lower limit keeps the figures legible in a small window.
    const float scale = std::max(0.5f, Letterbox::OfScreen().scale);
    const float size = 30.0f * scale;
    char text[256];
    std::snprintf(text, sizeof text,
                  "FPS %.1f   frame %.1f ms\nrender %.1f ms   %d draws\n%d instances   %dk tris", s.fps,
                  s.frameMs, s.renderMs, s.shown.drawCalls, s.shown.instances, s.shown.triangles / 1000);
    // Starting 150 units before the picture's height and being 138 tall leaves a margin of 12, the
    // same as at the side.
    const Rect box{12.0f * scale, s.height - 150.0f * scale, 560.0f * scale, 138.0f * scale};
    s.ui->Begin(s.width, s.height);
    s.ui->DrawSprite("ui/white", box, Color{0, 0, 0, 0.55f});
    s.ui->DrawText(text, Rect{box.x + 12 * scale, box.y, box.width - 24 * scale, box.height}, size, true,
                   TextAnchor::MiddleLeft, Color::white(), Color::black(), false);
    SyncAtlas();
    s.ui->Flush();
}

// Draws the whole picture into the window's back buffer, letterboxed. `dt` advances the particles (0 for a
// capture of the frame already shown).
void DrawFrame(float dt) {
    State& s = S();
    const auto start = std::chrono::steady_clock::now();
    s.width = Screen::width();
    s.height = Screen::height();
    const Rect picture = Window::pictureRect();
    s.originX = static_cast<int>(picture.x);
    s.originY = static_cast<int>(picture.y);
    // The scene drawer adds to these counters camera by camera, while the interface drawer keeps
    // its own until the end of the frame; both have to start from zero.
    s.stats = RenderStats{};
    s.ui->ResetCounters();

    for (ParticleEmitter* e : ParticleEmitter::Enabled())
        e->Simulate(dt);
    // Layout comes before the graphics are gathered and drawn, so that they appear at this frame's
    // positions.
    UI::UpdateLayout();
    Camera::GetAllCameras(s.cameras);
    Canvas::GetRootCanvases(s.canvases);
    UI::GetGraphicsInDrawOrder(s.graphics);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear obeys the scissor rectangle and the depth mask, so leftovers from earlier drawing
    // would keep the bars or the depth buffer from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // One clear for the whole frame where it can be had: llvmpipe pays for every full-screen pass. Bars
    // around the picture are black; the picture takes the first camera's colour when it covers the screen.
    const Camera* first = s.cameras.empty() ? nullptr : s.cameras.front();
    // The first camera's colour can serve as the picture's clear only if it asks for a solid
    // colour and covers the picture exactly; otherwise its colour would spill outside its
    // rectangle.
    const bool first_fills =
        first && first->clearFlags() == CameraClearFlags::SolidColor &&
        first->pixelRect() == Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
    // A drawable of 1000 by 800 around a picture of 1000 by 600 has bars, so the whole drawable is
    // cleared to black first.
    const bool bars = s.width != Window::drawableWidth() || s.height != Window::drawableHeight();
    if (bars) {
        glViewport(0, 0, Window::drawableWidth(), Window::drawableHeight());
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(s.originX, s.originY, s.width, s.height);
    // With bars the picture is already black, so a second clear is needed just for the first
    // camera's colour. Without bars this is the frame's first clear.
    if (!bars || first_fills) {
        const Color bg = first_fills ? first->backgroundColor() : Color::black();
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    const Camera* main = Camera::main();
    for (const Camera* cam : s.cameras) {
        const Rect r = cam->pixelRect();
        const GLint x = s.originX + static_cast<GLint>(std::lround(r.x));
        const GLint y = s.originY + static_cast<GLint>(std::lround(r.y));
        const GLsizei w = static_cast<GLsizei>(std::lround(r.width)),
                      h = static_cast<GLsizei>(std::lround(r.height));
        // A camera rounded down to no pixels is skipped together with its floating texts and
        // canvases.
        if (w <= 0 || h <= 0) continue;
        glViewport(x, y, w, h);
        // The viewport does not limit glClear, so the scissor is what keeps this camera's clear
        // inside its rectangle.
        glScissor(x, y, w, h);
        // Leaves out the first camera when the clear above already did its work.
        if (cam->clearFlags() == CameraClearFlags::SolidColor && !(cam == first && first_fills)) {
            const Color bg = cam->backgroundColor();
            glClearColor(bg.r, bg.g, bg.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (cam->clearFlags() == CameraClearFlags::Depth) {
            // Keeps the colours drawn by earlier cameras but lets this one draw over them whatever
            // their depth.
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        s.scene->Draw(*cam, s.stats);
        // Floating texts and canvases are laid out over the whole picture, not over the camera's
        // rectangle.
        glViewport(s.originX, s.originY, s.width, s.height);
        glScissor(s.originX, s.originY, s.width, s.height);
        if (cam == main) DrawFloatingTexts(*cam);
        // Camera canvases are drawn right after their camera, so a later camera can cover them;
        // screen canvases wait until all cameras are done.
        for (const Canvas* canvas : s.canvases)
            if (canvas->usesCamera() && canvas->worldCamera() == cam) DrawCanvas(canvas, s.graphics);
    }
    glViewport(s.originX, s.originY, s.width, s.height);
    glScissor(s.originX, s.originY, s.width, s.height);
    for (const Canvas* canvas : s.canvases)
        if (!canvas->usesCamera()) DrawCanvas(canvas, s.graphics);
    if (s.overlay) DrawOverlay();
    glDisable(GL_SCISSOR_TEST);

    s.stats.drawCalls += s.ui->drawCalls();
    s.stats.uiQuads = s.ui->quads();
    // Measures the time spent issuing commands; the graphics card may still be working on them.
    s.stats.cpuMilliseconds =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void RenderSystem::Render() {
    State& s = S();
    if (!s.active) return;
    QUIBBET_DRIVER_SCOPE;
    DrawFrame(Time::deltaTime());
    s.hasFrame = true;
    // Copied after drawing, so the overlay inside DrawFrame shows the frame before.
    s.shown = s.stats;
    // Smoothed over about half a second, so the overlay can be read.
    const float k = 0.1f;
    const float ms = s.stats.cpuMilliseconds;
    // Zero means no sample yet, so the first value is taken whole. After that each frame moves a
    // tenth of the way: from 10 ms, a 20 ms frame gives 11.
    s.renderMs = s.renderMs == 0.0f ? ms : Mathf::Lerp(s.renderMs, ms, k);
    const float udt = Time::unscaledDeltaTime();
    // A frame with no elapsed time is left out, since the rate divides by it.
    if (udt > 0.0f) s.fps = s.fps == 0.0f ? 1.0f / udt : Mathf::Lerp(s.fps, 1.0f / udt, k);
}

}  // namespace

// Does nothing when already installed. The window must be open first, because the calls below need
// its context. The frame system is added last, after everything it draws with exists.
bool Renderer::Install(std::string& error) {
    State& s = S();
    if (s.active) return true;
    QUIBBET_DRIVER_SCOPE;
    if (!Window::IsOpen()) {
        error = "no window to draw into";
        return false;
    }
    s.atlas = std::make_unique<SpriteAtlas>();
    glGenTextures(1, &s.atlasTexture);
    glBindTexture(GL_TEXTURE_2D, s.atlasTexture);
    // Each sprite's rectangle is uploaded as it is made (SyncAtlas); the rest is never sampled.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, SpriteAtlas::kSize, SpriteAtlas::kSize, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Sends what the atlas already holds after construction, before any drawer can sample it.
    SyncAtlas();
    s.scene = std::make_unique<SceneDrawer>();
    s.ui = std::make_unique<UiDrawer>();
    if (!s.scene->Init(*s.atlas, s.atlasTexture, SyncAtlas, error) ||
        !s.ui->Init(*s.atlas, s.atlasTexture, error)) {
        // The drawers may be half set up here; Uninstall copes because it resets whatever exists
        // and removes the frame system only if active was set.
        Uninstall();
        s.active = false;
        return false;
    }
    s.active = true;
    ParticleEmitter::SetSimulation(true);
    Engine::AddSystem(&s.system);
    return true;
}

// Can be called in any state, including twice. The drawers go before the texture and the atlas,
// which they were given in Init.
void Renderer::Uninstall() {
    State& s = S();
    QUIBBET_DRIVER_SCOPE;
    if (s.active) Engine::RemoveSystem(&s.system);
    s.active = false;
    ParticleEmitter::SetSimulation(false);
    s.scene.reset();
    s.ui.reset();
    s.hasFrame = false;
    if (s.atlasTexture) glDeleteTextures(1, &s.atlasTexture);
    s.atlasTexture = 0;
    s.atlas.reset();
    s.stats = RenderStats{};
}

bool Renderer::IsActive() {
    return S().active;
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    State& s = S();
    if (!s.active || !s.hasFrame) return false;
    QUIBBET_DRIVER_SCOPE;
    // The window's buffers are swapped away after each frame: the current frame is drawn again (nothing
    // moves in between) and read before it is ever shown. The statistics stay those of the real frame.
    const RenderStats stats = s.stats;
    // Zero elapsed time keeps the particles where they are.
    DrawFrame(0.0f);
    s.stats = stats;
    width = s.width;
    height = s.height;
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Starts at the picture's own corner, so the black bars are left out of the image.
    glReadPixels(s.originX, s.originY, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // OpenGL reads bottom-up; images are stored top-down. The picture is opaque.
    rgba.resize(rows.size());
    const size_t stride = static_cast<size_t>(width) * 4;
    // Row 0 of the image comes from the last row read: with a height of 3, rows 0, 1, 2 take 2, 1,
    // 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(&rows[static_cast<size_t>(height - 1 - y) * stride], stride,
                    &rgba[static_cast<size_t>(y) * stride]);
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

bool Renderer::WriteScreenshot(const std::string& path, std::string& error) {
    if (!S().active) {
        error = "nothing is drawn in headless mode; run with --offscreen or a window";
        return false;
    }
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) {
        error = "no frame has been drawn yet";
        return false;
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // The error code is not looked at here; a folder that could not be made shows up as a failed
    // write below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Blocks until the driver has carried out the commands given so far; without an active renderer it
// returns at once.
void Renderer::Finish() {
    if (!S().active) return;
    QUIBBET_DRIVER_SCOPE;
    glFinish();
}

const RenderStats& Renderer::stats() {
    return S().stats;
}

bool Renderer::statsOverlay() {
    return S().overlay;
}

void Renderer::SetStatsOverlay(bool on) {
    S().overlay = on;
}

// Takes seconds and keeps a smoothed value in milliseconds for the overlay, with the first report
// taken whole, as in Render.
void Renderer::ReportFrameTime(float seconds) {
    State& s = S();
    const float ms = seconds * 1000.0f;
    s.frameMs = s.frameMs == 0.0f ? ms : Mathf::Lerp(s.frameMs, ms, 0.1f);
}

}  // namespace platform
