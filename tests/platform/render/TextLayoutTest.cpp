/*
 * Decodes UTF-8 and lays out text with real fonts, then checks the positions of the resulting
 * glyphs. The layout tests share a fixture that loads the fonts, lays a string out in a box and
 * groups the glyphs into rows by height, so wrapping can be checked by counting rows. Decoding
 * needs no fonts and is tested without the fixture.
 */
#include "platform/render/gl/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    // A skip raised here also skips the test body, so missing fonts show up as skipped tests and
    // not as failures.
    void SetUp() override {
        std::string error;
        // Only a machine without fonts-dejavu-core lacks these; scripts/install-deps installs it.
        if (!mFonts.Load(error)) GTEST_SKIP() << error;
    }
    std::vector<PlacedGlyph> Lay(const std::string& text, float w, float h, TextAnchor anchor,
                                 float size = 40) {
        std::vector<PlacedGlyph> out;
        TextLayout::Layout(mFonts, FontFace::Bold, text, size, w, h, anchor, out);
        return out;
    }
    /// The rows glyphs sit on: glyph middles more than half a size apart start a new row.
    static std::vector<float> Lines(const std::vector<PlacedGlyph>& glyphs, float size = 40) {
        std::vector<float> middles;
        for (const PlacedGlyph& g : glyphs)
            middles.push_back((g.y0 + g.y1) * 0.5f);
        std::sort(middles.begin(), middles.end());
        std::vector<float> rows;
        // Relies on the sorted order, and compares with the first middle of the current row. At
        // size 40 the limit is 20: middles 100, 112 and 150 give two rows, since 112 is 12 away
        // and 150 is 50 away.
        for (float m : middles)
            if (rows.empty() || m - rows.back() > size * 0.5f) rows.push_back(m);
        return rows;
    }
    FontAtlas mFonts;
};

TEST(TextDecoding, Utf8BecomesCodePointsAndBrokenBytesAReplacement) {
    std::vector<uint32_t> cps;
    TextLayout::Decode("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", cps);
    EXPECT_EQ(cps, (std::vector<uint32_t>{'A', 0xE9, 0x20AC, 0x1F600}));
    // The lead byte C3 expects a continuation byte, and the y after it must survive as a letter of
    // its own. The vector still holds the earlier result, so the exact match also requires Decode
    // to replace its contents.
    TextLayout::Decode("x\xC3y\xFF", cps);
    EXPECT_EQ(cps, (std::vector<uint32_t>{'x', 0xFFFD, 'y', 0xFFFD}));
    TextLayout::Decode("\xE2\x82", cps);
    EXPECT_EQ(cps.front(), 0xFFFDu) << "a sequence cut short at the end";
}

TEST_F(TextLayoutTest, LinesBreakBetweenWordsWhenTheBoxIsTooNarrow) {
    // The measured width plus 2 leaves slack for rounding, so the text stays on one line; 60% of
    // it forces one break. The glyph count of 10 is 3 + 3 + 4 letters and digits.
    const float one_line = TextLayout::LineWidth(mFonts, FontFace::Bold, "GET 100 GOLD", 40);
    EXPECT_EQ(Lines(Lay("GET 100 GOLD", one_line + 2, 200, TextAnchor::MiddleCenter)).size(), 1u);
    const auto wrapped = Lay("GET 100 GOLD", one_line * 0.6f, 200, TextAnchor::MiddleCenter);
    EXPECT_EQ(Lines(wrapped).size(), 2u);
    EXPECT_EQ(wrapped.size(), 10u) << "every letter drawn, spaces have no shape";
    // A word wider than the box overflows instead of being cut.
    EXPECT_EQ(Lines(Lay("CONGRATULATIONS", 50, 200, TextAnchor::MiddleCenter)).size(), 1u);
    EXPECT_EQ(Lines(Lay("A\nB\nC", 500, 400, TextAnchor::UpperLeft)).size(), 3u);
    // A box of zero width turns wrapping off instead of breaking at each space.
    EXPECT_EQ(Lines(Lay("NO BOX NO WRAP", 0, 0, TextAnchor::MiddleCenter)).size(), 1u);
}

TEST_F(TextLayoutTest, AnchorsPlaceTheBlockInTheBox) {
    // Returns the bounding box as left, low y, right, high y. The huge starting values give way to
    // the first glyph, so the list must not be empty.
    auto extent = [](const std::vector<PlacedGlyph>& g) {
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const PlacedGlyph& p : g)
            x0 = std::min(x0, p.x0), x1 = std::max(x1, p.x1), y0 = std::min(y0, p.y0),
            y1 = std::max(y1, p.y1);
        return std::array<float, 4>{x0, y0, x1, y1};
    };
    const auto centre = extent(Lay("Level 12", 600, 200, TextAnchor::MiddleCenter, 60));
    EXPECT_NEAR(centre[0], 600 - centre[2], 12.0f) << "as much room left as right";
    EXPECT_NEAR(centre[1], 200 - centre[3], 20.0f);
    const auto upper_left = extent(Lay("Level 12", 600, 200, TextAnchor::UpperLeft, 60));
    EXPECT_LT(upper_left[0], 10.0f);
    // Index 3 is the highest y. Text anchored to the top lies near 200, so y grows upwards in the
    // box.
    EXPECT_GT(upper_left[3], 170.0f);
    const auto lower_right = extent(Lay("Level 12", 600, 200, TextAnchor::LowerRight, 60));
    EXPECT_GT(lower_right[2], 585.0f);
    EXPECT_LT(lower_right[1], 30.0f);
    // Bold and regular are different faces.
    EXPECT_NE(TextLayout::LineWidth(mFonts, FontFace::Bold, "WWWW", 40),
              TextLayout::LineWidth(mFonts, FontFace::Regular, "WWWW", 40));
}

}  // namespace
