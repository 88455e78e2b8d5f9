#pragma once

#include "platform/render/gl/FontAtlas.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

/// A glyph placed by a layout: its quad in the box's coordinates (origin bottom-left, y up).
struct PlacedGlyph {
    const Glyph* glyph = nullptr;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

/// Lays text out in a box the way the interface shows it: lines broken at '\n' and, when a line is wider
/// than the box, between words (a single word wider than the box overflows rather than being cut), each
/// line aligned horizontally and the block vertically by the anchor. Text may overflow the box's height; a
/// box of no width does not wrap.
class TextLayout {
public:
    /// Places `text` (UTF-8) at `size` (box units per em) in a `width` x `height` box.
    static void Layout(FontAtlas& atlas, FontFace face, std::string_view text, float size, float width,
                       float height, TextAnchor anchor, std::vector<PlacedGlyph>& out);
    /// The width of one line of text without wrapping, in box units.
    static float LineWidth(FontAtlas& atlas, FontFace face, std::string_view text, float size);
    /// Code points of UTF-8 text; broken sequences become U+FFFD.
    static void Decode(std::string_view text, std::vector<uint32_t>& out);
};

}  // namespace platform
