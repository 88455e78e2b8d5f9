#pragma once

#include "platform/kernel/Color.h"
#include "platform/kernel/Matrix4x4.h"
#include "platform/kernel/Vector2.h"
#include "platform/kernel/Vector3.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlStreamBuffer.h"

#include <cstdint>
#include <vector>

namespace platform {

/// Textured, blended quads in the world (ground sprites, shadow blobs, particles, trail ribbons), built on
/// the CPU each frame into one buffer and drawn in a few calls by blend mode. Depth-tested against the
/// solids, never writing depth. Private to the renderer.
class WorldQuads {
public:
    /// Drawn in this order: ground sprites, shadow blobs over them, then blended and additive effects.
    enum class Layer { Ground, Shadow, Alpha, Additive, Count };

    WorldQuads() = default;
    WorldQuads(const WorldQuads&) = delete;
    WorldQuads& operator=(const WorldQuads&) = delete;

    bool Init(std::string& error);
    void Clear();
    /// A quad from its four corners in order (any winding), the sprite stretched over it.
    void Add(Layer layer, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
             const SpriteRegion& sprite, const Color& color);
    /// A quad whose colour fades from `ca` along edge a-b to `cb` along edge c-d (trail segments).
    void AddGradient(Layer layer, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                     const SpriteRegion& sprite, const Color& ca, const Color& cb);
    size_t quads() const;
    /// Draws one layer (the atlas texture bound by the caller); returns the draw calls made.
    int Draw(Layer layer, const Matrix4x4& view_projection, GLuint atlas_texture);

private:
    struct Vertex {
        float x, y, z, u, v;
        uint8_t color[4];
    };

    GlProgram mProgram;
    GlStreamBuffer mBuffer;
    std::vector<Vertex> mLayers[static_cast<int>(Layer::Count)];
};

}  // namespace platform
