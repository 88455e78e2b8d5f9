// Frame time of the OpenGL renderer drawing a full battle with Mesa's software renderer (in a window when a
// display is set, e.g. under xvfb-run, otherwise offscreen): 200 player units against 200 enemy units (all
// seven kinds, walking and attacking), the stage ground and props, the grid's tiles, shadow blobs and a
// hub-sized overlay. Reports the median and the 95th percentile of whole frames (update, draw, and the GPU
// finishing the frame).
#include "platform/anim/Animator.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Quaternion.h"
#include "platform/kernel/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/PrimitiveRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

using namespace platform;

namespace {

// Units pick from this list with i % 7, so a kind added or removed here needs that divisor changed
// too, or the index skips entries or runs past the end.
const char* kKinds[] = {"Officer", "ChairThrower", "Giant", "Dog", "StickMan", "Bomber", "Magic"};

// Fills an already reset engine with the scene; with per_side 200 each side stands in ten rows of
// twenty, the near side at z -10 to -2.8 and the far side at 4 to 11.2.
void BuildBattle(int per_side) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 24, -24});
    // The rotation comes from a direction, target minus position: (0, -24, 22) looks down and
    // forward at the point (0, 0, -2).
    cam->transform().SetRotation(Quaternion::LookRotation(Vector3{0, 0, -2} - Vector3{0, 24, -24}));
    auto& camera = cam->AddComponent<Camera>();
    camera.SetFieldOfView(60);
    camera.SetClipPlanes(0.3f, 200.0f);
    camera.SetBackgroundColor(Color::FromRgb(0xbfd8e8));

    GameObject* ground = GameObject::Create("Ground");
    // Half the slab's height of 1 below zero, so its top lies at y = 0, where the tiles and units
    // are placed.
    ground->transform().SetPosition({0, -0.5f, 1});
    auto& g = ground->AddComponent<PrimitiveRenderer>();
    g.SetSize({24, 1, 40});
    g.SetColor(Color::FromRgb(0x7fb069));
    for (int i = 0; i < 12; ++i) {
        GameObject* prop = GameObject::Create("Prop");
        prop->transform().SetPosition({i % 2 ? 10.0f : -10.0f, 1.0f, -12.0f + i * 2.4f});
        auto& p = prop->AddComponent<PrimitiveRenderer>();
        p.SetShape(i % 3 ? PrimitiveShape::Box : PrimitiveShape::Cylinder);
        p.SetSize({1.5f, 2.0f, 1.5f});
    }
    // Tiles of 1.5 on a pitch of 1.6 leave gaps of 0.1; columns 1 to 8 run from x -5.6 to 5.6,
    // centred on zero.
    for (int row = 1; row <= 5; ++row)
        for (int col = 1; col <= 8; ++col) {
            GameObject* tile = GameObject::Create("Tile");
            tile->transform().SetPosition({(col - 4.5f) * 1.6f, 0, -9.6f + (row - 1) * 1.6f});
            auto& s = tile->AddComponent<SpriteRenderer>();
            s.SetSprite(row > 2 ? "grid_tile_locked" : "grid_tile_unlocked");
            s.SetSize({1.5f, 1.5f});
        }
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < per_side; ++i) {
            GameObject* unit = GameObject::Create("Unit");
            const float x = (i % 20 - 9.5f) * 0.75f;
            const float z = side == 0 ? -10.0f + (i / 20) * 0.8f : 4.0f + (i / 20) * 0.8f;
            unit->transform().SetPosition({x, 0, z});
            if (side == 1) unit->transform().SetEulerAngles({0, 180, 0});
            auto& r = unit->AddComponent<ModelRenderer>();
            r.SetModel(kKinds[i % 7]);
            // Kind repeats every 7 units and level every 5, so 35 consecutive units cover all the
            // pairs of kind and level.
            r.SetLevel(1 + i % 5);
            r.SetPrimaryColor(side == 0 ? Color::FromRgb(0x2f8fd8) : Color::FromRgb(0xe0563b));
            auto& a = unit->AddComponent<Animator>();
            a.SetController(std::string("Unit"));
            // Units whose index divides by three attack and the rest walk: 67 and 133 of 200.
            a.SetTrigger(i % 3 ? "walk" : "attack");
        }

    // A HUD of the hub's size: a top bar, the score, a few buttons.
    Canvas& canvas = GameObject::Create("Hud")->AddComponent<Canvas>();
    // Both anchors sit at the canvas's top left corner, so the size delta is the widget's full
    // size. Callers give y downwards from the top, hence the negation.
    auto widget = [&](Vector2 centre, Vector2 size) {
        GameObject* go = UI::CreateWidget("w", &canvas.transform());
        auto& rt = *go->GetComponent<RectTransform>();
        rt.SetAnchors({0, 1}, {0, 1});
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition({centre.x, -centre.y});
        return go;
    };
    widget({540, 80}, {1080, 160})->AddComponent<Image>().SetSprite("ui/panel");
    for (int i = 0; i < 6; ++i) {
        GameObject* b = widget({180.0f + (i % 3) * 360.0f, 1500.0f + (i / 3) * 200.0f}, {320, 140});
        b->AddComponent<Image>().SetSprite(i % 2 ? "ui/button_green" : "ui/button_blue");
        Text& t =
            widget({180.0f + (i % 3) * 360.0f, 1500.0f + (i / 3) * 200.0f}, {320, 140})->AddComponent<Text>();
        t.SetText("LEVEL 12");
        t.SetBold(true);
        t.SetOutline(true);
        t.SetFontSize(56);
    }
}

void BM_BattleFrame(benchmark::State& state) {
    // With a display (e.g. under xvfb-run) the frames go to a real window; without one, offscreen.
    const bool windowed = getenv("DISPLAY") != nullptr;
    // The final 0 keeps a driver the caller has already chosen. This has to precede Window::Open,
    // since SDL reads the variable when its video starts.
    if (!windowed) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine::Reset();
    WindowOptions options;
    options.offscreen = !windowed;
    options.width = static_cast<int>(state.range(0));
    options.height = static_cast<int>(state.range(1));
    std::string error;
    // The renderer is installed only once the window has opened; a failure of either leaves its
    // message in error and ends the run before a scene exists.
    if (!Window::Open(options, error) || !Renderer::Install(error)) {
        state.SkipWithError(error.c_str());
        Window::Close();
        return;
    }
    BuildBattle(200);
    // Warm up: sprites and glyphs are made the first time they are drawn.
    for (int i = 0; i < 5; ++i)
        Engine::Tick(1.0f / 30.0f);
    // Waits for the warm-up's drawing, which would otherwise be charged to the first timed frame.
    Renderer::Finish();
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The step is fixed at 1/30 s however long the frame took, so slow and fast machines
        // animate the same poses.
        Engine::Tick(1.0f / 30.0f);
        Window::Present();
        Renderer::Finish();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        frames.push_back(seconds * 1000.0);
    }
    std::sort(frames.begin(), frames.end());
    // With no frames, size() - 1 would wrap round. With 120, the median is the sorted entry 60 and
    // the percentile entry 114.
    if (!frames.empty()) {
        state.counters["median_ms"] = frames[frames.size() / 2];
        state.counters["p95_ms"] = frames[std::min(frames.size() - 1, frames.size() * 95 / 100)];
    }
    const RenderStats& s = Renderer::stats();
    state.counters["draws"] = s.drawCalls;
    state.counters["instances"] = s.instances;
    state.counters["triangles"] = s.triangles;
    // Teardown reverses the set-up: scene, renderer, then window, so the renderer goes while its
    // window is still open.
    Engine::Reset();
    Renderer::Uninstall();
    Window::Close();
}
// Manual timing makes the library use the seconds passed to SetIterationTime. The second size has
// four times the pixels of the first for the same scene.
BENCHMARK(BM_BattleFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Iterations(120)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
