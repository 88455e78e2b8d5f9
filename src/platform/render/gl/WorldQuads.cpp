/*
 * Gathers textured quads in world space into one vertex list per layer and draws a layer with a
 * single call. Init has to succeed, with a context current, before Draw. Add and AddGradient
 * append to a layer's list; Draw leaves the list as it is, so Clear must run before the next set
 * is gathered.
 */
#include "platform/render/gl/WorldQuads.h"

#include "platform/kernel/Mathf.h"

#include <cmath>
#include <cstddef>

namespace platform {
namespace {

// The attribute locations must match the ones Init gives the buffer.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 frag;
void main() {
    frag = texture(uAtlas, vUv) * vColor;
}
)";

// Clamps first, so a colour above 1 becomes 255 instead of wrapping round; 0.5 becomes 128.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

}  // namespace

bool WorldQuads::Init(std::string& error) {
    if (!mProgram.Build("world sprites", kVertex, kFragment, error)) return false;
    mBuffer.Create(sizeof(Vertex), {{0, 3, GL_FLOAT, offsetof(Vertex, x)},
                                    {1, 2, GL_FLOAT, offsetof(Vertex, u)},
                                    {2, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color), true}});
    return true;
}

void WorldQuads::Clear() {
    for (auto& l : mLayers)
        l.clear();
}

size_t WorldQuads::quads() const {
    size_t n = 0;
    // AddGradient writes six vertices, two triangles, for each quad.
    for (const auto& l : mLayers)
        n += l.size() / 6;
    return n;
}

void WorldQuads::Add(Layer layer, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                     const SpriteRegion& sprite, const Color& color) {
    AddGradient(layer, a, b, c, d, sprite, color, color);
}

// The corners go round the quad: `ca` colours the edge a-b at v0, `cb` the edge c-d at v1. The
// triangles share the diagonal a-c.
void WorldQuads::AddGradient(Layer layer, const Vector3& a, const Vector3& b, const Vector3& c,
                             const Vector3& d, const SpriteRegion& s, const Color& ca, const Color& cb) {
    auto vertex = [](const Vector3& p, float u, float v, const Color& col) {
        return Vertex{p.x, p.y, p.z, u, v, {Byte(col.r), Byte(col.g), Byte(col.b), Byte(col.a)}};
    };
    const Vertex va = vertex(a, s.u0, s.v0, ca), vb = vertex(b, s.u1, s.v0, ca);
    const Vertex vc = vertex(c, s.u1, s.v1, cb), vd = vertex(d, s.u0, s.v1, cb);
    auto& out = mLayers[static_cast<int>(layer)];
    out.insert(out.end(), {va, vb, vc, va, vc, vd});
}

// Returns the number of draw calls made, 0 for an empty layer.
int WorldQuads::Draw(Layer layer, const Matrix4x4& view_projection, GLuint atlas_texture) {
    const auto& vertices = mLayers[static_cast<int>(layer)];
    if (vertices.empty()) return 0;
    mProgram.Use();
    float vp[16];
    // Written column by column, the order OpenGL expects when transpose is GL_FALSE.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            vp[c * 4 + r] = view_projection.m[c][r];
    glUniformMatrix4fv(mProgram.Uniform("uViewProj"), 1, GL_FALSE, vp);
    glUniform1i(mProgram.Uniform("uAtlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_texture);
    glEnable(GL_DEPTH_TEST);
    // Quads are hidden by nearer solid things but write no depth, so they blend over one another
    // in the order they were added.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    if (layer == Layer::Additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (layer == Layer::Ground || layer == Layer::Shadow) {
        // Flat on the ground: pulled towards the camera so the ground never shows through.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
    }
    mBuffer.DrawTriangles(vertices.data(), vertices.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Depth writes must be back on, or later solid drawing and depth clears would have no effect
    // on the depth buffer.
    glDepthMask(GL_TRUE);
    return 1;
}

}  // namespace platform
