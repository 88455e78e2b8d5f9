#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

/// The two faces the interface is written in.
enum class FontFace { Regular, Bold };

/// One glyph of the atlas. Quad corners are relative to the pen on the baseline, in ems (y up).
struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float advance = 0;
    /// Has a visible shape (spaces have none).
    bool drawn = false;
};

/// DejaVu Sans and DejaVu Sans Bold as signed-distance glyphs in one single-channel texture: glyphs are made
/// the first time they are needed, so any character the fonts have can be shown, at any size, with an
/// outline drawn by the shader. Distances: 0.5 on the outline of the shape, `kDistancePerPixel` per pixel of
/// the glyph's base size (`kBasePixels` per em).
class FontAtlas {
public:
    static constexpr int kSize = 1024;
    static constexpr float kBasePixels = 44.0f;
    static constexpr int kPadding = 6;
    static constexpr float kDistancePerPixel = (128.0f / kPadding) / 255.0f;

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// Loads both faces (from the system's fonts-dejavu-core unless `folder` names another folder); false
    /// with `error` when a file is missing or unreadable.
    bool Load(std::string& error, const std::string& folder = "/usr/share/fonts/truetype/dejavu");
    bool loaded() const { return mLoaded; }

    /// The glyph of `codepoint` ('?' when the face has none; an empty glyph when the atlas is full).
    const Glyph& Get(FontFace face, uint32_t codepoint);
    /// Extra advance between two characters, in ems.
    float Kerning(FontFace face, uint32_t left, uint32_t right) const;
    /// Above the baseline, below it (negative) and between lines, in ems.
    float ascent(FontFace face) const;
    float descent(FontFace face) const;
    float lineGap(FontFace face) const;

    /// R8 pixels, kSize x kSize, first row at v = 0.
    const std::vector<uint8_t>& pixels() const { return mPixels; }
    /// The rows changed since the last call ([first, last)); false when none.
    bool TakeDirtyRows(int& first_row, int& last_row);

private:
    struct Face;
    Face& F(FontFace face) const;
    bool Place(int w, int h, int& x, int& y);

    std::array<std::unique_ptr<Face>, 2> mFaces;
    std::vector<uint8_t> mPixels;
    bool mLoaded = false;
    int mShelfX = 1, mShelfY = 1, mShelfHeight = 0;
    int mDirtyFirst = 0, mDirtyLast = 0;
    bool mFullReported = false;
    Glyph mEmpty;
};

}  // namespace platform
