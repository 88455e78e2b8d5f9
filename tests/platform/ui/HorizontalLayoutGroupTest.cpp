/*
 * Checks the row a horizontal layout group builds from its active children. Their widths and the
 * gaps are summed, the row starts half that sum left of the group's centre, and each child is set
 * down by its pivot. Texts are first resized to an estimated width: characters times font size
 * times 0.7 for bold or 0.62 for regular.
 */
#include "UiFixture.h"

#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

// Starts at x 999, y 7 so that a test can tell what the layout touched: an x still at 999 was
// skipped, and y has to stay 7.
RectTransform& Child(GameObject& row, const std::string& name, float width, float pivot_x = 0.5f) {
    RectTransform& rect = RectTransform::Ensure(*UI::CreateWidget(name, &row.transform()));
    rect.SetSizeDelta({width, 50});
    rect.SetPivot({pivot_x, 0.5f});
    rect.SetAnchoredPosition({999, 7});
    return rect;
}

}  // namespace

TEST_F(UiTest, HorizontalLayoutGroupCentresActiveChildrenAndSizesTextsToTheirText) {
    Canvas& canvas = MakeCanvas("MainUI");
    GameObject& row = *MakeWidget(canvas, "Score", {540, 200}, {600, 100});
    RectTransform& coin = Child(row, "Coin", 96);
    RectTransform& hidden = Child(row, "Hidden", 300);
    hidden.gameObject().SetActive(false);
    RectTransform& number = Child(row, "Number", 10);
    Text& text = number.gameObject().AddComponent<Text>();
    text.SetText("1250");
    text.SetFontSize(72);
    text.SetBold(true);
    RectTransform& tail = Child(row, "Tail", 40, 0.0f);

    HorizontalLayoutGroup& layout = row.AddComponent<HorizontalLayoutGroup>();
    // Off while the spacing is set, so the layout run by enabling already sees 18.
    layout.SetEnabled(false);
    layout.mSpacing = 18;
    // Enabling lays out at once: 96 + 18 + 201.6 + 18 + 40 wide, centred on the group.
    layout.SetEnabled(true);
    const float text_width = 4 * 0.7f * 72;
    // The row is 373.6 wide and starts at -186.8, which puts the coin's centre at -138.8, the
    // number's at 28 and the tail's left edge at 146.8.
    const float left = -(96 + text_width + 40 + 2 * 18) / 2;
    EXPECT_FLOAT_EQ(number.sizeDelta().x, text_width);
    EXPECT_FLOAT_EQ(number.sizeDelta().y, 50) << "only the width follows the text";
    EXPECT_FLOAT_EQ(coin.anchoredPosition().x, left + 48);
    EXPECT_FLOAT_EQ(number.anchoredPosition().x, left + 96 + 18 + text_width / 2);
    EXPECT_FLOAT_EQ(tail.anchoredPosition().x, left + 96 + 18 + text_width + 18)
        << "a left pivot sits at its left edge";
    EXPECT_FLOAT_EQ(coin.anchoredPosition().y, 7) << "rows keep their heights";
    EXPECT_FLOAT_EQ(hidden.anchoredPosition().x, 999) << "an inactive child neither moves nor takes room";

    // A longer number pushes the coin out to stay beside it once the group lays out again.
    const float before = coin.anchoredPosition().x;
    // Two more characters add 100.8 to the width, and half of that, 50.4, goes to the left.
    text.SetText("125000");
    layout.Layout();
    EXPECT_FLOAT_EQ(coin.anchoredPosition().x, before - 2 * 0.7f * 72 / 2);
    EXPECT_FLOAT_EQ(number.anchoredPosition().x - number.sizeDelta().x / 2 - 18,
                    coin.anchoredPosition().x + 48);
}

TEST_F(UiTest, HorizontalLayoutGroupTextWidthCountsCharactersNotBytes) {
    struct Case {
        const char* text;
        bool bold;
        int size;
        float width;
    };
    // The sign is split from the 5 because a hex escape would otherwise swallow the digit. Its
    // four bytes count as two characters, 49.6 wide.
    const Case cases[] = {
        {"1250", true, 72, 4 * 0.7f * 72},
        {"x3", false, 40, 2 * 0.62f * 40},
        {"\xE2\x82\xAC"
         "5",
         false, 40, 2 * 0.62f * 40},  // a three-byte sign is one character
        {"", true, 50, 0},
    };
    Canvas& canvas = MakeCanvas("MainUI");
    Text& text = MakeWidget(canvas, "Label", {540, 960}, {100, 100})->AddComponent<Text>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        text.SetText(c.text);
        text.SetBold(c.bold);
        text.SetFontSize(c.size);
        EXPECT_FLOAT_EQ(HorizontalLayoutGroup::TextWidth(text), c.width);
    }
}
