#include "platform/render/SpriteAtlas.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Rgba {
    int r, g, b, a;
};

// The pixel at a fraction of the sprite's width and height.
Rgba Sample(const SpriteAtlas& atlas, const SpriteRegion& r, float fx, float fy) {
    const int x = static_cast<int>((r.u0 + (r.u1 - r.u0) * fx) * SpriteAtlas::kSize);
    const int y = static_cast<int>((r.v0 + (r.v1 - r.v0) * fy) * SpriteAtlas::kSize);
    const size_t i = (static_cast<size_t>(y) * SpriteAtlas::kSize + x) * 4;
    const auto& p = atlas.pixels();
    return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

TEST(SpriteAtlas, TheGamesSpritesGetTheirArtInThePalette) {
    SpriteAtlas atlas;
    struct Case {
        const char* name;
        bool (*looks_right)(Rgba);
        const char* what;
    };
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
        EXPECT_TRUE(c.looks_right(Sample(atlas, r, 0.5f, 0.3f))) << c.name << " is not " << c.what;
    }
}

TEST(SpriteAtlas, FramesAndPillsStretchByTheirBorderAndIconsDoNot) {
    SpriteAtlas atlas;
    for (const char* frame : {"ui/panel", "ui/card_panel", "ui/button_green", "ui/bar_fill", "badge_back"})
        EXPECT_TRUE(atlas.Find(frame).sliced()) << frame;
    for (const char* icon : {"ui/coin", "ui/hand", "badge_star", "ui/icon_settings", "Team_Dog"})
        EXPECT_FALSE(atlas.Find(icon).sliced()) << icon;
    // The panel has its thick dark outline at the edge and a light body inside.
    const SpriteRegion& panel = atlas.Find("ui/panel");
    const Rgba edge = Sample(atlas, panel, 0.5f, 0.02f), body = Sample(atlas, panel, 0.5f, 0.5f);
    EXPECT_LT(edge.r + edge.g + edge.b, 200);
    EXPECT_GT(body.r + body.g + body.b, 600);
}

TEST(SpriteAtlas, AnUnknownNameIsARoundedRectangleAndNeverAFailure) {
    SpriteAtlas atlas;
    for (const char* name : {"no/such_sprite", "???", "a/very/long/name/with spaces and ümlauts"}) {
        const SpriteRegion& r = atlas.Find(name);
        EXPECT_TRUE(r.fallback) << name;
        EXPECT_TRUE(r.sliced()) << name;
        EXPECT_EQ(Sample(atlas, r, 0.5f, 0.5f).a, 255) << name;
        EXPECT_LT(Sample(atlas, r, 0.0f, 0.0f).a, 60) << name << ": the corner is rounded away";
    }
    // Asking again finds the same place; nothing more is drawn.
    const size_t before = atlas.size();
    EXPECT_EQ(atlas.Find("no/such_sprite").u0, atlas.Find("???").u0);
    EXPECT_EQ(atlas.size(), before);
}

TEST(SpriteAtlas, TeamBadgesShowTheirKindAndSide) {
    SpriteAtlas atlas;
    auto differs = [&](const char* a, const char* b) {
        const SpriteRegion& ra = atlas.Find(a);
        const SpriteRegion& rb = atlas.Find(b);
        int changed = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const Rgba pa = Sample(atlas, ra, x / 15.0f, y / 15.0f),
                           pb = Sample(atlas, rb, x / 15.0f, y / 15.0f);
                changed += std::abs(pa.r - pb.r) + std::abs(pa.g - pb.g) + std::abs(pa.b - pb.b) > 60;
            }
        return changed;
    };
    EXPECT_GT(differs("Team_Officer", "Team_Dog"), 15) << "the silhouettes differ";
    EXPECT_GT(differs("Team_Giant", "Team_Magic"), 15);
    EXPECT_GT(differs("Team_Bomber", "Team_Bomber_Boss"), 15) << "boss cards wear red";
    EXPECT_FALSE(atlas.Find("Team_Bomber_Up").fallback);
}

TEST(SpriteAtlas, OnlyTheRowsOfNewSpritesAreMarkedForUpload) {
    SpriteAtlas atlas;
    int first = 0, last = 0;
    EXPECT_TRUE(atlas.TakeDirtyRows(first, last));
    EXPECT_FALSE(atlas.TakeDirtyRows(first, last));
    atlas.Find("ui/coin");
    ASSERT_TRUE(atlas.TakeDirtyRows(first, last));
    EXPECT_GT(last, first);
    EXPECT_LE(last - first, 140);
    atlas.Find("ui/coin");
    EXPECT_FALSE(atlas.TakeDirtyRows(first, last));
}

}  // namespace
