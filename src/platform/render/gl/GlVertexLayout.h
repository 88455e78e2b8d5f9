#pragma once

// Private to the OpenGL backend: never included by game code.
#include <epoxy/gl.h>

#include <cstddef>
#include <initializer_list>

namespace platform {

/// How the attributes of a shader read the buffer bound to GL_ARRAY_BUFFER.
class GlVertexLayout {
public:
    /// One attribute: `components` values of `type` at byte `offset` of each element, integers normalized
    /// to 0..1 when `normalized`; it advances per vertex (`divisor` 0) or per instance (`divisor` 1).
    struct Attribute {
        GLuint location;
        GLint components;
        GLenum type;
        size_t offset;
        bool normalized = false;
        GLuint divisor = 0;
    };

    /// Enables each attribute of the bound vertex array and points it at the bound buffer, whose elements
    /// are `stride` bytes apart.
    static void Apply(GLsizei stride, std::initializer_list<Attribute> attributes);
};

}  // namespace platform
