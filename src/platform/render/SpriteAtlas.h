#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Where a sprite sits in the atlas: texture coordinates (v grows upwards, row 0 at the bottom), its size
/// in pixels and its 9-slice border in pixels (left, bottom, right, top; zeros for sprites that stretch).
struct SpriteRegion {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int width = 0, height = 0;
    std::array<float, 4> border{};
    /// The name had no art: this is the rounded-rectangle stand-in.
    bool fallback = false;

    bool sliced() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
};

/// A sprite's padded pixels waiting to go into the texture: RGBA bytes, `width` x `height`, row 0 at the
/// bottom, placed with its lower-left corner at (`x`, `y`).
struct SpriteUpload {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

/// One RGBA texture holding every sprite, made procedurally the first time a name is asked for. A name with
/// no art gets the shared rounded-rectangle stand-in (never a failure). The texture is the only copy of
/// the pixels: a new sprite's pixels wait here until the renderer takes them and uploads that rectangle.
class SpriteAtlas {
public:
    static constexpr int kSize = 2048;

    SpriteAtlas();

    /// The region of `name`, making it now if needed. Valid until the atlas is destroyed.
    const SpriteRegion& Find(std::string_view name);
    /// The region of the plain white block (colour-only images).
    const SpriteRegion& White() { return Find("ui/white"); }
    /// How many sprites it holds.
    size_t size() const { return mRegions.size(); }

    /// The sprites made since the last call, each once, in the order they were made; the atlas keeps no
    /// copy.
    std::vector<SpriteUpload> TakeUploads();

private:
    bool Place(int w, int h, int& x, int& y);
    const SpriteRegion& Store(const std::string& name, const struct SpriteImage& image, bool fallback);

    std::vector<SpriteUpload> mPending;
    std::map<std::string, SpriteRegion, std::less<>> mRegions;
    int mShelfX = 0, mShelfY = 0, mShelfHeight = 0;
    bool mFullReported = false;
};

}  // namespace platform
