/*
 * The whole drawing path is tested here on real frames: UI canvases, instanced units, effects,
 * screenshots and window events. Most tests build a small scene, run frames so that layout and
 * drawing happen, grab the picture and compare single pixels with expected colours. UI positions
 * are given in a 1080x1920 space counted from the top left, while pixels and pointer input count
 * from the bottom left, so the fixture converts between them. Input tests push SDL events, which
 * must be pumped before the next frame can show them.
 */
#include "OffscreenFixture.h"

#include "platform/console/CommandRegistry.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/kernel/Paths.h"
#include "platform/os/Os.h"
#include "platform/render/FloatingText.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/PrimitiveRenderer.h"
#include "platform/render/gl/RenderCommands.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"

#include <SDL.h>
#include <stb_image.h>
#include <unistd.h>

using namespace platform;

namespace {

class RendererTest : public OffscreenFixture {
protected:
    void SetUp() override {
        OffscreenFixture::SetUp();
        // A skip in the base SetUp only returns from that function. Without this check the rest
        // would run with no window or renderer.
        if (IsSkipped()) return;
        InputSystem::Install();
        mCam = &MainCamera({0, 10, -12}, {0, 0, 0});
        mCam->SetBackgroundColor(Color::FromRgb(0x204060));
    }

    static Canvas& MakeCanvas(const std::string& name, int order = 0) {
        Canvas& c = GameObject::Create(name)->AddComponent<Canvas>();
        c.SetSortingOrder(order);
        return c;
    }
    /// A widget centred at a console point (1080x1920 reference, origin top-left).
    static GameObject* Widget(Component& parent, const std::string& name, Vector2 centre, Vector2 size) {
        GameObject* go = UI::CreateWidget(name, &parent.transform());
        auto& rt = *go->GetComponent<RectTransform>();
        // Both anchors sit on the parent's top left corner, so the position is an offset from
        // there. UI y points up, hence the minus: centre {300, 300} becomes {300, -300}.
        rt.SetAnchors({0, 1}, {0, 1});
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition({centre.x, -centre.y});
        return go;
    }
    static Image& ImageAt(Component& parent, const std::string& sprite, Vector2 centre, Vector2 size,
                          Color color = Color::white()) {
        // The sprite name doubles as the widget's name.
        Image& img = Widget(parent, sprite, centre, size)->AddComponent<Image>();
        img.SetSprite(sprite);
        img.SetColor(color);
        return img;
    }
    /// The pixel under a console point.
    Color AtConsole(Vector2 p) const {
        // One scale serves both axes because the picture has the same 9:16 shape as the reference.
        // At width 540 it is 0.5, so {300, 320} becomes x = 150 and y = (1920 - 320) * 0.5 = 800
        // from the bottom.
        const float s = static_cast<float>(mW) / 1080.0f;
        return At(static_cast<int>(p.x * s), static_cast<int>((1920.0f - p.y) * s));
    }
    static bool Close(const Color& a, const Color& b, float tolerance = 0.06f) {
        // Each channel is compared on its own and alpha is ignored; 0.06 is about 15 steps of 255.
        return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance &&
               std::fabs(a.b - b.b) < tolerance;
    }

    Camera* mCam = nullptr;
};

TEST_F(RendererTest, ImagesAndTextsAreDrawnWhereTheirWidgetsAre) {
    Canvas& canvas = MakeCanvas("Hud");
    ImageAt(canvas, "ui/button_green", {300, 300}, {420, 150});
    ImageAt(canvas, "ui/white", {700, 1200}, {600, 200}, Color::FromRgb(0x202020));
    Text& label = Widget(canvas, "Label", {700, 1200}, {600, 200})->AddComponent<Text>();
    label.SetText("HELLO");
    label.SetFontSize(120);
    label.SetBold(true);
    // The sprite does not exist, which exercises the fallback drawing checked further down.
    ImageAt(canvas, "no/such/sprite", {540, 1700}, {300, 150}, Color::FromRgb(0xd02020));
    Frames(2);
    Grab();
    Keep("render-ui");
    const Color green = AtConsole({300, 320});
    EXPECT_GT(green.g, green.r + 0.15f);
    EXPECT_GT(green.g, green.b + 0.15f);
    // The label: white letters on the dark box, nothing white outside the words.
    int white_in = 0, white_out = 0;
    // The scan stays inside the dark box, which spans 400 to 1000 across and 1100 to 1300 down. A
    // step of 4 console units is 2 pixels, fine enough to hit the strokes of large bold letters.
    for (int x = 404; x < 996; x += 4)
        for (int y = 1120; y < 1280; y += 4) {
            const Color c = AtConsole({static_cast<float>(x), static_cast<float>(y)});
            const bool white = c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
            const bool in_words = x > 450 && x < 950;
            (in_words ? white_in : white_out) += white;
        }
    EXPECT_GT(white_in, 40);
    EXPECT_EQ(white_out, 0);
    // An unknown sprite: a rounded rectangle in the image's colour.
    EXPECT_TRUE(Close(AtConsole({540, 1700}), Color::FromRgb(0xd02020), 0.05f));
    // The image's top left corner is at {390, 1625}, so this point is one pixel inside it. A plain
    // rectangle would show the red here.
    EXPECT_FALSE(Close(AtConsole({392, 1627}), Color::FromRgb(0xd02020), 0.2f)) << "its corner is rounded";
    EXPECT_GT(DistinctColours(), 20);
}

TEST_F(RendererTest, CanvasGroupsFadeAndButtonsTintByTheirState) {
    Canvas& canvas = MakeCanvas("Hud");
    GameObject* faded = Widget(canvas, "Faded", {300, 400}, {300, 300});
    faded->AddComponent<CanvasGroup>().SetAlpha(0.0f);
    // The centre is relative to the 300x300 parent, so {150, 150} is its middle and lands at {300,
    // 400} on the console. The image has no group of its own and must take the alpha from its
    // parent.
    ImageAt(*faded->GetComponent<RectTransform>(), "ui/white", {150, 150}, {300, 300},
            Color::FromRgb(0xff00ff));
    Image& half = ImageAt(canvas, "ui/white", {800, 400}, {300, 300}, Color::FromRgb(0xffffff));
    Widget(canvas, "HalfGroup", {800, 400}, {10, 10});
    // Here the group sits on the image's own object, so the alpha must apply to that object as
    // well as to children.
    half.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Image& pill = ImageAt(canvas, "ui/white", {540, 1000}, {400, 200});
    pill.gameObject().AddComponent<Button>();
    Frames(2);
    Grab();
    EXPECT_TRUE(Close(AtConsole({300, 400}), mCam->backgroundColor())) << "a group at alpha 0 shows nothing";
    const Color mixed = AtConsole({800, 400});
    // Half of white plus half of the background's red, 32 / 255 = 0.125, gives about 0.56, which
    // lies between the two bounds.
    EXPECT_GT(mixed.r, 0.45f);
    EXPECT_LT(mixed.r, 0.8f) << "half white over the background";
    // Read before the press, as the reference for the darker tint.
    const float normal = AtConsole({540, 1000}).r;
    const float s = static_cast<float>(mW) / 1080.0f;
    // Pointer events are in screen pixels from the bottom left: console {540, 1000} becomes (270,
    // 460) at scale 0.5.
    InputSystem::PushPointer(PointerAction::Press, 540 * s, (1920 - 1000) * s);
    Frames(2);
    Grab();
    EXPECT_LT(AtConsole({540, 1000}).r, normal - 0.1f) << "pressed buttons darken";
    // Ends the press, so the pointer is not left held down.
    InputSystem::PushPointer(PointerAction::Release, 540 * s, (1920 - 1000) * s);
    Frames(2);
}

TEST_F(RendererTest, FilledImagesShowTheirFillAmount) {
    Canvas& canvas = MakeCanvas("Hud");
    Image& bar = ImageAt(canvas, "ui/white", {540, 400}, {800, 100}, Color::FromRgb(0xffcc00));
    bar.SetType(ImageType::Filled);
    bar.SetFillMethod(FillMethod::Horizontal);
    bar.SetFillAmount(0.5f);
    Image& dial = ImageAt(canvas, "ui/white", {540, 1100}, {400, 400}, Color::FromRgb(0x00ccff));
    dial.SetType(ImageType::Filled);
    dial.SetFillMethod(FillMethod::Radial360);
    dial.SetFillOrigin(2);  // from the top, clockwise
    dial.SetFillAmount(0.25f);
    Frames(2);
    Grab();
    // The bar spans x = 140 to 940 and is filled up to 540, so 300 lies in the filled half and 800
    // in the empty one.
    EXPECT_TRUE(Close(AtConsole({300, 400}), Color::FromRgb(0xffcc00)));
    EXPECT_FALSE(Close(AtConsole({800, 400}), Color::FromRgb(0xffcc00), 0.2f));
    // The dial is centred at {540, 1100}. The samples lie 100 units to the side and 100 up or
    // down, well inside their quarters and away from the dividing edges.
    EXPECT_TRUE(Close(AtConsole({640, 1000}), Color::FromRgb(0x00ccff))) << "top right quarter";
    EXPECT_FALSE(Close(AtConsole({440, 1000}), Color::FromRgb(0x00ccff), 0.2f)) << "top left is still empty";
    EXPECT_FALSE(Close(AtConsole({640, 1200}), Color::FromRgb(0x00ccff), 0.2f))
        << "bottom right is still empty";
}

TEST_F(RendererTest, CameraCanvasesDrawOverTheirCameraAndOverlaysOverEverything) {
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<PrimitiveRenderer>().SetSize({50, 0.1f, 50});
    Canvas& world = MakeCanvas("World");
    // This canvas belongs to the 3D camera, while the second keeps the default mode. Both have
    // sorting order 0, so the order number does not decide which is on top.
    world.SetRenderMode(RenderMode::ScreenSpaceCamera);
    world.SetWorldCamera(mCam);
    ImageAt(world, "ui/white", {540, 960}, {600, 600}, Color::FromRgb(0xff0000));
    Canvas& overlay = MakeCanvas("Overlay");
    ImageAt(overlay, "ui/white", {540, 960}, {200, 200}, Color::FromRgb(0x0000ff));
    Frames(2);
    Grab();
    // The two squares overlap at the centre, where the overlay must win. At x = 320 only the
    // camera canvas remains, because the overlay starts at 440 and the red square at 240.
    EXPECT_TRUE(Close(AtConsole({540, 960}), Color::FromRgb(0x0000ff)));
    EXPECT_TRUE(Close(AtConsole({320, 960}), Color::FromRgb(0xff0000)));
    EXPECT_FALSE(Close(AtConsole({100, 1500}), Color::FromRgb(0xff0000), 0.3f))
        << "the field shows around it";
}

TEST_F(RendererTest, UnitsAreInstancedByShapeNotDrawnOneByOne) {
    auto spawn = [](int n) {
        for (int i = 0; i < n; ++i) {
            GameObject* go = GameObject::Create("Unit");
            // Rows of 20, spaced 0.8 apart. Numbering restarts with each call, so the second batch
            // begins on the same spots as the first, which does not matter for the counts.
            go->transform().SetPosition(
                {static_cast<float>(i % 20) * 0.8f - 8.0f, 0, static_cast<float>(i / 20) * 0.8f - 6.0f});
            // Both models occur among the first ten units, so the second batch adds no new shapes.
            go->AddComponent<ModelRenderer>().SetModel(i % 2 ? "Officer" : "Dog");
        }
    };
    spawn(10);
    Frames(1);
    // Kept as a copy, because the next frame produces new counts.
    const RenderStats few = Renderer::stats();
    spawn(390);
    Frames(1);
    const RenderStats many = Renderer::stats();
    // Forty times as many units must not add a single draw call; that is the point of instancing.
    // Instances and shadow quads must grow instead, with 20 times as the lower bound to leave a
    // margin.
    EXPECT_EQ(many.drawCalls, few.drawCalls);
    EXPECT_GT(many.instances, few.instances * 20);
    // 30000 triangles over 400 units is an average of 75 each, which shows that the units are
    // really submitted.
    EXPECT_GT(many.triangles, 200 * 150);
    EXPECT_GT(many.worldQuads, few.worldQuads * 20) << "a shadow blob under each";
}

TEST_F(RendererTest, DimmedGreyedAndFlashingUnitsLookTheirPart) {
    // The camera moves in close, so that a body covers enough pixels to sample its colour.
    mCam->transform().SetPosition({0, 1.2f, -4});
    mCam->transform().SetRotation(Quaternion::LookRotation(Vector3{0, 0.6f, 0} - Vector3{0, 1.2f, -4}));
    std::vector<ModelRenderer*> units;
    for (int i = 0; i < 4; ++i) {
        GameObject* go = GameObject::Create("Unit");
        // Four units side by side at x = -1.35, -0.45, 0.45 and 1.35. Unit 0 stays unchanged as
        // the reference for the other three.
        go->transform().SetPosition({(i - 1.5f) * 0.9f, 0, 0});
        go->transform().SetEulerAngles({0, 180, 0});
        units.push_back(&go->AddComponent<ModelRenderer>());
        units.back()->SetModel("Giant");
        units.back()->SetScale(0.6f);
    }
    units[1]->SetDimmed(true);
    units[2]->SetGreyed(true);
    units[3]->Flash(10.0f);
    Frames(1);
    Grab();
    Keep("render-looks");
    auto body = [&](int i) {
        // Samples 0.6 above the feet, where the body is, instead of the ground point.
        const Vector3 s = mCam->WorldToScreenPoint(units[i]->transform().position() + Vector3{0, 0.6f, 0});
        return At(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    // Strongest minus weakest channel: 0 for any grey, large for a vivid colour.
    auto saturation = [](const Color& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); };
    const Color normal = body(0), dim = body(1), grey = body(2), flash = body(3);
    EXPECT_GT(normal.b, normal.r + 0.2f) << "the player's blue";
    // Dimming must take away more than 40 percent of the colour and also darken the unit, while
    // greying leaves almost no colour at all.
    EXPECT_LT(saturation(dim), saturation(normal) * 0.6f);
    EXPECT_LT(dim.r + dim.g + dim.b, normal.r + normal.g + normal.b);
    EXPECT_LT(saturation(grey), 0.05f) << "corpses are grey";
    // Red is weak in the blue unit, so a shift to white shows most clearly in that channel.
    EXPECT_GT(flash.r, normal.r + 0.3f) << "a hit flashes white";
}

TEST_F(RendererTest, EffectsAreDrawnWhereTheyHappen) {
    GameObject* go = GameObject::Create("Sparks");
    auto& sparks = go->AddComponent<ParticleEmitter>();
    sparks.SetPreset("explosion");
    go->transform().SetPosition({0, 1, 0});
    auto& floating = GameObject::Create("Floating")->AddComponent<FloatingText>();
    Frames(1);
    Grab();
    // Copied as the picture without effects, since the next Grab overwrites mPixels. The emitter
    // and the text object already exist, so only what they emit or show can differ.
    const std::vector<uint8_t> before = mPixels;
    sparks.Emit(14);
    floating.Show("+25", Vector3{-3, 1, 0});
    Frames(2);
    Grab();
    Keep("render-effects");
    // Compares a 41 pixel square around the projected point, every second pixel, which makes 21 x
    // 21 = 441 samples. A sample counts once if red and green together changed by more than 40;
    // blue is not looked at.
    auto changed_near = [&](const Vector3& world) {
        const Vector3 s = mCam->WorldToScreenPoint(world);
        int changed = 0;
        for (int dy = -20; dy <= 20; dy += 2)
            for (int dx = -20; dx <= 20; dx += 2) {
                // Clamping keeps the index valid when the square reaches over the edge of the
                // picture.
                const int x = std::clamp(static_cast<int>(s.x) + dx, 0, mW - 1);
                const int y = std::clamp(static_cast<int>(s.y) + dy, 0, mH - 1);
                const size_t i = (static_cast<size_t>(mH - 1 - y) * mW + x) * 4;
                changed += std::abs(before[i] - mPixels[i]) + std::abs(before[i + 1] - mPixels[i + 1]) > 40;
            }
        return changed;
    };
    EXPECT_GT(changed_near({0, 1, 0}), 30) << "the explosion";
    // The sample is centred 0.2 above the point where the text was shown. Thin digits cover fewer
    // pixels than the explosion, so the bound is lower.
    EXPECT_GT(changed_near({-3, 1.2f, 0}), 10) << "the +25";
}

TEST_F(RendererTest, ScreenshotsArePngsOfTheCurrentFrame) {
    ImageAt(MakeCanvas("Hud"), "ui/white", {540, 960}, {1080, 400}, Color::FromRgb(0x10e010));
    Frames(1);
    Grab();
    // The process id in the name keeps test processes running at the same time from overwriting
    // each other's file.
    const std::string file = ::testing::TempDir() + "/quibbet-shot-" + std::to_string(::getpid()) + ".png";
    // The fixture does not register console commands, so the test must do it before the first
    // Execute.
    RegisterRenderCommands();
    const CommandResult r = CommandRegistry::Execute("screenshot " + file);
    ASSERT_TRUE(r.ok) << r.error;
    int w = 0, h = 0, n = 0;
    // The final 4 asks for four channels whatever the file holds, so the pixel offsets below can
    // count in fours; n receives the file's own channel count.
    unsigned char* png = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, mW);
    EXPECT_EQ(h, mH);
    // The green band covers rows 380 to 580 of 960, so the middle pixel must show its colour: red
    // 16 and green 224.
    const unsigned char* mid = png + (static_cast<size_t>(h / 2) * w + w / 2) * 4;
    EXPECT_GT(mid[1], 200);
    EXPECT_LT(mid[0], 60);
    const unsigned char* top = png + (static_cast<size_t>(5) * w + w / 2) * 4;
    EXPECT_LT(top[1], 150) << "the first row of the file is the top of the screen";
    // The decoded picture is allocated by stb_image and has to be released through it.
    stbi_image_free(png);
    std::remove(file.c_str());
    EXPECT_FALSE(CommandRegistry::Execute("screenshot").ok) << "a file is needed";
    // Without a renderer (headless) the command refuses.
    Renderer::Uninstall();
    const CommandResult headless = CommandRegistry::Execute("screenshot " + file);
    EXPECT_FALSE(headless.ok);
    // The message must name the reason, because a plain failure would look like a bad path.
    EXPECT_NE(headless.error.find("headless"), std::string::npos) << headless.error;
}

TEST_F(RendererTest, WindowEventsReachTheInputSystemInScreenPixels) {
    // SDL copies the event into its queue, so a local one is enough. It returns 1 on success and 0
    // when a filter drops the event.
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 200;
    push(down);
    // Pumping moves events from SDL to the input system; the frame after it makes them visible
    // through Input.
    ASSERT_TRUE(Window::PumpEvents());
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 1) << "the mouse is touch 0 too";
    // A pixel's position is its centre, hence the half: x is 100.5, and y is 960 - 200.5 = 759.5
    // from the bottom.
    EXPECT_NEAR(Input::mousePosition().x, 100.5f, 1e-3f);
    EXPECT_NEAR(Input::mousePosition().y, Screen::height() - 200.5f, 1e-3f) << "rows count from the bottom";
    // The copy keeps button and position, so only the event type differs from the press.
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    push(up);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    push(key);
    Window::PumpEvents();
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape)) << "Escape is the back key";
    SDL_Event f3 = key;
    f3.key.keysym.sym = SDLK_F3;
    push(f3);
    Window::PumpEvents();
    // F3 switches the overlay while events are pumped, so it is on before the next frame draws it.
    EXPECT_TRUE(Renderer::statsOverlay());
    Frames(1);
    Grab();
    Keep("render-overlay");
}

TEST_F(RendererTest, MinimisingSendsTheGameToTheBackgroundAndBack) {
    // Clears what earlier tests left in Os, so the first change heard is the one made here.
    Os::Reset();
    Os::SetBackgroundAction([] { Window::Minimize(); });
    std::vector<bool> heard;
    Os::AddBackgroundListener([&](bool b) { heard.push_back(b); });
    // The window events are made by hand, so the test does not depend on the offscreen driver
    // sending them.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&e);
    Window::PumpEvents();
    EXPECT_TRUE(Window::minimized());
    EXPECT_TRUE(Os::IsInBackground());
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    SDL_PushEvent(&e);
    Window::PumpEvents();
    EXPECT_FALSE(Window::minimized());
    // One entry per direction: the window's state and the flag in Os must change together and
    // without repeats.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    Os::Reset();
}

// Plain arithmetic on sizes, so this test needs neither the fixture nor a window.
TEST(WindowPicture, ThePictureStaysNineBySixteenWithBars) {
    struct Case {
        int w, h;
        Rect picture;
    };
    // A wide window gets bars at the sides: 800 high allows 800 * 9 / 16 = 450 width, leaving 175
    // on each side. A tall one gets them above and below: 540 wide gives 960 height and bars of
    // 120. At 1920x1080 the width of 607.5 is rounded to 608. A 1x1 window still yields a picture
    // of one pixel, not an empty one.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},      {1080, 1920, {0, 0, 1080, 1920}}, {800, 800, {175, 0, 450, 800}},
        {1920, 1080, {656, 0, 608, 1080}}, {540, 1200, {0, 120, 540, 960}},  {1, 1, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        const Rect r = Window::FitPicture(c.w, c.h);
        EXPECT_EQ(r, c.picture) << c.w << "x" << c.h << " -> " << r.x << "," << r.y << " " << r.width << "x"
                                << r.height;
    }
}

}  // namespace
