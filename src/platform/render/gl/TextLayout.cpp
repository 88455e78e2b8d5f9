/*
 * Turns UTF-8 text into positioned glyph quads. Layout decodes the text, splits it at newlines,
 * has Wrap break each paragraph at spaces, and then places the lines by the anchor. Widths are
 * measured in ems and multiplied by the size only at the end, so wrapping compares against the box
 * width divided by the size.
 */
#include "platform/render/gl/TextLayout.h"

#include <algorithm>

namespace platform {
namespace {

// Kerning counts only between characters inside the range, so a line's width does not depend on
// what follows the break.
float Advance(FontAtlas& atlas, FontFace face, const std::vector<uint32_t>& cps, size_t begin, size_t end) {
    float w = 0.0f;
    for (size_t i = begin; i < end; ++i) {
        w += atlas.Get(face, cps[i]).advance;
        if (i + 1 < end) w += atlas.Kerning(face, cps[i], cps[i + 1]);
    }
    return w;
}

struct Line {
    size_t begin, end;
};

// Breaks [begin, end) into lines no wider than `max_width` ems where spaces allow.
void Wrap(FontAtlas& atlas, FontFace face, const std::vector<uint32_t>& cps, size_t begin, size_t end,
          float max_width, std::vector<Line>& lines) {
    // An empty range still yields one line, which is how a blank line keeps its height.
    size_t start = begin;
    while (true) {
        if (Advance(atlas, face, cps, start, end) <= max_width) {
            lines.push_back({start, end});
            return;
        }
        // The last space that keeps the line inside the box; failing that, the first space at all.
        size_t cut = end;
        // Starting one past `start` means every cut takes at least one character, so the loop
        // always advances.
        for (size_t i = start + 1; i < end; ++i) {
            if (cps[i] != ' ') continue;
            if (Advance(atlas, face, cps, start, i) <= max_width)
                cut = i;
            else {
                // Not even the first word fits, so the line ends at this space and that word
                // overflows.
                if (cut == end) cut = i;
                break;
            }
        }
        if (cut == end) {
            lines.push_back({start, end});
            return;
        }
        lines.push_back({start, cut});
        start = cut;
        // The spaces at a break belong to neither line; if nothing else is left, no empty line is
        // added.
        while (start < end && cps[start] == ' ')
            ++start;
        if (start == end) return;
    }
}

}  // namespace

void TextLayout::Decode(std::string_view text, std::vector<uint32_t>& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Number of continuation bytes told by the lead byte: 0xC3 gives 1, 0xE2 gives 2, 0xF0
        // gives 3, and -1 marks a byte that cannot start a character. A sequence that runs past
        // the end is rejected below.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + static_cast<size_t>(extra == 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte. For 0xC3 0xA9 that is 3, and (3 << 6) | 0x29
        // gives U+00E9.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(text[i + k]);
            ok = ok && (cc >> 6) == 2;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            // Only one byte is skipped, so a valid character right after a broken lead byte is
            // still found.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

float TextLayout::LineWidth(FontAtlas& atlas, FontFace face, std::string_view text, float size) {
    std::vector<uint32_t> cps;
    Decode(text, cps);
    return Advance(atlas, face, cps, 0, cps.size()) * size;
}

void TextLayout::Layout(FontAtlas& atlas, FontFace face, std::string_view text, float size, float width,
                        float height, TextAnchor anchor, std::vector<PlacedGlyph>& out) {
    out.clear();
    if (size <= 0.0f) return;
    std::vector<uint32_t> cps;
    Decode(text, cps);
    std::vector<Line> lines;
    // A box without width (sized by nobody) does not wrap.
    const float max_width = width > 0.0f ? width / size + 1e-4f : 1e9f;
    size_t begin = 0;
    // Runs one step past the end to take in the last paragraph. Even empty text gives one line, so
    // the line count less one below cannot wrap around.
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i == cps.size() || cps[i] == '\n') {
            Wrap(atlas, face, cps, begin, i, max_width, lines);
            begin = i + 1;
        }
    }
    const float ascent = atlas.ascent(face), descent = atlas.descent(face);
    const float line_height = (ascent - descent + atlas.lineGap(face)) * size;
    const float block = (ascent - descent) * size + line_height * static_cast<float>(lines.size() - 1);
    const int column = static_cast<int>(anchor) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(anchor) / 3;     // 0 upper, 1 middle, 2 lower
    const float top = row == 0 ? height : row == 1 ? (height + block) * 0.5f : block;
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        const float line_width = Advance(atlas, face, cps, line.begin, line.end) * size;
        float x = column == 0 ? 0.0f : column == 1 ? (width - line_width) * 0.5f : width - line_width;
        const float baseline = top - ascent * size - line_height * static_cast<float>(l);
        for (size_t i = line.begin; i < line.end; ++i) {
            // The output keeps a pointer to this glyph, so it must stay in place in the atlas
            // until the quads are used.
            const Glyph& g = atlas.Get(face, cps[i]);
            if (g.drawn)
                out.push_back(
                    {&g, x + g.x0 * size, baseline + g.y0 * size, x + g.x1 * size, baseline + g.y1 * size});
            x += g.advance * size;
            if (i + 1 < line.end) x += atlas.Kerning(face, cps[i], cps[i + 1]) * size;
        }
    }
}

}  // namespace platform
