#pragma once

#include "platform/render/SpritePainter.h"

#include <array>
#include <optional>
#include <string_view>

namespace platform {

/// A sprite made at start-up: its pixels and, for frames that stretch, the 9-slice border in pixels
/// (left, bottom, right, top).
struct SpriteImage {
    SpritePainter pixels{1, 1};
    std::array<float, 4> border{};
};

/// The game's procedural art: panel frames with a thick dark outline and a lighter top edge, chunky pill
/// buttons in green, blue and grey, coins, stars, ticks and crosses, locks, hands, arrows, video play icons,
/// waiting circles, bar fills, grid tiles, team badges with the kind's silhouette, particle dots. Names are
/// matched exactly first ("ui/coin"), then by what they contain ("..._panel", "...star_red", "Team_Dog_Up").
class SpriteArt {
public:
    /// The sprite for `name`; nullopt when no recipe matches (the caller draws its fallback).
    static std::optional<SpriteImage> Make(std::string_view name);
    /// The fallback every unknown name is drawn with: a white rounded rectangle (tinted by the colour).
    static SpriteImage Fallback();
};

}  // namespace platform
