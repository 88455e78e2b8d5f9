/*
 * Packs sprites into one square texture and remembers where each one went. Find answers from
 * mRegions when it can; otherwise it asks SpriteArt for the picture, and Store places it, queues
 * its padded pixels in mPending and records its region. The constructor has to store the fallback
 * before anything else, because both Find and Store later read it with at().
 */
#include "platform/render/SpriteAtlas.h"

#include "platform/kernel/Log.h"
#include "platform/render/SpriteArt.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

// Each sprite keeps a copy of its edge pixels around it so filtering never reads a neighbour.
constexpr int kPad = 2;
// Written as two literals because a hex escape takes in every hex digit after it, and "fa" would
// be swallowed.
constexpr const char* kFallbackKey =
    "\x01"
    "fallback";

}  // namespace

SpriteAtlas::SpriteAtlas() {
    Store(kFallbackKey, SpriteArt::Fallback(), true);
}

// Fills shelves from left to right; a finished shelf is never reopened. A 64 x 64 sprite takes 68
// x 68 with padding, so 30 fit on a row (2040 pixels) and the 31st starts a new shelf at y 68.
bool SpriteAtlas::Place(int w, int h, int& x, int& y) {
    const int pw = w + 2 * kPad, ph = h + 2 * kPad;
    if (pw > kSize || ph > kSize) return false;
    if (mShelfX + pw > kSize) {
        mShelfY += mShelfHeight;
        mShelfX = 0;
        mShelfHeight = 0;
    }
    if (mShelfY + ph > kSize) return false;
    x = mShelfX + kPad;
    y = mShelfY + kPad;
    mShelfX += pw;
    mShelfHeight = std::max(mShelfHeight, ph);
    return true;
}

const SpriteRegion& SpriteAtlas::Store(const std::string& name, const SpriteImage& image, bool fallback) {
    const int w = image.pixels.width(), h = image.pixels.height();
    int x = 0, y = 0;
    if (!Place(w, h, x, y)) {
        if (!mFullReported) Log::Error("SpriteAtlas: no room left for '{}'; unknown sprites fall back", name);
        mFullReported = true;
        return mRegions.at(kFallbackKey);
    }
    const std::vector<uint8_t> rgba = image.pixels.ToRgba8();
    SpriteUpload& up = mPending.emplace_back();
    up.x = x - kPad;
    up.y = y - kPad;
    up.width = w + 2 * kPad;
    up.height = h + 2 * kPad;
    up.rgba.resize(static_cast<size_t>(up.width) * up.height * 4);
    for (int row = 0; row < up.height; ++row) {
        // Clamping repeats the edge: for h = 64, rows 0 to 2 read source row 0 and rows 65 to 67
        // read row 63.
        const int sy = std::clamp(row - kPad, 0, h - 1);
        for (int col = 0; col < up.width; ++col) {
            const int sx = std::clamp(col - kPad, 0, w - 1);
            const size_t src = (static_cast<size_t>(sy) * w + sx) * 4;
            const size_t dst = (static_cast<size_t>(row) * up.width + col) * 4;
            std::copy_n(&rgba[src], 4, &up.rgba[dst]);
        }
    }
    SpriteRegion r;
    // Half a texel in keeps sampling inside the sprite.
    r.u0 = (x + 0.5f) / kSize;
    r.v0 = (y + 0.5f) / kSize;
    r.u1 = (x + w - 0.5f) / kSize;
    r.v1 = (y + h - 0.5f) / kSize;
    r.width = w;
    r.height = h;
    r.border = image.border;
    r.fallback = fallback;
    // Map nodes don't move on later inserts, so the returned reference stays good.
    return mRegions.emplace(name, r).first->second;
}

const SpriteRegion& SpriteAtlas::Find(std::string_view name) {
    if (const auto it = mRegions.find(name); it != mRegions.end()) return it->second;
    std::optional<SpriteImage> art = SpriteArt::Make(name);
    if (!art) {
        // Remembered under its own name so the search runs once.
        SpriteRegion r = mRegions.at(kFallbackKey);
        return mRegions.emplace(std::string(name), r).first->second;
    }
    return Store(std::string(name), *art, false);
}

std::vector<SpriteUpload> SpriteAtlas::TakeUploads() {
    return std::exchange(mPending, {});
}

}  // namespace platform
