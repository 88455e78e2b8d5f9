/*
 * Paints the game's sprites in code from distance shapes, so a sprite name is enough to get an
 * image. SpriteArt::Make lower-cases the name, tries exact names first and then searches for words
 * in it, and the first match picks a painter function. The painters start from a Blank canvas and
 * fill shapes from back to front, usually a grown dark silhouette first and the coloured body over
 * it; stretchable ones also set a border. Team badges instead take a 3D model from ModelLibrary,
 * flatten its parts to 2D outlines and paint those. Coordinates are pixels with y pointing up.
 */
#include "platform/render/SpriteArt.h"

#include "platform/kernel/Mathf.h"
#include "platform/render/ModelLibrary.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace platform {
namespace {

using P = SpritePainter;

// The palette every panel and button shares.
const Color kOutline = Color::FromRgb(0x1f2a3d);
// The colours of one framed shape: the body runs from top to bottom, and outline is the dark edge
// around it.
struct Swatch {
    Color top, bottom, outline;
};
const Swatch kGreen{Color::FromRgb(0x6fdc45), Color::FromRgb(0x34a52a), Color::FromRgb(0x1c5a18)};
const Swatch kBlue{Color::FromRgb(0x4cb4ff), Color::FromRgb(0x2274d8), Color::FromRgb(0x123c78)};
const Swatch kGrey{Color::FromRgb(0xc3c8ce), Color::FromRgb(0x8d939a), Color::FromRgb(0x474d55)};
const Swatch kRed{Color::FromRgb(0xff6a5c), Color::FromRgb(0xcc2f2a), Color::FromRgb(0x6b1512)};
const Swatch kGold{Color::FromRgb(0xffdc5a), Color::FromRgb(0xf0a420), Color::FromRgb(0x7a4a06)};
// Uses kOutline, so kOutline must stay defined above it: constants in one file are initialised in
// the order they are written.
const Swatch kWhite{Color::FromRgb(0xffffff), Color::FromRgb(0xdfe6ef), kOutline};
const Color kCoin = Color::FromRgb(0xf7c531);
const Color kCoinDark = Color::FromRgb(0xc9861a);
const Color kCoinLight = Color::FromRgb(0xfff1a8);

// Shades from `top` at height `y_top` to `bottom` at `y_bottom`.
P::Paint Vertical(Color top, Color bottom, float y_top, float y_bottom) {
    // The lambda captures by value because the returned paint is used after this function's
    // parameters are gone.
    return [=](Vector2 p) {
        // The bottom height goes first, so t is 0 at y_bottom and 1 at y_top. With y_top 119 and
        // y_bottom 9, a pixel at y 64 gets t = 0.5, an even mix.
        const float t = Mathf::InverseLerp(y_bottom, y_top, p.y);
        return Color{Mathf::Lerp(bottom.r, top.r, t), Mathf::Lerp(bottom.g, top.g, t),
                     Mathf::Lerp(bottom.b, top.b, t), Mathf::Lerp(bottom.a, top.a, t)};
    };
}

SpriteImage Blank(int w, int h) {
    SpriteImage s;
    s.pixels = P(w, h);
    return s;
}

// A rounded frame: thick dark outline, a body shaded top to bottom, a light band along the top edge.
void FramedBox(P& p, Vector2 c, Vector2 half, float radius, float outline, const Swatch& s) {
    // The outline is a full box that the smaller body then covers, leaving only its edge visible.
    // Body size and corner radius shrink by the same amount, which keeps the edge even around the
    // corners: half 63, radius 30 and outline 7 give a body of half 56 and radius 23.
    p.Fill(P::RoundRect(c, half, radius), s.outline);
    const Vector2 inner{half.x - outline, half.y - outline};
    const float r = std::max(2.0f, radius - outline);
    p.Fill(P::RoundRect(c, inner, r), Vertical(s.top, s.bottom, c.y + inner.y, c.y - inner.y));
    const float band = std::max(3.0f, inner.y * 0.18f);
    // Cutting the body with a copy of itself moved down by band leaves a strip along the top edge
    // that follows the rounded corners. For an inner half height of 56 the band is about 10
    // pixels.
    p.Fill(P::Subtract(P::RoundRect(c, inner, r), P::RoundRect({c.x, c.y - band}, inner, r)),
           Color{1, 1, 1, 0.55f});
    // The same trick with the copy moved up leaves a fainter, thinner shadow strip along the
    // bottom, 0.6 of the band high.
    p.Fill(P::Subtract(P::RoundRect(c, inner, r), P::RoundRect({c.x, c.y + band * 0.6f}, inner, r)),
           Color{0, 0, 0, 0.12f});
}

// Half the size minus 1 leaves a one-pixel margin around the box. The border is 6 more than the
// radius, so the margin and the whole rounded corner fall inside it: radius 30 gives a border of
// 36. A new radius needs no other change here.
SpriteImage Frame(const Swatch& s, int size = 128, float radius = 30, float outline = 7) {
    SpriteImage img = Blank(size, size);
    const float h = size * 0.5f - 1.0f;
    FramedBox(img.pixels, {size * 0.5f, size * 0.5f}, {h, h}, radius, outline, s);
    const float b = radius + 6.0f;
    img.border = {b, b, b, b};
    return img;
}

// The radius equals the half height, so the ends are half circles. At 256x128 the borders of 64
// take up the full height and leave 128 columns between left and right.
SpriteImage Pill(const Swatch& s, int w = 256, int h = 128) {
    SpriteImage img = Blank(w, h);
    const float r = h * 0.5f - 1.0f;
    FramedBox(img.pixels, {w * 0.5f, h * 0.5f}, {w * 0.5f - 1.0f, r}, r, 8, s);
    const float b = h * 0.5f;
    img.border = {b, b, b, b};
    return img;
}

// A gold coin with a rim, an inner ring and a shine.
void Coin(P& p, Vector2 c, float r) {
    // All measures are fractions of r, so the same coin works at radius 55 and 27. The light face
    // is 0.9 r and raised by 0.06 r, which leaves a dark rim of 0.04 r at the top and 0.16 r at
    // the bottom and makes the coin look thick.
    p.Fill(P::Circle(c, r), kCoinDark);
    p.Fill(P::Circle({c.x, c.y + r * 0.06f}, r * 0.9f), Vertical(kCoinLight, kCoin, c.y + r, c.y - r));
    p.Fill(P::Ring(c, r * 0.62f, r * 0.1f), Color{0.8f, 0.52f, 0.08f, 0.9f});
    p.Fill(P::RoundRect(c, {r * 0.12f, r * 0.34f}, r * 0.1f), Color{0.8f, 0.52f, 0.08f, 0.9f});
    p.Fill(P::Segment({c.x - r * 0.5f, c.y + r * 0.35f}, {c.x - r * 0.25f, c.y + r * 0.6f}, r * 0.14f),
           Color{1, 1, 1, 0.8f});
}

SpriteImage CoinIcon() {
    SpriteImage img = Blank(128, 128);
    // The outline disc sits 2 pixels lower than the coin, so it shows 3 pixels above the coin and
    // 7 below.
    img.pixels.Fill(P::Circle({64, 62}, 60), kOutline);
    Coin(img.pixels, {64, 64}, 55);
    return img;
}

SpriteImage CoinPile(int coins) {
    SpriteImage img = Blank(160, 128);
    P& p = img.pixels;
    const Vector2 spots[] = {{50, 38}, {110, 38}, {80, 40}, {64, 70},
                             {96, 70}, {80, 96},  {30, 60}, {130, 60}};
    // The cap of 8 is the length of spots and keeps the index inside it; zero or fewer coins draw
    // nothing. Spots are painted in order, so later coins overlap earlier ones, and each brings
    // its own outline disc to stand out from those behind. Five coins fill the two lower rows;
    // eight add the top and both sides.
    for (int i = 0; i < std::min(coins, 8); ++i) {
        p.Fill(P::Circle(spots[i], 31), kOutline);
        Coin(p, spots[i], 27);
    }
    return img;
}

SpriteImage StarIcon(Color fill, Color outline) {
    SpriteImage img = Blank(128, 128);
    P& p = img.pixels;
    p.Fill(P::Grow(P::Star({64, 60}, 5, 56, 24), 5), outline);
    // The top colour is a brightened fill, capped at 1 per channel: 0.4 becomes 0.6, while 0.8
    // would be 1.1 and stays at 1. The body is slightly smaller than the star used for the
    // outline.
    p.Fill(P::Star({64, 60}, 5, 54, 23),
           Vertical(Color{std::min(1.0f, fill.r * 1.25f + 0.1f), std::min(1.0f, fill.g * 1.25f + 0.1f),
                          std::min(1.0f, fill.b * 1.25f + 0.1f), 1},
                    fill, 110, 15));
    p.Fill(P::Segment({48, 78}, {56, 88}, 6), Color{1, 1, 1, 0.6f});
    return img;
}

// The base of the round buttons: Tick, Cross, Plus, Play, Number and Chevrons draw their symbol on
// top of it. The gradient limits 119 and 9 are the disc's top and bottom, 64 plus and minus 55,
// and the last fill is a crescent left by cutting the disc with a copy 8 pixels lower.
SpriteImage RoundIcon(const Swatch& s) {
    SpriteImage img = Blank(128, 128);
    P& p = img.pixels;
    p.Fill(P::Circle({64, 64}, 62), s.outline);
    p.Fill(P::Circle({64, 64}, 55), Vertical(s.top, s.bottom, 119, 9));
    p.Fill(P::Subtract(P::Circle({64, 64}, 55), P::Circle({64, 56}, 55)), Color{1, 1, 1, 0.45f});
    return img;
}

SpriteImage Tick() {
    SpriteImage img = RoundIcon(kGreen);
    img.pixels.Fill(P::Union(P::Segment({36, 66}, {56, 44}, 16), P::Segment({56, 44}, {94, 86}, 16)),
                    Color::white());
    return img;
}

SpriteImage Cross() {
    SpriteImage img = RoundIcon(kRed);
    img.pixels.Fill(P::Union(P::Segment({42, 42}, {86, 86}, 16), P::Segment({42, 86}, {86, 42}, 16)),
                    Color::white());
    return img;
}

SpriteImage Plus() {
    SpriteImage img = RoundIcon(kGreen);
    img.pixels.Fill(P::Union(P::Segment({64, 36}, {64, 92}, 18), P::Segment({36, 64}, {92, 64}, 18)),
                    Color::white());
    return img;
}

SpriteImage Play() {
    SpriteImage img = RoundIcon(kBlue);
    img.pixels.Fill(P::Grow(P::Polygon({{50, 36}, {50, 92}, {94, 64}}), 3), Color::white());
    return img;
}

SpriteImage Lock(Color body = Color::FromRgb(0xb9c0c8)) {
    SpriteImage img = Blank(128, 128);
    P& p = img.pixels;
    // The shackle is painted before the body, whose box reaches up to y 82 and so hides the arc's
    // open ends at y 72. A thinner grey arc over a thicker dark one leaves the outline on both
    // sides.
    p.Fill(P::Arc({64, 72}, 26, 22, 0, 180), kOutline);
    p.Fill(P::Arc({64, 72}, 26, 11, 0, 180), Color::FromRgb(0x8d949c));
    p.Fill(P::RoundRect({64, 46}, {44, 36}, 10), kOutline);
    p.Fill(P::RoundRect({64, 47}, {37, 29}, 7),
           Vertical(Color::FromRgb(0xffe27a), Color::FromRgb(0xe9a623), 76, 18));
    (void)body;
    p.Fill(P::Circle({64, 52}, 8), kOutline);
    p.Fill(P::RoundRect({64, 38}, {4, 11}, 3), kOutline);
    return img;
}

SpriteImage Hand() {
    SpriteImage img = Blank(128, 128);
    P& p = img.pixels;
    const P::Sdf finger = P::Segment({58, 62}, {58, 118}, 22);
    const P::Sdf palm = P::RoundRect({70, 42}, {30, 32}, 16);
    const P::Sdf knuckles = P::Union(P::Segment({78, 66}, {78, 72}, 20), P::Segment({96, 60}, {96, 66}, 18));
    const P::Sdf thumb = P::Segment({42, 44}, {30, 62}, 18);
    // The parts are joined before growing, so the dark outline follows the silhouette of the whole
    // hand and no lines run between finger, palm and thumb.
    const P::Sdf hand = P::Union(P::Union(finger, palm), P::Union(knuckles, thumb));
    p.Fill(P::Grow(hand, 6), kOutline);
    p.Fill(hand, Vertical(Color::white(), Color::FromRgb(0xdfe5ee), 118, 10));
    return img;
}

SpriteImage Arrow() {
    SpriteImage img = Blank(128, 128);
    P& p = img.pixels;
    const P::Sdf arrow = P::Polygon({{64, 120}, {116, 66}, {84, 66}, {84, 8}, {44, 8}, {44, 66}, {12, 66}});
    p.Fill(P::Grow(arrow, 5), kOutline);
    p.Fill(arrow, Vertical(kGold.top, kGold.bottom, 120, 8));
    return img;
}

SpriteImage TradeArrows() {
    SpriteImage img = Blank(128, 128);
    P& p = img.pixels;
    // The lower arrow is the upper one turned half a circle about (64, 64): the head corner (14,
    // 78) becomes (114, 50). Change both together to keep the icon symmetric. They share one
    // outline fill, so neither arrow's outline covers the other's colour.
    const P::Sdf top =
        P::Union(P::Arc({64, 64}, 40, 14, 20, 160), P::Polygon({{14, 78}, {40, 92}, {34, 60}}));
    const P::Sdf bottom =
        P::Union(P::Arc({64, 64}, 40, 14, 200, 340), P::Polygon({{114, 50}, {88, 36}, {94, 68}}));
    p.Fill(P::Grow(P::Union(top, bottom), 5), kOutline);
    p.Fill(top, kGreen.top);
    p.Fill(bottom, kBlue.top);
    return img;
}

SpriteImage Spinner() {
    SpriteImage img = Blank(128, 128);
    P& p = img.pixels;
    for (int i = 0; i < 8; ++i) {
        // Dot 0 is at the top, and subtracting the angle places the rest clockwise in steps of 45
        // degrees. They shrink from radius 12 to 6.4 and fade from alpha 1 to 0.3.
        const float a = Mathf::PI * 0.5f - i * Mathf::PI / 4.0f;
        const Vector2 c{64 + std::cos(a) * 44, 64 + std::sin(a) * 44};
        p.Fill(P::Circle(c, 12 - i * 0.8f), Color{1, 1, 1, 1.0f - i * 0.1f});
    }
    return img;
}

SpriteImage Glow() {
    SpriteImage img = Blank(128, 128);
    img.pixels.FillSoft(P::Circle({64, 64}, 63), Color::white(), 63);
    return img;
}

SpriteImage SoftRing() {
    SpriteImage img = Blank(128, 128);
    img.pixels.FillSoft(P::Ring({64, 64}, 50, 24), Color::white(), 12);
    return img;
}

SpriteImage RingIcon() {
    SpriteImage img = Blank(128, 128);
    img.pixels.Fill(P::Ring({64, 64}, 54, 12), Color::white());
    return img;
}

SpriteImage BarFill() {
    SpriteImage img = Blank(128, 48);
    P& p = img.pixels;
    p.Fill(P::RoundRect({64, 24}, {63, 23}, 22), Vertical(Color::white(), Color::FromRgb(0xd0d6de), 47, 1));
    p.Fill(P::RoundRect({64, 33}, {54, 5}, 5), Color{1, 1, 1, 0.6f});
    // The border is half the 48-pixel height, so the rounded ends stay within it and 80 columns
    // remain in the middle. BarBack does the same with 28 of 56.
    img.border = {24, 24, 24, 24};
    return img;
}

SpriteImage BarBack() {
    SpriteImage img = Blank(128, 56);
    P& p = img.pixels;
    p.Fill(P::RoundRect({64, 28}, {63, 27}, 26), kOutline);
    p.Fill(P::RoundRect({64, 28}, {57, 21}, 20), Color::FromRgb(0x3a465c));
    img.border = {28, 28, 28, 28};
    return img;
}

SpriteImage Marker() {
    SpriteImage img = Blank(64, 128);
    P& p = img.pixels;
    // The stem reaches up to y 96 and the triangle's tip down to y 84, so the two overlap and join
    // without a gap.
    const P::Sdf needle =
        P::Union(P::Polygon({{8, 124}, {56, 124}, {32, 84}}), P::RoundRect({32, 52}, {7, 44}, 6));
    p.Fill(P::Grow(needle, 4), kOutline);
    p.Fill(needle, Color::white());
    return img;
}

SpriteImage Cog() {
    SpriteImage img = Blank(128, 128);
    P& p = img.pixels;
    P::Sdf teeth = P::Circle({64, 64}, 40);
    for (int i = 0; i < 8; ++i) {
        const float a = i * Mathf::PI / 4.0f;
        // Each pass joins one more tooth to the shape so far. The boxes are placed around the
        // circle but not rotated, so the diagonal teeth show a corner outwards.
        teeth = P::Union(teeth, P::RoundRect({64 + std::cos(a) * 46, 64 + std::sin(a) * 46}, {10, 10}, 3));
    }
    // The hole is cut after all teeth are joined. Growing the gear by 5 also narrows the hole, so
    // the outline appears inside it as well.
    const P::Sdf gear = P::Subtract(teeth, P::Circle({64, 64}, 17));
    p.Fill(P::Grow(gear, 5), kOutline);
    p.Fill(gear, Vertical(Color::white(), Color::FromRgb(0xb8c2cf), 120, 8));
    return img;
}

SpriteImage Bag() {
    SpriteImage img = Blank(128, 128);
    P& p = img.pixels;
    // The handle's ends at y 82 lie below the bag's top edge at y 86, and the bag is painted
    // later, so it covers them.
    const P::Sdf handle = P::Arc({64, 82}, 22, 10, 0, 180);
    const P::Sdf bag = P::RoundRect({64, 50}, {44, 36}, 12);
    p.Fill(P::Grow(P::Union(handle, bag), 5), kOutline);
    p.Fill(handle, Color::FromRgb(0xf4d9a0));
    p.Fill(bag, Vertical(kRed.top, kRed.bottom, 86, 14));
    p.Fill(P::Circle({64, 52}, 14), kCoin);
    return img;
}

SpriteImage Bolt() {
    SpriteImage img = Blank(128, 128);
    P& p = img.pixels;
    const P::Sdf bolt = P::Polygon({{76, 124}, {30, 58}, {60, 58}, {48, 4}, {100, 76}, {68, 76}});
    p.Fill(P::Grow(bolt, 5), kOutline);
    p.Fill(bolt, Vertical(Color::FromRgb(0xfff07a), Color::FromRgb(0xf5a623), 124, 4));
    return img;
}

// A digit drawn with seven rounded strokes (no font needed at start-up).
void Digit(P& p, int digit, Vector2 c, float h, float thick, const Color& color) {
    static const int segments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    const float w = h * 0.5f, hh = h * 0.5f;
    const Vector2 tl{c.x - w * 0.5f, c.y + hh}, tr{c.x + w * 0.5f, c.y + hh};
    const Vector2 ml{c.x - w * 0.5f, c.y}, mr{c.x + w * 0.5f, c.y};
    const Vector2 bl{c.x - w * 0.5f, c.y - hh}, br{c.x + w * 0.5f, c.y - hh};
    // The order matters: bit i of the mask switches strokes[i] on, so this list and the segments
    // table must be changed together.
    const std::pair<Vector2, Vector2> strokes[7] = {{tl, tr}, {tr, mr}, {mr, br}, {bl, br},
                                                    {ml, bl}, {tl, ml}, {ml, mr}};
    // The clamp keeps the table index valid; a digit of 12 is drawn as 9.
    const int mask = segments[std::clamp(digit, 0, 9)];
    for (int i = 0; i < 7; ++i)
        if (mask & (1 << i)) p.Fill(P::Segment(strokes[i].first, strokes[i].second, thick), color);
}

SpriteImage Number(int n, const Swatch& s) {
    SpriteImage img = RoundIcon(s);
    // Limiting n to 0..99 gives one or two characters and no minus sign, which the conversion by
    // subtracting '0' relies on.
    const std::string digits = std::to_string(std::clamp(n, 0, 99));
    const float h = 58, gap = digits.size() > 1 ? 20.0f : 0.0f;
    for (size_t i = 0; i < digits.size(); ++i) {
        // Centres the row on x 64. One digit has offset 0; two digits are 29 + 20 = 49 apart, at x
        // 39.5 and 88.5.
        const Vector2 c{64 + (static_cast<float>(i) - (digits.size() - 1) * 0.5f) * (h * 0.5f + gap), 64};
        // Each digit is drawn twice, wide in the dark colour and then narrower in white, so the
        // dark strokes remain as an outline.
        Digit(img.pixels, digits[i] - '0', c, h, 15, s.outline);
        Digit(img.pixels, digits[i] - '0', c, h, 9, Color::white());
    }
    return img;
}

SpriteImage Chevrons(int count) {
    SpriteImage img = RoundIcon(kBlue);
    for (int i = 0; i < count; ++i) {
        // Spreads the chevrons 26 apart around the middle: one sits at x 64, two at 51 and 77.
        const float x = 64 + (i - (count - 1) * 0.5f) * 26;
        img.pixels.Fill(
            P::Union(P::Segment({x - 12, 88}, {x + 12, 64}, 13), P::Segment({x + 12, 64}, {x - 12, 40}, 13)),
            Color::white());
    }
    return img;
}

SpriteImage Skull() {
    SpriteImage img = Blank(128, 128);
    P& p = img.pixels;
    const P::Sdf head = P::Union(P::Circle({64, 72}, 42), P::RoundRect({64, 30}, {24, 18}, 6));
    p.Fill(P::Grow(head, 5), kOutline);
    p.Fill(head, Color::FromRgb(0xf2efe6));
    p.Fill(P::Circle({46, 70}, 12), kOutline);
    p.Fill(P::Circle({82, 70}, 12), kOutline);
    p.Fill(P::Polygon({{64, 56}, {56, 42}, {72, 42}}), kOutline);
    for (int i = 0; i < 3; ++i)
        p.Fill(P::Segment({52.0f + i * 12, 26}, {52.0f + i * 12, 16}, 4), kOutline);
    return img;
}

// The rim and the lower body colour are darker versions of body that keep its alpha, so a
// translucent body colour gives a translucent rim too. The lock is a complete Lock image stamped
// at half scale, after the glow ring so that it stays on top.
SpriteImage Tile(const Color& body, bool locked, bool glow) {
    SpriteImage img = Blank(128, 128);
    P& p = img.pixels;
    p.Fill(P::RoundRect({64, 64}, {62, 62}, 20),
           Color{body.r * 0.55f, body.g * 0.55f, body.b * 0.6f, body.a});
    p.Fill(P::RoundRect({64, 64}, {55, 55}, 15),
           Vertical(body, Color{body.r * 0.85f, body.g * 0.85f, body.b * 0.88f, body.a}, 119, 9));
    if (glow) p.Fill(P::Ring({64, 64}, 50, 6), Color{1, 1, 1, 0.8f});
    if (locked) p.Stamp(Lock().pixels, {32, 30}, 0.5f);
    return img;
}

SpriteImage Card(const Swatch& s, bool back) {
    SpriteImage img = Blank(128, 176);
    P& p = img.pixels;
    FramedBox(p, {64, 88}, {63, 87}, 22, 7, s);
    if (back) {
        // Seven slanted stripes, 24 pixels apart; the middle one runs from (24, 20) to (104, 156).
        // They come after the frame and before the star, so the star lies over them.
        for (int i = -3; i <= 3; ++i)
            p.Fill(P::Segment({64.0f + i * 24 - 40, 20}, {64.0f + i * 24 + 40, 156}, 6),
                   Color{1, 1, 1, 0.18f});
        p.Fill(P::Star({64, 88}, 5, 34, 15), Color{1, 1, 1, 0.85f});
    }
    img.border = {30, 30, 30, 30};
    return img;
}

SpriteImage Mystery() {
    SpriteImage img = Card(kBlue, false);
    P& p = img.pixels;
    const P::Sdf q =
        P::Union(P::Union(P::Arc({64, 108}, 22, 14, -90, 180), P::Segment({64, 86}, {64, 72}, 14)),
                 P::Circle({64, 50}, 9));
    p.Fill(P::Grow(q, 4), kOutline);
    p.Fill(q, Color::white());
    return img;
}

SpriteImage Cards() {
    SpriteImage img = Blank(128, 128);
    P& p = img.pixels;
    const P::Sdf back = P::RoundRect({52, 66}, {28, 40}, 8);
    const P::Sdf front = P::RoundRect({76, 60}, {28, 40}, 8);
    p.Fill(P::Grow(back, 5), kOutline);
    p.Fill(back, kBlue.top);
    // The front card's outline is painted after the back card's face, so it separates the two
    // where they overlap.
    p.Fill(P::Grow(front, 5), kOutline);
    p.Fill(front, Vertical(Color::white(), Color::FromRgb(0xdfe6ef), 100, 20));
    p.Fill(P::Star({76, 60}, 5, 18, 8), kGold.bottom);
    return img;
}

SpriteImage TileIcon() {
    SpriteImage img = Blank(128, 128);
    P& p = img.pixels;
    const P::Sdf tile = P::Polygon({{64, 112}, {120, 80}, {64, 48}, {8, 80}});
    // The side reuses the tile's three lower corners and repeats them 18 pixels down, so it meets
    // the top face exactly. Moving the tile means moving both.
    const P::Sdf side = P::Polygon({{8, 80}, {64, 48}, {120, 80}, {120, 62}, {64, 30}, {8, 62}});
    p.Fill(P::Grow(P::Union(tile, side), 5), kOutline);
    p.Fill(side, Color::FromRgb(0x8aa0b8));
    p.Fill(tile, Color::FromRgb(0xe9f1f8));
    p.Fill(P::Union(P::Segment({64, 68}, {64, 92}, 9), P::Segment({52, 80}, {76, 80}, 9)), kGreen.bottom);
    return img;
}

SpriteImage Shield6() {
    SpriteImage img = Blank(128, 128);
    P& p = img.pixels;
    const P::Sdf shield = P::Polygon({{64, 122}, {114, 104}, {108, 46}, {64, 6}, {20, 46}, {14, 104}});
    p.Fill(P::Grow(shield, 5), kOutline);
    p.Fill(shield, Vertical(Color::FromRgb(0xc47bff), Color::FromRgb(0x6a2bc2), 122, 6));
    Digit(p, 6, {64, 68}, 56, 15, kOutline);
    Digit(p, 6, {64, 68}, 56, 9, Color::white());
    return img;
}

SpriteImage Logo() {
    SpriteImage img = Blank(128, 128);
    P& p = img.pixels;
    FramedBox(p, {64, 64}, {62, 62}, 26, 6, kBlue);
    p.Fill(P::Grow(P::Star({64, 62}, 5, 40, 17), 5), kOutline);
    p.Fill(P::Star({64, 62}, 5, 40, 17), Vertical(kGold.top, kGold.bottom, 100, 24));
    return img;
}

SpriteImage Background() {
    SpriteImage img = Blank(32, 128);
    // The rectangle is one pixel larger than the canvas on each side, which keeps its edges out of
    // the picture. White does the same.
    img.pixels.Fill(P::RoundRect({16, 64}, {17, 65}, 0),
                    Vertical(Color::FromRgb(0x5ec8ff), Color::FromRgb(0x2456b8), 128, 0));
    return img;
}

SpriteImage Gift() {
    SpriteImage img = Blank(128, 128);
    P& p = img.pixels;
    const P::Sdf box = P::RoundRect({64, 48}, {44, 36}, 6);
    const P::Sdf lid = P::RoundRect({64, 88}, {50, 12}, 5);
    p.Fill(P::Grow(P::Union(box, lid), 5), kOutline);
    p.Fill(box, kRed.bottom);
    p.Fill(lid, kRed.top);
    // The ribbon spans y 10 to 102, across both box and lid, so it has to be painted after them.
    p.Fill(P::RoundRect({64, 56}, {9, 46}, 2), kGold.top);
    p.Fill(P::Union(P::Circle({50, 108}, 12), P::Circle({78, 108}, 12)), kGold.top);
    return img;
}

SpriteImage Dot(float softness) {
    SpriteImage img = Blank(64, 64);
    if (softness > 0)
        img.pixels.FillSoft(P::Circle({32, 32}, 31), Color::white(), softness);
    else
        img.pixels.Fill(P::Circle({32, 32}, 30), Color::white());
    return img;
}

SpriteImage Spark() {
    SpriteImage img = Blank(64, 64);
    img.pixels.FillSoft(P::Star({32, 32}, 4, 31, 6), Color::white(), 8);
    img.pixels.FillSoft(P::Circle({32, 32}, 12), Color::white(), 12);
    return img;
}

SpriteImage SoftStar() {
    SpriteImage img = Blank(64, 64);
    img.pixels.FillSoft(P::Star({32, 30}, 5, 30, 13), Color::white(), 5);
    return img;
}

SpriteImage Square() {
    SpriteImage img = Blank(16, 16);
    img.pixels.Fill(P::RoundRect({8, 8}, {7, 7}, 1), Color::white());
    return img;
}

SpriteImage White() {
    SpriteImage img = Blank(8, 8);
    img.pixels.Fill(P::RoundRect({4, 4}, {5, 5}, 0), Color::white());
    return img;
}

// The parts of a model seen from the front, each as the outline of its projected corners.
struct Flat {
    // The corners in order around the part, in model units; depth is the mean z of its points and
    // decides the painting order.
    std::vector<Vector2> hull;
    float depth;
    Color color;
};

// Finds the convex outline by building the lower chain from left to right and the upper chain back
// again. The cross product drops points that turn clockwise or lie on a straight line. From (0,0),
// (1,0), (2,0), (1,1) it returns (0,0), (2,0), (1,1), counter-clockwise. Fewer than three points
// come back sorted but otherwise unchanged.
std::vector<Vector2> Hull(std::vector<Vector2> pts) {
    std::sort(pts.begin(), pts.end(),
              [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (pts.size() < 3) return pts;
    auto cross = [](Vector2 o, Vector2 a, Vector2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Vector2> h(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0)
            --k;
        h[k++] = pts[i];
    }
    // Starting t at k + 1 stops the second pass from removing points of the finished lower chain.
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0)
            --k;
        h[k++] = pts[i - 1];
    }
    // The second pass ends on the starting point again, so the last entry is a duplicate and is
    // dropped.
    h.resize(k - 1);
    return h;
}

std::vector<Flat> Flatten(const Model& model, const Swatch& side) {
    std::vector<Flat> out;
    const Color primary = side.bottom, trim = Color::FromRgb(0xb0703a);
    const Color secondary{primary.r * 0.55f, primary.g * 0.55f, primary.b * 0.6f, 1};
    for (const ModelPart& part : model.parts) {
        // Only parts present at level 1 are drawn; those that need a higher level are left out.
        if (part.minLevel > 1) continue;
        const MeshData& mesh = PrimitiveMesh::Get(part.shape);
        std::vector<Vector2> pts;
        float depth = 0;
        for (const Vector3& v : mesh.positions) {
            Vector3 q = v;
            Vector3 s = part.size;
            if (part.shape == PrimitiveShape::Capsule) {
                // Scaling a capsule by its height would distort its round caps. Instead the two
                // halves are pushed apart and the whole is scaled by the diameter. For size 0.5 x
                // 2 x 0.5, stretch is 3, so each half moves 1.5 * 0.5 = 0.75 and the height gains
                // 1.5, which is height minus diameter. The 1e-3 guards against dividing by a zero
                // diameter.
                const float stretch =
                    std::max(0.0f, part.size.y - part.size.x) / std::max(part.size.x, 1e-3f);
                q.y += (q.y > 0 ? 0.5f : -0.5f) * stretch;
                s = {part.size.x, part.size.x, part.size.z};
            }
            const Vector3 w = part.position + part.rotation * Vector3::Scale(q, s);
            // Dropping z gives the view from the front; z is summed only for the depth.
            pts.push_back({w.x, w.y});
            depth += w.z;
        }
        Color c = part.color;
        if (part.slot == ColorSlot::Primary) c = primary;
        if (part.slot == ColorSlot::Secondary) c = secondary;
        if (part.slot == ColorSlot::Trim) c = trim;
        out.push_back({Hull(std::move(pts)), depth / mesh.positions.size(), c});
    }
    // Painting follows this order, so parts with a larger z come last and cover the others.
    std::sort(out.begin(), out.end(), [](const Flat& a, const Flat& b) { return a.depth < b.depth; });
    return out;
}

SpriteImage TeamBadge(const std::string& kind, const Swatch& frame, const Color& back) {
    SpriteImage img = Blank(160, 160);
    P& p = img.pixels;
    FramedBox(p, {80, 80}, {79, 79}, 30, 7,
              {back, Color{back.r * 0.8f, back.g * 0.85f, back.b * 0.9f, 1}, frame.outline});
    p.Fill(P::Ring({80, 80}, 66, 4), Color{frame.top.r, frame.top.g, frame.top.b, 0.5f});
    const Model* model = ModelLibrary::Find(kind);
    if (!model) model = &ModelLibrary::Missing();
    std::vector<Flat> flats = Flatten(*model, kBlue);
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const Flat& f : flats)
        for (Vector2 v : f.hull)
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    // Fits the longer side of the model into 104 of the 160 pixels, leaving 28 on each side. A
    // model 2 wide and 1 high gets scale 52. The 0.01 prevents a division by zero for a model with
    // no extent, and the offset moves the middle of the bounds to (80, 80).
    const float scale = 104.0f / std::max({x1 - x0, y1 - y0, 0.01f});
    const Vector2 offset{80 - (x0 + x1) * 0.5f * scale, 80 - (y0 + y1) * 0.5f * scale};
    auto place = [&](const Flat& f) {
        std::vector<Vector2> pts;
        for (Vector2 v : f.hull)
            pts.push_back(v * scale + offset);
        return P::Polygon(std::move(pts));
    };
    // All outlines are painted before any colour, so dark edges show only around the whole figure
    // and not between its parts.
    for (const Flat& f : flats)
        p.Fill(P::Grow(place(f), 4), kOutline);
    for (const Flat& f : flats)
        p.Fill(place(f), f.color);
    return img;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<SpriteImage> TeamIcon(std::string_view name) {
    // "Team_<Kind>", "Team_<Kind>_Boss", "Team_<Kind>_Up".
    std::string kind(name.substr(5));
    Swatch frame = kBlue;
    Color back = Color::FromRgb(0xdff0ff);
    auto strip = [&kind](const std::string& suffix) {
        // Ignores case, and the strict comparison of sizes leaves at least one character of the
        // kind. "Team_Tank_Boss" gives "Tank" with the red frame.
        if (kind.size() > suffix.size() && Lower(kind.substr(kind.size() - suffix.size())) == Lower(suffix)) {
            kind.erase(kind.size() - suffix.size());
            return true;
        }
        return false;
    };
    if (strip("_Boss"))
        frame = kRed, back = Color::FromRgb(0xffe1dc);
    else if (strip("_Up"))
        frame = kGold, back = Color::FromRgb(0xfff2c4);
    return TeamBadge(kind, frame, back);
}

}  // namespace

SpriteImage SpriteArt::Fallback() {
    SpriteImage img = Blank(64, 64);
    img.pixels.Fill(P::RoundRect({32, 32}, {31, 31}, 16), Color::white());
    img.border = {20, 20, 20, 20};
    return img;
}

// The order of the tests is part of the behaviour, because most of them look for a word anywhere
// in the name. Specific words must come before the general ones they contain, and a new test
// should be placed with that in mind.
std::optional<SpriteImage> SpriteArt::Make(std::string_view raw) {
    const std::string n = Lower(raw);
    auto has = [&n](const char* word) { return n.find(word) != std::string::npos; };
    if (n.empty() || n == "white" || n == "ui/white" || n == "fx/square8") return White();
    if (n == "fx/dot") return Dot(30);
    if (n == "fx/spark") return Spark();
    if (n == "fx/star") return SoftStar();
    if (n == "fx/square") return Square();
    if (n == "fx/ring") return SoftRing();
    if (n == "fx/glow") return Glow();
    if (n == "fx/shadow") return Dot(30);
    // rfind with position 0 is a prefix test. The raw name is passed on because n has lost its
    // upper case.
    if (n.rfind("team_", 0) == 0 && n.size() > 5) return TeamIcon(raw);
    // Names with "icon" are left out here so that "icon_tile" can reach TileIcon further down. The
    // lock test inside must run before the general "lock" test, which would return the plain
    // padlock.
    if (has("tile") && !has("icon")) {
        if (has("lock")) return Tile(Color::FromRgb(0x858b93), true, false);
        if (has("select")) return Tile(Color::FromRgb(0xa8f08a), false, true);
        if (has("dim")) return Tile(Color{0.45f, 0.48f, 0.52f, 0.85f}, false, false);
        return Tile(Color{0.93f, 0.96f, 0.98f, 0.92f}, false, false);
    }
    if (has("button_round")) return RoundIcon(kWhite);
    if (has("button_plus") || n == "ui/plus") return Plus();
    if (has("button") || has("pill")) {
        if (has("blue")) return Pill(kBlue);
        if (has("grey") || has("gray")) return Pill(kGrey);
        if (has("red")) return Pill(kRed);
        if (has("yellow") || has("gold") || has("orange")) return Pill(kGold);
        if (has("green")) return Pill(kGreen);
        return Pill(kWhite);
    }
    if (has("icon_play") || has("video") || has("play")) return Play();
    if (has("spinner") || has("waiting") || has("loading_circle")) return Spinner();
    // Must precede the "coin" test: "coin_pile_big" gives eight coins here, where the next line
    // would give a single one.
    if (has("pile")) return CoinPile(has("big") ? 8 : 5);
    if (has("coin")) return CoinIcon();
    if (has("star")) {
        if (has("empty") || has("grey") || has("gray") || has("off"))
            return StarIcon(Color::FromRgb(0x6c7380), kOutline);
        if (has("red")) return StarIcon(Color::FromRgb(0xe0302a), kOutline);
        return StarIcon(Color::FromRgb(0xf4b222), kOutline);
    }
    if (has("tick") || has("_ok") || has("check")) return Tick();
    if (has("cross") || has("error") || has("close") || has("_no")) return Cross();
    if (has("lock")) return Lock();
    if (has("hand") || has("finger")) return Hand();
    if (has("trade")) return TradeArrows();
    if (has("marker") || has("needle")) return Marker();
    if (has("arrow")) return Arrow();
    if (has("setting") || has("cog") || has("gear")) return Cog();
    if (has("shop") || has("store")) return Bag();
    if (has("talent")) return Bolt();
    if (has("level6") || has("level_six")) return Shield6();
    if (has("icon_tile")) return TileIcon();
    if (has("cards")) return Cards();
    if (has("speed_2x") || has("2x")) return Chevrons(2);
    if (has("speed")) return Chevrons(1);
    if (has("skull") || has("boss_icon")) return Skull();
    if (has("gift") || has("daily")) return Gift();
    if (has("pip_frame")) return Frame(kWhite, 64, 14, 5);
    if (has("pip") || n == "ui/dot" || has("circle")) return Dot(0);
    // The prefix is nine characters long, so atoi reads what follows: "ui/level_12" gives 12. Text
    // that is not a number gives 0.
    if (n.rfind("ui/level_", 0) == 0) return Number(std::atoi(n.c_str() + 9), kGold);
    if (has("card_glow") || has("glow")) return Glow();
    if (has("ring")) return RingIcon();
    if (has("bar_fill") || has("fill")) return BarFill();
    if (has("bar")) return BarBack();
    // The special cards come before the plain "card" test, and "background" before the general
    // "back" test at the end; otherwise the broader word would win.
    if (has("card_back")) return Card(kBlue, true);
    if (has("mystery")) return Mystery();
    if (has("card_bg_boss")) return Card(kRed, false);
    if (has("card_bg_up")) return Card(kGold, false);
    if (has("card")) return Card(kBlue, false);
    if (has("background")) return Background();
    if (has("game_icon") || has("logo")) return Logo();
    if (has("panel") || has("frame") || has("_bg") || has("back") || has("window") || has("popup") ||
        has("badge"))
        return Frame(kWhite);
    // An empty result tells the caller that no word matched.
    return std::nullopt;
}

}  // namespace platform
