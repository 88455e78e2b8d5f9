/*
 * Builds small canvases of overlapping buttons, sends them pointer commands as console lines and
 * checks which button's click was recorded. A point goes through the hit test, which picks the
 * front graphic, and the press then belongs to the button that owns that graphic. Pointer state
 * lasts from one Run to the next, so a press, its moves and its release can be separate commands.
 * Points are in canvas reference pixels from the top left. Recorded clicks have to be reset
 * between steps, or an earlier click would colour the next expectation.
 */
#include "UiFixture.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEventSystem.h"

#include <functional>

using namespace platform;

TEST_F(UiTest, ATapPressesTheTopMostButtonByCanvasOrderThenHierarchy) {
    Canvas& lower = MakeCanvas("Lower", 0);
    Canvas& upper = MakeCanvas("Upper", 5);
    MakeButton(lower, "Under", {300, 300});
    MakeButton(upper, "Over", {300, 300});
    MakeButton(lower, "First", {700, 900});
    MakeButton(lower, "Second", {760, 900});  // a later sibling is drawn over the earlier one

    Run("tap 300 300");
    EXPECT_EQ(Clicked(), "Over") << "the higher sorting order wins although it was created later";
    ResetClicks();
    // Buttons are 200x100 unless a size is given, so First spans x 600 to 800 and Second 660 to
    // 860. 730 lies in both and goes to the later sibling; 610 below lies in First alone.
    Run("tap 730 900");
    EXPECT_EQ(Clicked(), "Second");
    ResetClicks();
    Run("tap 610 900");
    EXPECT_EQ(Clicked(), "First");
    ResetClicks();
    Run("tap 540 1500");
    EXPECT_EQ(Clicked(), "") << "empty space presses nothing";

    // -1 is below Lower's 0, so a change of order after creation has to count at the next tap.
    upper.SetSortingOrder(-1);
    ResetClicks();
    Run("tap 300 300");
    EXPECT_EQ(Clicked(), "Under");
    // Back on top first, so that disabling the canvas is the one reason the tap can reach Under.
    upper.SetSortingOrder(5);
    upper.SetEnabled(false);
    ResetClicks();
    Run("tap 300 300");
    EXPECT_EQ(Clicked(), "Under") << "a disabled canvas is hidden";
}

TEST_F(UiTest, WhatCoversAButtonDecidesWhetherItIsPressed) {
    struct Case {
        const char* name;
        // Changes the scene before the tap. It receives the fixture so that it can make widgets,
        // and the Top button as the cover.
        std::function<void(UiTest&, Canvas&, Button& cover)> arrange;
        const char* tap;
        // Name of the button expected to click; empty when the press must reach none.
        const char* clicked;
    };
    const Case cases[] = {
        {"a hidden cover is not pressed",
         [](UiTest&, Canvas&, Button& c) { c.gameObject().SetActive(false); }, "tap 540 960", "Bottom"},
        {"a cover that is not interactable is not pressed and still blocks",
         [](UiTest&, Canvas&, Button& c) { c.SetInteractable(false); }, "tap 540 960", ""},
        {"a cover in a locked group is not pressed",
         [](UiTest&, Canvas&, Button& c) {
             // The button's own flag stays on. The group alone locks it, and the locked button
             // still keeps the press from Bottom.
             c.gameObject().AddComponent<CanvasGroup>().SetInteractable(false);
         },
         "tap 540 960", ""},
        {"a group that lets raycasts through passes the press on",
         [](UiTest&, Canvas&, Button& c) {
             c.gameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
         },
         "tap 540 960", "Bottom"},
        {"an image in front blocks",
         [](UiTest& t, Canvas& canvas, Button& c) {
             // Top is hidden so that the panel is the one thing in front of Bottom; with Top
             // active the tap could not show what the image does.
             c.gameObject().SetActive(false);
             t.MakeWidget(canvas, "Panel", {540, 960}, {600, 600})->AddComponent<Image>();
         },
         "tap 540 960", ""},
        {"an image in front that is no raycast target lets it through",
         [](UiTest& t, Canvas& canvas, Button& c) {
             c.gameObject().SetActive(false);
             t.MakeWidget(canvas, "Glow", {540, 960}, {600, 600})
                 ->AddComponent<Image>()
                 .SetRaycastTarget(false);
         },
         "tap 540 960", "Bottom"},
        {"a press on a button's label goes to the button",
         [](UiTest& t, Canvas&, Button& c) {
             // Measured from the button's top-left corner: a 200x100 button centred on 540, 960
             // starts at 440, 910, so the label's centre is at 480, 935, the tapped point. The
             // text is hit first and the press passes up to its parent button.
             GameObject* label = t.MakeWidget(c, "Label", {40, 25}, {80, 50});
             label->AddComponent<Text>().SetText("GO");
         },
         "tap 480 935", "Top"},
        {"a widget scaled to nothing is not there",
         [](UiTest&, Canvas&, Button& c) {
             // The object stays active, but its rectangle has no area for a point to fall in.
             c.transform().SetLocalScale({0, 0, 0});
         },
         "tap 540 960", "Bottom"},
        {"a fully transparent cover still takes the press",
         [](UiTest&, Canvas&, Button& c) { c.gameObject().AddComponent<CanvasGroup>().SetAlpha(0); },
         "tap 540 960", "Top"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh scene, so a cover arranged by one cannot block the next.
        Engine::Reset();
        clicks.clear();
        Canvas& canvas = MakeCanvas("MainUI");
        MakeButton(canvas, "Bottom", {540, 960});
        Button& top = MakeButton(canvas, "Top", {540, 960});
        // Runs after both buttons exist, so a widget it adds to the canvas is a later sibling and
        // lies in front of them.
        c.arrange(*this, canvas, top);
        Run(c.tap);
        EXPECT_EQ(Clicked(), c.clicked);
    }
}

TEST_F(UiTest, AButtonClicksOnlyOnReleaseOverTheButtonItWasPressedOn) {
    Canvas& canvas = MakeCanvas("MainUI");
    Button& a = MakeButton(canvas, "A", {300, 500});
    MakeButton(canvas, "B", {800, 500});

    Run("press 300 500");
    EXPECT_EQ(a.state(), SelectionState::Pressed);
    EXPECT_EQ(Clicked(), "") << "nothing clicks on the press";
    // A spans 200 to 400 by 450 to 550, so this point is off it while the pointer is still held
    // down.
    Run("move 540 1200");
    EXPECT_EQ(a.state(), SelectionState::Normal)
        << "a pressed button shows as pressed only while the pointer is on it";
    Run("release 540 1200");
    EXPECT_EQ(Clicked(), "") << "moved off, released elsewhere";

    Run("press 300 500");
    Run("release 800 500");
    EXPECT_EQ(Clicked(), "") << "pressed on A, released over B";

    Run("press 300 500");
    Run("move 300 900");
    // Inside A again, though not at the pressed point: the release has to match the button, not
    // the position.
    Run("move 320 510");
    Run("release 320 510");
    EXPECT_EQ(Clicked(), "A") << "moving off and back before the release still clicks";

    ResetClicks();
    Run("press 540 1200");
    Run("release 300 500");
    EXPECT_EQ(Clicked(), "") << "pressed on nothing, released over A";

    Run("press 300 500");
    // Interactability counts at the release too, so a press that began on an enabled button is
    // dropped.
    a.SetInteractable(false);
    Run("release 300 500");
    EXPECT_EQ(Clicked(), "") << "switched off between press and release";
    EXPECT_EQ(a.state(), SelectionState::Disabled);
    a.SetInteractable(true);
    // Nothing is held any more, so a pointer over A gives Highlighted rather than Pressed.
    Run("move 300 500");
    EXPECT_EQ(a.state(), SelectionState::Highlighted) << "the pointer rests over it";
}

TEST_F(UiTest, GameCodeCanAskWhetherThePointerIsOverUi) {
    Canvas& canvas = MakeCanvas("MainUI");
    MakeWidget(canvas, "TopBar", {540, 100}, {1080, 200})->AddComponent<Image>();
    // Spans 340 to 740 by 760 to 1160, so the move to 540, 960 is at its centre and still finds no
    // UI.
    MakeWidget(canvas, "Glow", {540, 960}, {400, 400})->AddComponent<Image>().SetRaycastTarget(false);
    Run("move 540 100");
    EXPECT_TRUE(UI::IsPointerOverUI());
    Run("move 540 960");
    EXPECT_FALSE(UI::IsPointerOverUI()) << "a graphic that is no raycast target is not 'UI' for the pointer";
    Run("move 540 1800");
    EXPECT_FALSE(UI::IsPointerOverUI());
}

TEST_F(UiTest, ClickPressesAButtonByPathAndSaysWhyWhenItCannot) {
    Canvas& canvas = MakeCanvas("MainUI");
    // Fills the 1080x1920 reference area, so positions given inside it read the same as canvas
    // positions.
    GameObject* panel = MakeWidget(canvas, "MainPanel", {540, 960}, {1080, 1920});
    Button& start = MakeButton(*panel->GetComponent<RectTransform>(), "StartBut", {540, 1500});
    MakeButton(*panel->GetComponent<RectTransform>(), "Shop", {100, 700});
    Button& video = MakeButton(*panel->GetComponent<RectTransform>(), "Video", {900, 700});
    // Spans -100 to 300 by 500 to 900 and comes after MainPanel, so it hides the whole of Shop.
    MakeButton(canvas, "Popup", {100, 700}, {400, 400});
    MakeWidget(canvas, "Hint", {540, 300}, {300, 100});
    MakeWidget(canvas, "Ghost", {540, 1800}, {300, 100})->AddComponent<Button>();  // no graphic to press

    const nlohmann::json ok = Answer(Run("click MainUI/MainPanel/StartBut"));
    EXPECT_EQ(ok["path"], "MainUI/MainPanel/StartBut");
    EXPECT_EQ(ok["at"], nlohmann::json::array({540, 1500}));
    EXPECT_EQ(Clicked(), "StartBut");
    EXPECT_EQ(Answer(Run("click MainPanel/StartBut"))["path"], "MainPanel/StartBut")
        << "a path may start lower down";

    // Set after StartBut was clicked successfully, so its refusal below comes from the hiding
    // alone.
    video.SetInteractable(false);
    start.gameObject().SetActive(false);
    // Command line and the exact error expected. A covered button's message also names the widget
    // in the way.
    const std::pair<const char*, const char*> errors[] = {
        {"click MainUI/MainPanel/Nope", "no UI object at MainUI/MainPanel/Nope"},
        {"click MainUI/MainPanel", "MainUI/MainPanel is not a button"},
        {"click MainUI/MainPanel/StartBut", "MainUI/MainPanel/StartBut is hidden"},
        {"click MainUI/MainPanel/Video", "MainUI/MainPanel/Video is not interactable"},
        {"click MainUI/MainPanel/Shop", "MainUI/MainPanel/Shop is covered by MainUI/Popup"},
        {"click MainUI/Hint", "MainUI/Hint is not a button"},
        {"click MainUI/Ghost", "nothing takes a press at the centre of MainUI/Ghost (no raycast target)"},
        {"click", "usage: click PATH"},
    };
    ResetClicks();
    for (const auto& [line, error] : errors)
        EXPECT_EQ(Answer(Run(line))["error"], error) << line;
    EXPECT_EQ(Clicked(), "") << "a refused click presses nothing";

    // Popup itself stays active; the disabled canvas is enough to make it hidden.
    canvas.SetEnabled(false);
    EXPECT_EQ(Answer(Run("click MainUI/Popup"))["error"], "MainUI/Popup is hidden");
}

TEST_F(UiTest, ListenersRunInOrderAndDieWithTheirOwner) {
    Canvas& canvas = MakeCanvas("MainUI");
    Button& b = MakeButton(canvas, "B", {540, 960});
    std::string log;
    GameObject* panel = GameObject::Create("Panel");
    // The second argument of AddListener ties the listener's life to this component, which is not
    // part of the button.
    Component& owner = panel->transform();
    b.onClick().AddListener([&] { log += "panel,"; }, &owner);
    const int id = b.onClick().AddListener([&] { log += "removed,"; });
    // A listener added during a click waits for the next one. The first tap logs "panel,last," and
    // the second runs the one added by the first, while adding another that does not run yet.
    b.onClick().AddListener([&] {
        log += "last,";
        b.onClick().AddListener([&] { log += "added-while-running,"; });
    });
    EXPECT_TRUE(b.onClick().RemoveListener(id));
    EXPECT_FALSE(b.onClick().RemoveListener(id));
    Run("tap 540 960");
    EXPECT_EQ(log, "panel,last,");

    Object::DestroyImmediate(panel);
    log.clear();
    Run("tap 540 960");
    EXPECT_EQ(log, "last,added-while-running,") << "the destroyed panel's action is gone";

    // The button still holds listeners here, so a count of zero shows that the copy starts without
    // them.
    GameObject* copy = GameObject::Instantiate(b.gameObject(), &canvas.transform());
    EXPECT_EQ(copy->GetComponent<Button>()->onClick().listenerCount(), 0u) << "listeners are not copied";
    EXPECT_TRUE(copy->GetComponent<Button>()->interactable());
    b.onClick().RemoveAllListeners();
    EXPECT_EQ(b.onClick().listenerCount(), 0u);
}
