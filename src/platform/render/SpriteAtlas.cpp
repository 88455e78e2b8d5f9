#include "platform/render/SpriteAtlas.h"

#include "platform/kernel/Log.h"
#include "platform/render/SpriteArt.h"

#include <algorithm>

namespace platform {
namespace {

// Each sprite keeps a copy of its edge pixels around it so filtering never reads a neighbour.
constexpr int kPad = 2;
constexpr const char* kFallbackKey =
    "\x01"
    "fallback";

}  // namespace

SpriteAtlas::SpriteAtlas() {
    // Reserved whole, so growing never copies; only the rows written become resident.
    mPixels.reserve(static_cast<size_t>(kSize) * kSize * 4);
    Store(kFallbackKey, SpriteArt::Fallback(), true);
}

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
    const size_t needed = static_cast<size_t>(y + h + kPad) * kSize * 4;
    if (mPixels.size() < needed) mPixels.resize(needed, 0);
    for (int row = -kPad; row < h + kPad; ++row) {
        const int sy = std::clamp(row, 0, h - 1);
        for (int col = -kPad; col < w + kPad; ++col) {
            const int sx = std::clamp(col, 0, w - 1);
            const size_t src = (static_cast<size_t>(sy) * w + sx) * 4;
            const size_t dst = (static_cast<size_t>(y + row) * kSize + (x + col)) * 4;
            std::copy_n(&rgba[src], 4, &mPixels[dst]);
        }
    }
    const int first = y - kPad, last = y + h + kPad;
    if (mDirtyFirst == mDirtyLast) {
        mDirtyFirst = first;
        mDirtyLast = last;
    } else {
        mDirtyFirst = std::min(mDirtyFirst, first);
        mDirtyLast = std::max(mDirtyLast, last);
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

bool SpriteAtlas::TakeDirtyRows(int& first_row, int& last_row) {
    if (mDirtyFirst == mDirtyLast) return false;
    first_row = mDirtyFirst;
    last_row = mDirtyLast;
    mDirtyFirst = mDirtyLast = 0;
    return true;
}

}  // namespace platform
