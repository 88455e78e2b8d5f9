/*
 * Looks sprites up by name in an atlas and judges the pixels it hands out for upload. A CPU copy
 * of the texture takes the pending uploads before each sample, so a test can look up a sprite,
 * sample it through its texture coordinates and check the colour. Taking uploads empties the
 * atlas's list, so the test that counts them reads the atlas directly and builds no such copy.
 * Each test makes its own atlas, so nothing drawn in one is pending in another.
 */
#include "platform/render/SpriteAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace platform;

namespace {

struct Rgba {
    int r, g, b, a;
};

/// What the renderer's texture holds: every upload the atlas handed out, painted in place.
class Texture {
public:
    explicit Texture(SpriteAtlas& atlas)
        : mAtlas(atlas), mPixels(static_cast<size_t>(SpriteAtlas::kSize) * SpriteAtlas::kSize * 4, 0) {}

    // The pixel at a fraction of the sprite's width and height.
    Rgba At(const SpriteRegion& r, float fx, float fy) {
        // Draining here rather than at lookup means a sprite found just before this call is
        // already painted when it is sampled.
        Take();
        // Region coordinates are fractions of the whole atlas, so they are interpolated first and
        // scaled to texels last. Fraction 0 gives the texel at u0, 0.5 the one halfway, and the
        // cast drops any remainder.
        const int x = static_cast<int>((r.u0 + (r.u1 - r.u0) * fx) * SpriteAtlas::kSize);
        const int y = static_cast<int>((r.v0 + (r.v1 - r.v0) * fy) * SpriteAtlas::kSize);
        const size_t i = (static_cast<size_t>(y) * SpriteAtlas::kSize + x) * 4;
        return {mPixels[i], mPixels[i + 1], mPixels[i + 2], mPixels[i + 3]};
    }

private:
    // Copies row by row because an upload's rows are up.width texels long while the texture's are
    // kSize. An upload taken by anyone else would never reach this copy and would stay transparent
    // black here.
    void Take() {
        for (const SpriteUpload& up : mAtlas.TakeUploads())
            for (int row = 0; row < up.height; ++row)
                std::copy_n(&up.rgba[static_cast<size_t>(row) * up.width * 4], up.width * 4,
                            &mPixels[(static_cast<size_t>(up.y + row) * SpriteAtlas::kSize + up.x) * 4]);
    }
    SpriteAtlas& mAtlas;
    std::vector<uint8_t> mPixels;
};

TEST(SpriteAtlas, TheGamesSpritesGetTheirArtInThePalette) {
    SpriteAtlas atlas;
    Texture texture(atlas);
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        bool (*looks_right)(Rgba);
        const char* what;
    };
    // The checks mostly compare channels with each other, so shading may vary without breaking
    // them. For example (60, 180, 70) is green because 180 exceeds both 100 and 110, and (120,
    // 130, 140) is grey because neighbouring channels differ by 10 and red is above 90.
    const Case cases[] = {
        {"ui/button_green", [](Rgba c) { return c.g > c.r + 40 && c.g > c.b + 40; }, "green"},
        {"ui/button_blue", [](Rgba c) { return c.b > c.r + 60 && c.b > c.g; }, "blue"},
        {"ui/button_grey",
         [](Rgba c) { return std::abs(c.r - c.g) < 20 && std::abs(c.g - c.b) < 25 && c.r > 90; }, "grey"},
        {"ui/coin", [](Rgba c) { return c.r > 200 && c.g > 120 && c.b < 120; }, "gold"},
        {"badge_star_red", [](Rgba c) { return c.r > 150 && c.g < 90; }, "red"},
        {"badge_star", [](Rgba c) { return c.r > 200 && c.g > 120 && c.b < 90; }, "gold"},
        {"badge_move_ok", [](Rgba c) { return c.g > c.r + 40; }, "green"},
        {"badge_move_error", [](Rgba c) { return c.r > c.g + 60; }, "red"},
        {"ui/icon_play", [](Rgba c) { return c.a > 200; }, "opaque"},
        {"grid_tile_locked", [](Rgba c) { return c.a > 200; }, "opaque"},
    };
    for (const Case& c : cases) {
        const SpriteRegion& r = atlas.Find(c.name);
        EXPECT_FALSE(r.fallback) << c.name;
        // Slightly off centre: icons often put a symbol in the middle.
        EXPECT_TRUE(c.looks_right(texture.At(r, 0.5f, 0.3f))) << c.name << " is not " << c.what;
    }
}

TEST(SpriteAtlas, FramesAndPillsStretchByTheirBorderAndIconsDoNot) {
    SpriteAtlas atlas;
    Texture texture(atlas);
    for (const char* frame : {"ui/panel", "ui/card_panel", "ui/button_green", "ui/bar_fill", "badge_back"})
        EXPECT_TRUE(atlas.Find(frame).sliced()) << frame;
    for (const char* icon : {"ui/coin", "ui/hand", "badge_star", "ui/icon_settings", "Team_Dog"})
        EXPECT_FALSE(atlas.Find(icon).sliced()) << icon;
    // The panel has its thick dark outline at the edge and a light body inside.
    const SpriteRegion& panel = atlas.Find("ui/panel");
    // The first sample lies 2% in from the edge, the second at the centre. Channel sums reach 765
    // at most, so below 200 means under 67 per channel on average and above 600 means over 200.
    const Rgba edge = texture.At(panel, 0.5f, 0.02f), body = texture.At(panel, 0.5f, 0.5f);
    EXPECT_LT(edge.r + edge.g + edge.b, 200);
    EXPECT_GT(body.r + body.g + body.b, 600);
}

TEST(SpriteAtlas, AnUnknownNameIsARoundedRectangleAndNeverAFailure) {
    SpriteAtlas atlas;
    Texture texture(atlas);
    for (const char* name : {"no/such_sprite", "???", "a/very/long/name/with spaces and ümlauts"}) {
        const SpriteRegion& r = atlas.Find(name);
        EXPECT_TRUE(r.fallback) << name;
        EXPECT_TRUE(r.sliced()) << name;
        EXPECT_EQ(texture.At(r, 0.5f, 0.5f).a, 255) << name;
        EXPECT_LT(texture.At(r, 0.0f, 0.0f).a, 60) << name << ": the corner is rounded away";
    }
    // Asking again finds the same place; nothing more is drawn.
    const size_t before = atlas.size();
    // Two different unknown names give the same u0, so they share one region instead of each
    // taking space. Both were already looked up in the loop, so the size must not grow.
    EXPECT_EQ(atlas.Find("no/such_sprite").u0, atlas.Find("???").u0);
    EXPECT_EQ(atlas.size(), before);
}

TEST(SpriteAtlas, TeamBadgesShowTheirKindAndSide) {
    SpriteAtlas atlas;
    Texture texture(atlas);
    // Counts the points of a 16 by 16 grid where two sprites clearly differ. Sampling by fraction
    // lets sprites of different sizes be compared, and dividing by 15 makes the grid reach both
    // edges. More than 15 of the 256 points is about 6% of the area.
    auto differs = [&](const char* a, const char* b) {
        const SpriteRegion& ra = atlas.Find(a);
        // The first reference is still used after this second lookup, so Find must keep regions it
        // has already returned in place.
        const SpriteRegion& rb = atlas.Find(b);
        int changed = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const Rgba pa = texture.At(ra, x / 15.0f, y / 15.0f),
                           pb = texture.At(rb, x / 15.0f, y / 15.0f);
                // The sum is compared with 60 before the addition, so a point adds 0 or 1.
                // Differences of 30, 20 and 15 make 65 and count; a single difference of 20 does
                // not. Alpha is ignored.
                changed += std::abs(pa.r - pb.r) + std::abs(pa.g - pb.g) + std::abs(pa.b - pb.b) > 60;
            }
        return changed;
    };
    EXPECT_GT(differs("Team_Officer", "Team_Dog"), 15) << "the silhouettes differ";
    EXPECT_GT(differs("Team_Giant", "Team_Magic"), 15);
    EXPECT_GT(differs("Team_Bomber", "Team_Bomber_Boss"), 15) << "boss cards wear red";
    EXPECT_FALSE(atlas.Find("Team_Bomber_Up").fallback);
}

TEST(SpriteAtlas, EachNewSpriteIsHandedOutOnceForUploadWithItsEdgeRepeatedAround) {
    SpriteAtlas atlas;
    EXPECT_EQ(atlas.TakeUploads().size(), 1u);  // the stand-in, made up front
    EXPECT_TRUE(atlas.TakeUploads().empty());

    const SpriteRegion& coin = atlas.Find("ui/coin");
    std::vector<SpriteUpload> uploads = atlas.TakeUploads();
    ASSERT_EQ(uploads.size(), 1u);
    const SpriteUpload& up = uploads[0];
    // Two texels of padding on each side make the upload 4 larger both ways, and its origin lies 2
    // texels before the sprite's own corner.
    EXPECT_EQ(up.width, coin.width + 4);
    EXPECT_EQ(up.height, coin.height + 4);
    ASSERT_EQ(up.rgba.size(), static_cast<size_t>(up.width) * up.height * 4);
    EXPECT_EQ(up.x + 2, static_cast<int>(coin.u0 * SpriteAtlas::kSize));
    EXPECT_EQ(up.y + 2, static_cast<int>(coin.v0 * SpriteAtlas::kSize));
    // The padding repeats the sprite's edge, so filtering at the edge never reads a neighbour.
    auto pixel = [&](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * up.width + x) * 4;
        return std::vector<uint8_t>(up.rgba.begin() + i, up.rgba.begin() + i + 4);
    };
    // Every seventh row is enough of a sample. Columns 0 and width - 1 are the outermost padding,
    // columns 2 and width - 3 the sprite's first and last.
    for (int y = 0; y < up.height; y += 7) {
        EXPECT_EQ(pixel(0, y), pixel(2, y)) << y;
        EXPECT_EQ(pixel(up.width - 1, y), pixel(up.width - 3, y)) << y;
    }
    EXPECT_EQ(pixel(5, 0), pixel(5, 2));

    atlas.Find("ui/coin");
    EXPECT_TRUE(atlas.TakeUploads().empty());
    atlas.Find("ui/hand");
    atlas.Find("badge_star");
    uploads = atlas.TakeUploads();
    ASSERT_EQ(uploads.size(), 2u);
    const SpriteUpload &a = uploads[0], &b = uploads[1];
    // Two rectangles are apart when one ends at or before the other's start on either axis. The
    // sizes include the padding, so the borders may touch but not overlap.
    const bool apart =
        a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
    EXPECT_TRUE(apart) << "two sprites share texels";
}

}  // namespace
