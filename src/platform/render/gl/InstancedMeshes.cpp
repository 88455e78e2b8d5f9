/*
 * Draws many lit solids with few GL calls by batching them per primitive shape. Init builds the
 * program and, for each shape, a vertex array that joins a fixed mesh with a refillable instance
 * buffer. Per frame the caller runs Clear, then Add for each solid, then Draw; Draw leaves the
 * batches filled, so without Clear the old solids are drawn again. The shape's enum value indexes
 * both the meshes and the batches.
 */
#include "platform/render/gl/InstancedMeshes.h"

#include "platform/render/gl/GlVertexLayout.h"

#include <cmath>
#include <cstddef>

namespace platform {
namespace {

// The attribute locations must match those set in Init; a mat4 takes four in a row, here 2 to 5.
// With a stretch of 1, a vertex at y 0.5 moves to 1.0 and one at -0.5 to -1.0, while y 0 stays
// put.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec3 iN0;
layout(location = 7) in vec3 iN1;
layout(location = 8) in vec3 iN2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iParams;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out float vGlow;
void main() {
    vec3 p = aPos;
    // Capsules keep round caps: the two halves move apart along the axis before scaling.
    p.y += sign(p.y) * iParams.y * 0.5;
    vec4 w = iModel * vec4(p, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(iN0, iN1, iN2) * aNormal;
    vColor = iColor;
    vGlow = iParams.x;
    gl_Position = uViewProj * w;
}
)";

}  // namespace

InstancedMeshes::~InstancedMeshes() {
    for (Mesh& m : mMeshes) {
        if (m.vertices) glDeleteBuffers(1, &m.vertices);
        if (m.indices) glDeleteBuffers(1, &m.indices);
        if (m.instances) glDeleteBuffers(1, &m.instances);
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
    }
}

// The program is built first, so a shader error returns before any buffer exists and the
// destructor then finds only zero handles.
bool InstancedMeshes::Init(std::string& error) {
    if (!mProgram.Build("models", kVertex, LitShading::FragmentShader(), error)) return false;
    for (size_t i = 0; i < mMeshes.size(); ++i) {
        const MeshData& data = PrimitiveMesh::Get(static_cast<PrimitiveShape>(i));
        Mesh& m = mMeshes[i];
        std::vector<float> interleaved;
        interleaved.reserve(data.positions.size() * 6);
        for (size_t v = 0; v < data.positions.size(); ++v) {
            const Vector3& p = data.positions[v];
            const Vector3& n = data.normals[v];
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vertices);
        glGenBuffers(1, &m.indices);
        glGenBuffers(1, &m.instances);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                     interleaved.data(), GL_STATIC_DRAW);
        GlVertexLayout::Apply(6 * sizeof(float), {{0, 3, GL_FLOAT, 0}, {1, 3, GL_FLOAT, 3 * sizeof(float)}});
        // The element buffer binding belongs to the vertex array, so it has to be made while m.vao
        // is bound; Draw then needs to bind just the array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());

        // Attributes set from here on read the instance buffer, while the two set above keep
        // pointing at the mesh vertices. It has no storage until the first Draw.
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
        // Per instance: the model matrix's four columns, the normal matrix's three, the colour, the params.
        const GLsizei stride = sizeof(Instance);
        // Each column is its own vec4 attribute: column 2 goes to location 4 at byte 32 of the
        // instance.
        for (GLuint c = 0; c < 4; ++c)
            GlVertexLayout::Apply(
                stride, {{2 + c, 4, GL_FLOAT, offsetof(Instance, model) + c * 4 * sizeof(float), false, 1}});
        for (GLuint c = 0; c < 3; ++c)
            GlVertexLayout::Apply(
                stride, {{6 + c, 3, GL_FLOAT, offsetof(Instance, normal) + c * 3 * sizeof(float), false, 1}});
        GlVertexLayout::Apply(stride, {{9, 4, GL_FLOAT, offsetof(Instance, color), false, 1},
                                       {10, 4, GL_FLOAT, offsetof(Instance, params), false, 1}});
        glBindVertexArray(0);
    }
    return true;
}

void InstancedMeshes::Clear() {
    // Clearing keeps the vectors' memory, so later frames of similar size add without
    // reallocating.
    for (auto& b : mBatches)
        b.clear();
}

size_t InstancedMeshes::count() const {
    size_t n = 0;
    for (const auto& b : mBatches)
        n += b.size();
    return n;
}

void InstancedMeshes::Add(PrimitiveShape shape, const Matrix4x4& model, const Color& color, float glow,
                          float stretch) {
    // Starts uninitialised, so each of its 33 floats has to be written below before it is
    // uploaded.
    Instance inst;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            inst.model[c * 4 + r] = model.m[c][r];
    // Inverse transpose of the upper 3x3: normals stay perpendicular under non-uniform scale.
    const auto& m = model.m;
    // Named row by row (a b c / d e f / g h i), although the matrix is indexed column first.
    const float a = m[0][0], b = m[1][0], c = m[2][0];
    const float d = m[0][1], e = m[1][1], f = m[2][1];
    const float g = m[0][2], h = m[1][2], i = m[2][2];
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    // A collapsed solid, such as one scaled to 0 on an axis, has no inverse; it gets a zero normal
    // matrix instead of infinities. For a scale of (2, 1, 1) the determinant is 2 and the normal
    // matrix becomes diagonal (0.5, 1, 1).
    const float k = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    // Columns of inverse(M)^T, i.e. the cofactor matrix divided by the determinant.
    const float cof[9] = {A,
                          B,
                          C,
                          -(b * i - c * h),
                          a * i - c * g,
                          -(a * h - b * g),
                          b * f - c * e,
                          -(a * f - c * d),
                          a * e - b * d};
    // cof[row*3+col] is the cofactor of (row, col); the inverse transpose has it at (row, col).
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            inst.normal[col * 3 + row] = cof[row * 3 + col] * k;
    inst.color[0] = color.r;
    inst.color[1] = color.g;
    inst.color[2] = color.b;
    // The solids are opaque: the alpha of `color` is ignored.
    inst.color[3] = 1.0f;
    inst.params[0] = glow;
    inst.params[1] = stretch;
    inst.params[2] = inst.params[3] = 0.0f;
    mBatches[static_cast<size_t>(shape)].push_back(inst);
}

int InstancedMeshes::Draw(const Lighting& lighting, int& triangles) {
    LitShading::Apply(mProgram, lighting);
    int calls = 0;
    for (size_t s = 0; s < mMeshes.size(); ++s) {
        const std::vector<Instance>& batch = mBatches[s];
        if (batch.empty()) continue;
        Mesh& m = mMeshes[s];
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
        const size_t bytes = batch.size() * sizeof(Instance);
        // Room for twice the need is reserved: 10 instances of 132 bytes take 1320 and reserve
        // 2640, so up to 20 fit before the store grows again. The attribute pointers stay valid
        // because the buffer name doesn't change.
        if (bytes > m.capacity) {
            m.capacity = bytes * 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.capacity), nullptr, GL_STREAM_DRAW);
        } else {
            // Orphaning lets the driver hand out fresh storage instead of waiting for the last frame.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.capacity), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch.data());
        glBindVertexArray(m.vao);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(batch.size()));
        // Adds to the caller's running total: a 36-index mesh drawn 10 times counts 120 triangles.
        triangles += m.indexCount / 3 * static_cast<int>(batch.size());
        ++calls;
    }
    glBindVertexArray(0);
    // Face culling is off on return, even when no batch was drawn.
    glDisable(GL_CULL_FACE);
    return calls;
}

}  // namespace platform
