#pragma once

// Private to the OpenGL backend: never included by game code.
#include "platform/render/gl/GlVertexLayout.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <initializer_list>

namespace platform {

/// A vertex array over one buffer that is filled anew for every draw (the vertices a frame builds on the
/// CPU), freed with the object.
class GlStreamBuffer {
public:
    GlStreamBuffer() = default;
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;
    ~GlStreamBuffer();

    /// Creates the array and its buffer, whose vertices are `stride` bytes and read as `attributes`.
    void Create(GLsizei stride, std::initializer_list<GlVertexLayout::Attribute> attributes);
    /// Uploads `count` vertices from `vertices` (`stride` bytes each) and draws them as triangles, with the
    /// program and the state the caller has set.
    void DrawTriangles(const void* vertices, size_t count);

private:
    GLuint mVao = 0, mVbo = 0;
    GLsizei mStride = 0;
};

}  // namespace platform
