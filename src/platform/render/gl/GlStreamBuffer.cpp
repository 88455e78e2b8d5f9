/*
 * Streams CPU-built vertices to GL: Create records the layout once, then DrawTriangles refills the
 * buffer and draws.
 */
#include "platform/render/gl/GlStreamBuffer.h"

namespace platform {

GlStreamBuffer::~GlStreamBuffer() {
    if (mVbo) glDeleteBuffers(1, &mVbo);
    if (mVao) glDeleteVertexArrays(1, &mVao);
}

void GlStreamBuffer::Create(GLsizei stride, std::initializer_list<GlVertexLayout::Attribute> attributes) {
    mStride = stride;
    glGenVertexArrays(1, &mVao);
    glGenBuffers(1, &mVbo);
    // Bound before Apply, since the attribute pointers are recorded in the bound vertex array
    // together with the current buffer.
    glBindVertexArray(mVao);
    glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    GlVertexLayout::Apply(stride, attributes);
    glBindVertexArray(0);
}

void GlStreamBuffer::DrawTriangles(const void* vertices, size_t count) {
    glBindVertexArray(mVao);
    glBindBuffer(GL_ARRAY_BUFFER, mVbo);
    // Replacing the whole store spares waiting for earlier draws that still read the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * static_cast<size_t>(mStride)), vertices,
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(count));
    glBindVertexArray(0);
}

}  // namespace platform
