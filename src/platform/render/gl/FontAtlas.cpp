/*
 * Turns font outlines into signed-distance glyphs on first request and packs them into one
 * CPU-side pixel sheet. Load must succeed before Get makes anything; until then Get hands out an
 * empty glyph and the metrics keep their defaults. Get caches per face, asks Place for room,
 * copies the pixels in and widens a dirty row range, which TakeDirtyRows hands over and resets so
 * the caller can upload just those rows. Measures are stored in ems, so one glyph serves all text
 * sizes.
 */
#include "platform/render/gl/FontAtlas.h"

#include "platform/kernel/Log.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace platform {

struct FontAtlas::Face {
    // Must stay alive and unchanged while `info` is in use: stb_truetype keeps a pointer into
    // these bytes instead of copying them.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float emScale = 1.0f;  // font units to base pixels
    float ascent = 0.8f, descent = -0.2f, lineGap = 0.0f;
    std::unordered_map<uint32_t, Glyph> glyphs;
};

FontAtlas::FontAtlas() : mPixels(static_cast<size_t>(kSize) * kSize, 0) {
    mFaces[0] = std::make_unique<Face>();
    mFaces[1] = std::make_unique<Face>();
}

FontAtlas::~FontAtlas() = default;

FontAtlas::Face& FontAtlas::F(FontFace face) const {
    return *mFaces[face == FontFace::Bold ? 1 : 0];
}

bool FontAtlas::Load(std::string& error, const std::string& folder) {
    const char* files[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
    for (int i = 0; i < 2; ++i) {
        Face& f = *mFaces[i];
        const std::string path = folder + "/" + files[i];
        std::ifstream in(path, std::ios::binary);
        f.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) f.data.clear();
        // The empty test comes first because the stb calls read the header bytes straight from the
        // buffer.
        if (f.data.empty() ||
            !stbtt_InitFont(&f.info, f.data.data(), stbtt_GetFontOffsetForIndex(f.data.data(), 0))) {
            error = "cannot read the font " + path + " (install fonts-dejavu-core)";
            return false;
        }
        f.emScale = stbtt_ScaleForMappingEmToPixels(&f.info, kBasePixels);
        int asc = 0, desc = 0, gap = 0;
        stbtt_GetFontVMetrics(&f.info, &asc, &desc, &gap);
        // Font units to ems: with 2048 units per em this is 1/2048, so an ascent of 1536 becomes
        // 0.75.
        const float to_em = f.emScale / kBasePixels;
        f.ascent = asc * to_em;
        f.descent = desc * to_em;
        f.lineGap = gap * to_em;
    }
    mLoaded = true;
    return true;
}

// Packs left to right on shelves with a one-pixel gap, so neighbours don't bleed under filtering.
// At mShelfX 1000 a 30-wide glyph would end past 1024, so a new shelf opens below the tallest
// glyph of the current one.
bool FontAtlas::Place(int w, int h, int& x, int& y) {
    if (mShelfX + w + 1 > kSize) {
        mShelfY += mShelfHeight + 1;
        mShelfX = 1;
        mShelfHeight = 0;
    }
    if (mShelfY + h + 1 > kSize || w + 2 > kSize) return false;
    x = mShelfX;
    y = mShelfY;
    mShelfX += w + 1;
    mShelfHeight = std::max(mShelfHeight, h);
    return true;
}

const Glyph& FontAtlas::Get(FontFace face, uint32_t codepoint) {
    Face& f = F(face);
    if (const auto it = f.glyphs.find(codepoint); it != f.glyphs.end()) return it->second;
    // Not cached, so the character is looked up afresh once Load has succeeded.
    if (!mLoaded) return mEmpty;
    const int index = stbtt_FindGlyphIndex(&f.info, static_cast<int>(codepoint));
    // Index 0 means the face lacks the character. Excluding '?' itself ends the recursion after
    // one step.
    if (index == 0 && codepoint != '?' && codepoint > ' ') {
        const Glyph& fallback = Get(face, '?');
        return f.glyphs.emplace(codepoint, fallback).first->second;
    }
    Glyph g;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&f.info, index, &advance, &bearing);
    g.advance = advance * f.emScale / kBasePixels;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The outline is stored as 128 and each pixel of distance as 128 / 6, about 21.3, so values
    // reach 0 six pixels outside, just at the padding's edge.
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&f.info, f.emScale, index, kPadding, 128, 128.0f / kPadding, &w, &h, &xoff, &yoff);
    if (sdf && w > 0 && h > 0) {
        int x = 0, y = 0;
        if (Place(w, h, x, y)) {
            for (int row = 0; row < h; ++row)
                std::copy_n(sdf + static_cast<size_t>(row) * w, w,
                            &mPixels[static_cast<size_t>(y + row) * kSize + x]);
            if (mDirtyFirst == mDirtyLast) {
                mDirtyFirst = y;
                mDirtyLast = y + h;
            } else {
                mDirtyFirst = std::min(mDirtyFirst, y);
                mDirtyLast = std::max(mDirtyLast, y + h);
            }
            // Rows run down from the glyph's top, which sits yoff pixels below the baseline (y down).
            g.u0 = static_cast<float>(x) / kSize;
            g.u1 = static_cast<float>(x + w) / kSize;
            g.v0 = static_cast<float>(y) / kSize;
            g.v1 = static_cast<float>(y + h) / kSize;
            g.x0 = xoff / kBasePixels;
            g.x1 = (xoff + w) / kBasePixels;
            g.y1 = -yoff / kBasePixels;
            // With yoff -33 and h 44, y1 is 0.75 and y0 is -0.25: the quad reaches a quarter em
            // below the baseline.
            g.y0 = -(yoff + h) / kBasePixels;
            g.drawn = true;
        } else if (!mFullReported) {
            mFullReported = true;
            Log::Error("FontAtlas: the glyph atlas is full; further characters are left out");
        }
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    // Blank glyphs and those that found no room are cached too, undrawn but with their advance, so
    // the text keeps its spacing.
    return f.glyphs.emplace(codepoint, g).first->second;
}

float FontAtlas::Kerning(FontFace face, uint32_t left, uint32_t right) const {
    Face& f = F(face);
    if (!mLoaded) return 0.0f;
    return stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(left), static_cast<int>(right)) *
           f.emScale / kBasePixels;
}

float FontAtlas::ascent(FontFace face) const {
    return F(face).ascent;
}

float FontAtlas::descent(FontFace face) const {
    return F(face).descent;
}

float FontAtlas::lineGap(FontFace face) const {
    return F(face).lineGap;
}

bool FontAtlas::TakeDirtyRows(int& first_row, int& last_row) {
    // An empty range, first equal to last, stands for no change.
    if (mDirtyFirst == mDirtyLast) return false;
    first_row = mDirtyFirst;
    last_row = mDirtyLast;
    mDirtyFirst = mDirtyLast = 0;
    return true;
}

}  // namespace platform
