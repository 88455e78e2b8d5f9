/*
 * Records a list of attribute descriptions in the bound vertex array, so both that array and the
 * source buffer must be bound beforehand.
 */
#include "platform/render/gl/GlVertexLayout.h"

namespace platform {

void GlVertexLayout::Apply(GLsizei stride, std::initializer_list<Attribute> attributes) {
    for (const Attribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.components, a.type, a.normalized ? GL_TRUE : GL_FALSE, stride,
                              reinterpret_cast<void*>(a.offset));
        // A new vertex array already has divisor 0.
        if (a.divisor) glVertexAttribDivisor(a.location, a.divisor);
    }
}

}  // namespace platform
