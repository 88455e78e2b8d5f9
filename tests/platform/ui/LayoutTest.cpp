#include "UiFixture.h"

#include "platform/kernel/Resources.h"
#include "platform/render/Camera.h"

#include <array>
#include <vector>

using namespace platform;

namespace {

struct Placement {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect reference;  // expected, in canvas reference pixels with the origin bottom-left
};

// Each widget sits directly on the canvas (1080x1920 reference).
const Placement kPlacements[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
    {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50}, {960, 1840, 100, 50}},
    {"bottom bar stretched", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 120}, {20, 10, 1040, 120}},
    {"left column stretched", {0, 0}, {0, 1}, {0, 0.5f}, {30, 0}, {200, -200}, {30, 100, 200, 1720}},
    {"off-centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 1}, {100, 200}, {400, 80}, {540, 1080, 400, 80}},
};

struct ScreenCase {
    int width, height;
    float scale;
    Vector2 offset;  // where the reference area starts on the screen
};

const ScreenCase kScreens[] = {
    {1080, 1920, 1.0f, {0, 0}},
    {540, 960, 0.5f, {0, 0}},
    {1080, 2400, 1.0f, {0, 240}},  // taller: bars above and below
    {1440, 1920, 1.0f, {180, 0}},  // wider: bars at the sides
};

void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-2f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-2f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-2f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-2f) << what;
}

}  // namespace

TEST_F(UiTest, WidgetRectanglesFollowAnchorsPivotAndTheCanvasScale) {
    for (const ScreenCase& s : kScreens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        Engine::Reset();
        Screen::SetResolution(s.width, s.height);
        Canvas& canvas = MakeCanvas("MainUI");
        EXPECT_FLOAT_EQ(canvas.scaleFactor(), s.scale);
        for (const Placement& p : kPlacements) {
            RectTransform& rt = RectTransform::Ensure(*UI::CreateWidget(p.name, &canvas.transform()));
            rt.SetAnchors(p.anchorMin, p.anchorMax);
            rt.SetPivot(p.pivot);
            rt.SetSizeDelta(p.sizeDelta);
            rt.SetAnchoredPosition(p.position);
            EXPECT_EQ(rt.anchoredPosition(), p.position) << p.name;
            const Rect& r = p.reference;
            ExpectRect(rt.screenRect(),
                       {s.offset.x + r.x * s.scale, s.offset.y + r.y * s.scale, r.width * s.scale,
                        r.height * s.scale},
                       p.name);
            // The console's view of it: reference pixels, origin top-left, whatever the screen.
            ExpectRect(rt.referenceRect(), {r.x, 1920 - r.yMax(), r.width, r.height}, p.name);
        }
        // A widget inside a widget measures against its parent.
        RectTransform& parent = RectTransform::Ensure(*UI::CreateWidget("Card", &canvas.transform()));
        parent.SetSizeDelta({400, 400});
        parent.SetAnchoredPosition({100, 0});
        RectTransform& child = RectTransform::Ensure(*UI::CreateWidget("Badge", &parent.transform()));
        child.SetAnchors({0, 0}, {0, 0});
        child.SetPivot({0, 0});
        child.SetSizeDelta({50, 50});
        child.SetAnchoredPosition({10, 10});
        ExpectRect(child.screenRect(),
                   {s.offset.x + 450 * s.scale, s.offset.y + 770 * s.scale, 50 * s.scale, 50 * s.scale},
                   "nested");
        // Widget world coordinates are screen pixels.
        const Vector3 world = child.transform().position();
        EXPECT_NEAR(world.x, s.offset.x + 450 * s.scale, 1e-2f);
        EXPECT_NEAR(world.y, s.offset.y + 770 * s.scale, 1e-2f);
    }
}

TEST_F(UiTest, ACanvasFollowsTheScreenWhenItChanges) {
    Canvas& canvas = MakeCanvas("MainUI");
    Button& b = MakeButton(canvas, "Corner", {980, 100});  // near the top-right corner
    Screen::SetResolution(540, 960);
    Run("tap 980 100");
    EXPECT_EQ(Clicked(), "Corner") << "console points and widgets scale together";
    EXPECT_NEAR(b.GetComponent<RectTransform>()->screenRect().center().x, 490.0f, 1e-2f);
}

TEST_F(UiTest, AnchoredPositionsSurviveParentResizeAndInstantiation) {
    Canvas& canvas = MakeCanvas("MainUI");
    RectTransform& panel = RectTransform::Ensure(*UI::CreateWidget("Panel", &canvas.transform()));
    panel.SetSizeDelta({400, 400});
    RectTransform& title = RectTransform::Ensure(*UI::CreateWidget("Title", &panel.transform()));
    title.SetAnchors({0.5f, 1}, {0.5f, 1});
    title.SetPivot({0.5f, 1});
    title.SetSizeDelta({300, 80});
    title.SetAnchoredPosition({0, -20});
    EXPECT_NEAR(title.screenRect().yMax(), 960 + 200 - 20, 1e-3f);

    panel.SetSizeDelta({400, 1000});
    EXPECT_NEAR(title.screenRect().yMax(), 960 + 500 - 20, 1e-3f)
        << "the title stays 20 below the panel's top";
    EXPECT_EQ(title.anchoredPosition(), Vector2(0, -20));

    // A tween or a reparent moves the Transform itself: that becomes the new anchored position.
    title.transform().SetLocalPosition({15, 400, 0});
    EXPECT_EQ(title.anchoredPosition(), Vector2(15, -100));
    panel.SetSizeDelta({400, 800});
    EXPECT_NEAR(title.screenRect().yMax(), 960 + 400 - 100, 1e-3f);

    // A template keeps its anchoring wherever it is instantiated.
    GameObject* badge = Resources::CreateTemplate("UI/Badge", "Badge");
    RectTransform& brt = RectTransform::Ensure(*badge);
    brt.SetAnchors({1, 0}, {1, 0});
    brt.SetPivot({1, 0});
    brt.SetSizeDelta({60, 60});
    brt.SetAnchoredPosition({-5, 5});
    GameObject* copy = GameObject::Instantiate(*badge, &panel.transform());
    EXPECT_NEAR(copy->transform().position().x, 540 + 200 - 5, 1e-3f)
        << "placed before anyone asks for its rect";
    const Rect r = copy->GetComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(r.xMax(), 540 + 200 - 5, 1e-3f);
    EXPECT_NEAR(r.yMin(), 960 - 400 + 5, 1e-3f);
    Resources::Clear();
}

TEST_F(UiTest, AHiddenWidgetTakesItsPlaceTheMomentItIsShown) {
    // The frame's layout pass skips hidden subtrees; showing one must still place it before anyone reads or
    // draws it.
    Canvas& canvas = MakeCanvas("MainUI");
    RectTransform& small = RectTransform::Ensure(*UI::CreateWidget("Small", &canvas.transform()));
    small.SetSizeDelta({400, 400});
    RectTransform& large = RectTransform::Ensure(*UI::CreateWidget("Large", &canvas.transform()));
    large.SetSizeDelta({800, 600});
    GameObject* hidden = UI::CreateWidget("Hidden", &small.transform());
    RectTransform& holder = RectTransform::Ensure(*hidden);
    holder.SetAnchors({0, 0}, {1, 1});
    holder.SetSizeDelta({0, 0});
    RectTransform& badge = RectTransform::Ensure(*UI::CreateWidget("Badge", &holder.transform()));
    badge.SetAnchors({1, 1}, {1, 1});
    badge.SetPivot({1, 1});
    badge.SetSizeDelta({50, 50});
    badge.SetAnchoredPosition({-10, -10});
    hidden->SetActive(false);

    // Moved under a parent of another size while hidden, keeping its local position, and laid out twice.
    hidden->transform().SetParent(&large.transform(), false);
    UI::UpdateLayout();
    UI::UpdateLayout();
    hidden->SetActive(true);
    const Vector3 local = badge.transform().localPosition();
    EXPECT_NEAR(local.x, 400 - 10, 1e-3f)
        << "the holder stretches over its new parent, the badge sits in its corner";
    EXPECT_NEAR(local.y, 300 - 10, 1e-3f);
    EXPECT_NEAR(holder.transform().localPosition().x, 0, 1e-3f);

    std::vector<Graphic*> drawn;
    badge.gameObject().AddComponent<Image>().SetSprite("pill");
    UI::GetGraphicsInDrawOrder(drawn);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(badge.screenRect().xMax(), 540 + 400 - 10, 1e-3f);
    EXPECT_NEAR(badge.screenRect().yMax(), 960 + 300 - 10, 1e-3f);
    EXPECT_EQ(badge.anchoredPosition(), Vector2(-10, -10)) << "showing it is no move of the widget's own";
}

TEST_F(UiTest, ACameraCanvasFitsItsCameraAndDrawsUnderOverlays) {
    GameObject* cam_go = GameObject::Create("UICamera");
    Camera& cam = cam_go->AddComponent<Camera>();
    cam.SetRect({0, 0.5f, 1, 0.5f});  // the upper half of the screen
    Canvas& world = MakeCanvas("Tutorial", 100);
    world.SetRenderMode(RenderMode::ScreenSpaceCamera);
    world.SetWorldCamera(&cam);
    EXPECT_FLOAT_EQ(world.scaleFactor(), 0.5f);
    Button& under = MakeButton(world, "Under", {540, 960});
    ExpectRect(under.GetComponent<RectTransform>()->screenRect(), {540 - 50, 1440 - 25, 100, 50},
               "in the camera's half");

    Canvas& overlay = MakeCanvas("MainUI", 0);
    MakeButton(overlay, "Over", {540, 480}, {400, 200});
    Run("tap 540 480");
    EXPECT_EQ(Clicked(), "Over") << "an overlay is above camera canvases whatever their sorting order";

    cam.SetEnabled(false);
    EXPECT_FLOAT_EQ(world.scaleFactor(), 1.0f) << "without its camera it falls back to the whole screen";
}

TEST_F(UiTest, TheFramesLayoutPassPlacesWidgetsThatChangedParentOrMovedSinceTheLastOne) {
    // The pass skips frames in which no widget moved or changed parents: each edit below must still be
    // laid out by the next frame, against the rectangle the widget is in by then.
    Canvas& canvas = MakeCanvas("MainUI");
    RectTransform& small = RectTransform::Ensure(*UI::CreateWidget("Small", &canvas.transform()));
    small.SetSizeDelta({400, 400});
    small.SetAnchoredPosition({0, 300});
    RectTransform& large = RectTransform::Ensure(*UI::CreateWidget("Large", &canvas.transform()));
    large.SetSizeDelta({800, 600});
    RectTransform& badge = RectTransform::Ensure(*UI::CreateWidget("Badge", &small.transform()));
    badge.SetAnchors({1, 1}, {1, 1});
    badge.SetSizeDelta({50, 50});
    badge.SetAnchoredPosition({-10, -10});
    Frames(3);  // settled: these frames have nothing to redo
    EXPECT_EQ(badge.transform().localPosition(), Vector3(190, 190, 0));

    // Local position kept under a parent of another size: the corner anchor puts it elsewhere.
    badge.transform().SetParent(&large.transform(), false);
    Frames(1);
    EXPECT_EQ(badge.transform().localPosition(), Vector3(390, 290, 0));

    // A move of the widget's own (a tween) becomes its anchored position, kept when the parent grows.
    badge.transform().SetLocalPosition({300, 200, 0});
    Frames(2);
    large.SetSizeDelta({1000, 600});
    EXPECT_EQ(badge.transform().localPosition(), Vector3(400, 200, 0));

    // Kept where it is on the screen through a reparent that keeps the world pose.
    const Vector3 world = badge.transform().position();
    badge.transform().SetParent(&small.transform(), true);
    Frames(1);
    EXPECT_EQ(badge.transform().position(), world);
    small.SetSizeDelta({500, 400});
    EXPECT_NEAR(badge.transform().localPosition().x, world.x - 540 + 50, 1e-3f)
        << "adopted as an anchored position against the right edge";
}
