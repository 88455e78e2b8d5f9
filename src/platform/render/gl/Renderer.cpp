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

struct State {
    bool active = false;
    RenderSystem system;
    std::unique_ptr<SpriteAtlas> atlas;
    GLuint atlasTexture = 0;
    std::unique_ptr<SceneDrawer> scene;
    std::unique_ptr<UiDrawer> ui;
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    bool hasFrame = false;
    RenderStats stats;
    bool overlay = false;
    float fps = 0.0f, frameMs = 0.0f, renderMs = 0.0f;
    std::vector<Graphic*> graphics;
    std::vector<Camera*> cameras;
    std::vector<Canvas*> canvases;
};

State& S() {
    static State state;
    return state;
}

void SyncAtlas() {
    State& s = S();
    int first = 0, last = 0;
    if (!s.atlas->TakeDirtyRows(first, last)) return;
    glBindTexture(GL_TEXTURE_2D, s.atlasTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, SpriteAtlas::kSize, last - first, GL_RGBA, GL_UNSIGNED_BYTE,
                    s.atlas->pixels().data() + static_cast<size_t>(first) * SpriteAtlas::kSize * 4);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void FreeTarget() {
    State& s = S();
    if (s.fbo) glDeleteFramebuffers(1, &s.fbo);
    if (s.color) glDeleteTextures(1, &s.color);
    if (s.depth) glDeleteRenderbuffers(1, &s.depth);
    s.fbo = s.color = s.depth = 0;
    s.width = s.height = 0;
    s.hasFrame = false;
}

bool EnsureTarget(int w, int h) {
    State& s = S();
    if (s.fbo && s.width == w && s.height == h) return true;
    FreeTarget();
    glGenFramebuffers(1, &s.fbo);
    glGenTextures(1, &s.color);
    glBindTexture(GL_TEXTURE_2D, s.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &s.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, s.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Error("Renderer: cannot make a {}x{} render target", w, h);
        FreeTarget();
        return false;
    }
    s.width = w;
    s.height = h;
    return true;
}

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
            const float rise = 1.0f - (1.0f - p) * (1.0f - p);
            const Vector3 screen = camera.WorldToScreenPoint(e->position + Vector3{0, ft->rise() * rise, 0});
            if (screen.z <= 0.0f) continue;
            const float pop = p < 0.15f ? Mathf::Lerp(1.35f, 1.0f, p / 0.15f) : 1.0f;
            const float size = ft->fontSize() * scale * pop;
            const float fade = p > 0.6f ? 1.0f - (p - 0.6f) / 0.4f : 1.0f;
            Color color = e->color;
            color.a *= fade;
            Color outline = ft->outlineColor();
            outline.a *= fade;
            const Rect box{screen.x - 600.0f * scale, screen.y - size, 1200.0f * scale, size * 2.0f};
            s.ui->DrawText(e->text, box, size, true, TextAnchor::MiddleCenter, color, outline, true);
        }
    }
    s.ui->Flush();
}

void DrawOverlay() {
    State& s = S();
    const float scale = std::max(0.5f, Letterbox::OfScreen().scale);
    const float size = 30.0f * scale;
    char text[256];
    std::snprintf(text, sizeof text, "FPS %.1f   frame %.1f ms\nrender %.1f ms   %d draws\n%d instances   %dk tris",
                  s.fps, s.frameMs, s.renderMs, s.stats.drawCalls, s.stats.instances, s.stats.triangles / 1000);
    const Rect box{12.0f * scale, s.height - 150.0f * scale, 560.0f * scale, 138.0f * scale};
    s.ui->Begin(s.width, s.height);
    s.ui->DrawSprite("ui/white", box, Color{0, 0, 0, 0.55f});
    s.ui->DrawText(text, Rect{box.x + 12 * scale, box.y, box.width - 24 * scale, box.height}, size, true,
                   TextAnchor::MiddleLeft, Color::white(), Color::black(), false);
    SyncAtlas();
    s.ui->Flush();
}

void RenderSystem::Render() {
    State& s = S();
    if (!s.active) return;
    QUIBBET_DRIVER_SCOPE;
    const auto start = std::chrono::steady_clock::now();
    if (!EnsureTarget(Screen::width(), Screen::height())) return;
    s.stats = RenderStats{};
    s.ui->ResetCounters();

    const float dt = Time::deltaTime();
    for (ParticleEmitter* e : ParticleEmitter::Enabled()) e->Simulate(dt);
    UI::UpdateLayout();

    glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    glViewport(0, 0, s.width, s.height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Camera::GetAllCameras(s.cameras);
    Canvas::GetRootCanvases(s.canvases);
    UI::GetGraphicsInDrawOrder(s.graphics);
    const Camera* main = Camera::main();
    for (const Camera* cam : s.cameras) {
        const Rect r = cam->pixelRect();
        const GLint x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
        const GLsizei w = static_cast<GLsizei>(std::lround(r.width)), h = static_cast<GLsizei>(std::lround(r.height));
        if (w <= 0 || h <= 0) continue;
        glViewport(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        if (cam->clearFlags() == CameraClearFlags::SolidColor) {
            const Color bg = cam->backgroundColor();
            glClearColor(bg.r, bg.g, bg.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (cam->clearFlags() == CameraClearFlags::Depth) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        s.scene->Draw(*cam, s.stats);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, s.width, s.height);
        if (cam == main) DrawFloatingTexts(*cam);
        for (const Canvas* canvas : s.canvases)
            if (canvas->usesCamera() && canvas->worldCamera() == cam) DrawCanvas(canvas, s.graphics);
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, s.width, s.height);
    for (const Canvas* canvas : s.canvases)
        if (!canvas->usesCamera()) DrawCanvas(canvas, s.graphics);
    if (s.overlay) DrawOverlay();

    // The picture, letterboxed in the window.
    const Rect picture = Window::pictureRect();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, Window::drawableWidth(), Window::drawableHeight());
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const GLint px = static_cast<GLint>(picture.x), py = static_cast<GLint>(picture.y);
    glBlitFramebuffer(0, 0, s.width, s.height, px, py, px + static_cast<GLint>(picture.width),
                      py + static_cast<GLint>(picture.height), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    s.hasFrame = true;

    s.stats.drawCalls += s.ui->drawCalls();
    s.stats.uiQuads = s.ui->quads();
    const float ms = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
    s.stats.cpuMilliseconds = ms;
    // Smoothed over about half a second, so the overlay can be read.
    const float k = 0.1f;
    s.renderMs = s.renderMs == 0.0f ? ms : Mathf::Lerp(s.renderMs, ms, k);
    const float udt = Time::unscaledDeltaTime();
    if (udt > 0.0f) s.fps = s.fps == 0.0f ? 1.0f / udt : Mathf::Lerp(s.fps, 1.0f / udt, k);
}

}  // namespace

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
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, SpriteAtlas::kSize, SpriteAtlas::kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 s.atlas->pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    int first = 0, last = 0;
    s.atlas->TakeDirtyRows(first, last);
    s.scene = std::make_unique<SceneDrawer>();
    s.ui = std::make_unique<UiDrawer>();
    if (!s.scene->Init(*s.atlas, s.atlasTexture, SyncAtlas, error) || !s.ui->Init(*s.atlas, s.atlasTexture, error)) {
        Uninstall();
        s.active = false;
        return false;
    }
    s.active = true;
    ParticleEmitter::SetSimulation(true);
    Engine::AddSystem(&s.system);
    return true;
}

void Renderer::Uninstall() {
    State& s = S();
    QUIBBET_DRIVER_SCOPE;
    if (s.active) Engine::RemoveSystem(&s.system);
    s.active = false;
    ParticleEmitter::SetSimulation(false);
    s.scene.reset();
    s.ui.reset();
    FreeTarget();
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
    width = s.width;
    height = s.height;
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // OpenGL reads bottom-up; images are stored top-down. The picture is opaque.
    rgba.resize(rows.size());
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&rows[static_cast<size_t>(height - 1 - y) * stride], stride, &rgba[static_cast<size_t>(y) * stride]);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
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
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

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

void Renderer::ReportFrameTime(float seconds) {
    State& s = S();
    const float ms = seconds * 1000.0f;
    s.frameMs = s.frameMs == 0.0f ? ms : Mathf::Lerp(s.frameMs, ms, 0.1f);
}

}  // namespace platform
