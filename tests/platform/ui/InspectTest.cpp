/*
 * Checks what can be read back from a UI: the answers of the ui and ui-tree console commands, and
 * the widgets that JSON templates produce. The first two tests build widgets in code, change their
 * state and compare the JSON answers, in which visibility and alpha include the effect of parents.
 * The last one sends a document through the template factory, instantiates the result under a
 * canvas and checks fields and layout, then feeds in faulty documents and compares the error
 * texts.
 */
#include "UiFixture.h"

#include "platform/kernel/TemplateFactory.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTemplates.h"

#include <nlohmann/json.hpp>

using namespace platform;

TEST_F(UiTest, UiAnswersWhatAWidgetShows) {
    Canvas& canvas = MakeCanvas("MainUI");
    GameObject* hud = MakeWidget(canvas, "Hud", {540, 960}, {1080, 1920});
    CanvasGroup& group = hud->AddComponent<CanvasGroup>();
    // Hud fills the reference area, so positions inside it equal canvas positions.
    RectTransform& hud_rt = *hud->GetComponent<RectTransform>();
    Image& bar = MakeWidget(hud_rt, "Bar", {540, 200}, {800, 40})->AddComponent<Image>();
    bar.SetSprite("bar_blue");
    bar.SetType(ImageType::Filled);
    bar.SetFillMethod(FillMethod::Horizontal);
    bar.SetFillAmount(1.7f);
    EXPECT_EQ(bar.fillAmount(), 1.0f) << "fill is clamped";
    bar.SetFillAmount(0.25f);
    // An alpha of 0.5 is 127.5 out of 255 and rounds to 128, hence the 80 that ends the colour
    // string below.
    bar.SetColor(Color::FromRgb(0x3366FF, 0.5f));
    Text& score = MakeWidget(hud_rt, "Score", {540, 100}, {400, 100})->AddComponent<Text>();
    score.SetText("1250");
    score.SetFontSize(72);
    Button& next = MakeButton(hud_rt, "Next", {540, 1600});
    next.SetInteractable(false);

    nlohmann::json a = Answer(Run("ui MainUI/Hud/Bar"));
    EXPECT_EQ(a["visible"], true);
    EXPECT_EQ(a["sprite"], "bar_blue");
    EXPECT_EQ(a["fill"], 0.25);
    EXPECT_EQ(a["fillMethod"], "horizontal");
    EXPECT_EQ(a["color"], "#3366FF80");
    EXPECT_EQ(a["alpha"], 0.5);
    // Left, top, width and height from the top-left corner: 540 - 400 = 140 and 200 - 20 = 180.
    EXPECT_EQ(a["rect"], nlohmann::json::parse("[140, 180, 800, 40]"));
    EXPECT_EQ(a["center"], nlohmann::json::parse("[540, 200]"));
    a = Answer(Run("ui MainUI/Hud/Score"));
    EXPECT_EQ(a["text"], "1250");
    EXPECT_EQ(a["fontSize"], 72);
    EXPECT_EQ(a["color"], "#FFFFFFFF");
    a = Answer(Run("ui MainUI/Hud/Next"));
    EXPECT_EQ(a["interactable"], false);
    // Disabled follows from the flag alone; no pointer has been near the button.
    EXPECT_EQ(a["state"], "Disabled");

    // Fading the group fades everything under it; a hidden widget is reported, not refused.
    group.SetAlpha(0.5f);
    // The bar's own 0.5 times the group's 0.5. The console's alpha is this product, not the
    // widget's own value.
    EXPECT_FLOAT_EQ(bar.effectiveAlpha(), 0.25f);
    EXPECT_EQ(Answer(Run("ui MainUI/Hud/Bar"))["alpha"], 0.25);
    group.SetAlpha(0);
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_EQ(Answer(Run("ui MainUI/Hud/Score"))["visible"], false);
    // Restored so that the score's next disappearance comes from its inactive object and not from
    // the group.
    group.SetAlpha(1);
    score.gameObject().SetActive(false);
    a = Answer(Run("ui MainUI/Hud/Score"));
    EXPECT_EQ(a["active"], false);
    EXPECT_EQ(a["visible"], false);
    EXPECT_EQ(a["text"], "1250");

    // Image, Text and CanvasGroup are what fade tweens drive.
    Fadeable* fades[] = {&bar, &score, &group};
    // Driven through the shared base, so the clamp to 1 has to hold for all three kinds.
    for (Fadeable* f : fades) {
        f->SetAlpha(2.0f);
        EXPECT_EQ(f->alpha(), 1.0f);
    }
    EXPECT_EQ(Answer(Run("ui MainUI/Nothing"))["error"], "no UI object at MainUI/Nothing");
}

TEST_F(UiTest, UiTreeListsWidgetsWithTheirVisibility) {
    Canvas& canvas = MakeCanvas("MainUI");
    GameObject* panel = MakeWidget(canvas, "ShopPanel", {540, 960}, {800, 800});
    panel->AddComponent<Image>();
    MakeButton(*panel->GetComponent<RectTransform>(), "Close", {700, 100});
    // Close keeps its own active flag but is listed as not visible, because its parent is off.
    // Hidden branches stay in the tree.
    panel->SetActive(false);
    MakeWidget(canvas, "Gold", {100, 50}, {200, 80})->AddComponent<Text>().SetText("GOLD 30");
    MakeCanvas("Loading", 10).gameObject().SetActive(false);

    const nlohmann::json all = Answer(Run("ui-tree"));
    // Compared as a whole, so an extra or missing key fails too: a leaf has no "children", and
    // "text" appears just on the text widget.
    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"name": "MainUI", "visible": true, "widgets": ["Canvas"], "children": [
            {"name": "ShopPanel", "visible": false, "widgets": ["Image"], "children": [
                {"name": "Close", "visible": false, "widgets": ["Image", "Button"]}]},
            {"name": "Gold", "visible": true, "widgets": ["Text"], "text": "GOLD 30"}]},
        {"name": "Loading", "visible": false, "widgets": ["Canvas"]}])");
    EXPECT_EQ(all["canvases"], expected) << all.dump(2);
    // Asking for one path gives the same node that the full listing holds for it.
    EXPECT_EQ(Answer(Run("ui-tree MainUI/ShopPanel"))["tree"], expected[0]["children"][0]);
    // Names have to match in full; Shop does not find ShopPanel.
    EXPECT_EQ(Answer(Run("ui-tree MainUI/Shop"))["error"], "no UI object at MainUI/Shop");
}

TEST_F(UiTest, TemplatesBuildWidgetTreesAndNameTheirMistakes) {
    RegisterUiTemplates();
    const nlohmann::json doc = nlohmann::json::parse(R"({
        "name": "RewardCard",
        "components": [
            {"type": "RectTransform", "sizeDelta": [600, 800], "anchoredPosition": [0, 100]},
            {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false},
            {"type": "Image", "sprite": "card", "color": "#FF8000", "imageType": "filled"}
        ],
        "children": [
            {"name": "Title", "components": [
                {"type": "Text", "text": "GET 100 GOLD", "fontSize": 72, "bold": true, "outline": true,
                 "outlineColor": [0, 0, 0, 0.8], "alignment": "UpperCenter"},
                {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                 "sizeDelta": [-40, 120], "anchoredPosition": [0, -20]}]},
            {"name": "Take", "components": [
                {"type": "Image", "sprite": "pill_green", "fillAmount": 0.5, "fillMethod": "vertical",
                 "fillOrigin": 7},
                {"type": "Button", "interactable": false}]}
        ]})");
    std::string error;
    // A failed build returns null and puts the reason in error, so the test stops here rather than
    // go on to instantiate null.
    GameObject* card_template = TemplateFactory::Build(doc, "RewardCard.json", error);
    ASSERT_NE(card_template, nullptr) << error;

    Canvas& canvas = MakeCanvas("MainUI");
    // The copy is what gets a parent and a size on screen; the frame after it runs the layout
    // before the rectangles are read.
    GameObject* card = GameObject::Instantiate(*card_template, &canvas.transform());
    Frames(1);
    const Image* image = card->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite(), "card");
    // Hex 80 is 128 of 255, and a colour without an alpha part is opaque.
    EXPECT_EQ(image->color(), Color(1, 128 / 255.0f, 0, 1));
    EXPECT_EQ(image->type(), ImageType::Filled);
    EXPECT_FLOAT_EQ(card->GetComponent<CanvasGroup>()->alpha(), 0.5f);
    const Text* title = card->transform().Find("Title")->gameObject().GetComponent<Text>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "GET 100 GOLD");
    EXPECT_EQ(title->fontSize(), 72);
    EXPECT_TRUE(title->bold());
    EXPECT_TRUE(title->outline());
    EXPECT_EQ(title->alignment(), TextAnchor::UpperCenter);
    const Rect title_rect = title->rectTransform()->screenRect();
    // Origin bottom-left. The card's centre is at y 1060 and its top at 1460; the title hangs 20
    // below that and is 120 high, so its bottom is at 1320. Stretched across 600 less 40, it is
    // 560 wide and starts at 240 + 20 = 260.
    EXPECT_EQ(title_rect, Rect(260, 960 + 100 + 400 - 20 - 120, 560, 120));
    const Image* take = card->transform().Find("Take")->gameObject().GetComponent<Image>();
    EXPECT_EQ(take->fillMethod(), FillMethod::Vertical);
    // A vertical fill has origins 0 and 1, so 7 becomes 1.
    EXPECT_EQ(take->fillOrigin(), 1) << "clamped to the method's origins";
    EXPECT_FALSE(card->transform().Find("Take")->gameObject().GetComponent<Button>()->interactable());

    // Each message gives the document's name, the path to the component within the JSON, its type
    // and the offending field. The last case checks that the path follows nested children.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"components": [{"type": "Image", "sprit": "x"}]})",
         "bad.json: /components/0 (Image): unknown field \"sprit\""},
        {R"({"components": [{"type": "Text", "fontSize": "big"}]})",
         "bad.json: /components/0 (Text): \"fontSize\" must be an integer"},
        {R"({"components": [{"type": "Image", "color": "#12345"}]})",
         "bad.json: /components/0 (Image): \"color\" must be [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\""},
        {R"({"components": [{"type": "Canvas", "renderMode": "world"}]})",
         "bad.json: /components/0 (Canvas): \"renderMode\" must be one of overlay, camera"},
        {R"({"children": [{"components": [{"type": "RectTransform", "pivot": [1]}]}]})",
         "bad.json: /children/0/components/0 (RectTransform): \"pivot\" must be [x, y]"},
    };
    for (const auto& [text, message] : bad) {
        // Emptied so that a message left by the previous document cannot satisfy the comparison.
        error.clear();
        EXPECT_EQ(TemplateFactory::Build(nlohmann::json::parse(text), "bad.json", error), nullptr) << text;
        EXPECT_EQ(error, message);
    }
}
