/*
 * Collects the posed figures of a frame and draws them with instancing, one batch for each pair of
 * model and visible parts. Add files a figure's colours and joint rows under its batch, building
 * the mesh on first need; Draw joins the batches into one instance buffer and one joint array and
 * issues the calls. Meshes stay cached across frames while Clear empties the figures, so the order
 * is Init once, then Clear, Add and Draw for each frame. The vertex shader, the Vertex and
 * Instance layouts and the number of rows per figure depend on each other and have to change
 * together.
 */
#include "platform/render/gl/ModelBatches.h"

#include "platform/render/ModelLibrary.h"
#include "platform/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace platform {
namespace {

// A joint takes three texels, one per matrix row; the fourth row of an affine matrix is always 0,
// 0, 0, 1 and is left out.
constexpr int kRowsPerInstance = static_cast<int>(kPoseRoleCount) * 3;

// Finds a vertex's joint by figure and joint number: figure 2, joint 5 starts at texel 2 * 42 + 5
// * 3 = 99. The dot products with three rows replace a matrix multiplication. The normal uses the
// same rows without translation, which suits rotation and uniform scale; the fragment stage
// normalizes it. Grey, dim and flash are applied in that order, so a flash still shows on a greyed
// or dimmed figure.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;   // rgb, a: 0 own colour, 1 primary, 2 secondary, 3 trim
layout(location = 3) in vec2 aPart;    // x: joint, y: glow
layout(location = 4) in vec4 iPrimary;
layout(location = 5) in vec4 iSecondary;
layout(location = 6) in vec4 iTrim;
layout(location = 7) in vec4 iTint;
layout(location = 8) in vec4 iLook;    // grey, dim, flash, glow scale
uniform mat4 uViewProj;
uniform samplerBuffer uJoints;
uniform int uFirst;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out float vGlow;
void main() {
    int row = (uFirst + gl_InstanceID) * )"
                      "42"
                      R"( + int(aPart.x) * 3;
    vec4 r0 = texelFetch(uJoints, row);
    vec4 r1 = texelFetch(uJoints, row + 1);
    vec4 r2 = texelFetch(uJoints, row + 2);
    vec4 p = vec4(aPos, 1.0);
    vWorld = vec3(dot(r0, p), dot(r1, p), dot(r2, p));
    vNormal = vec3(dot(r0.xyz, aNormal), dot(r1.xyz, aNormal), dot(r2.xyz, aNormal));
    vec3 c = aColor.a < 0.5 ? aColor.rgb : aColor.a < 1.5 ? iPrimary.rgb : aColor.a < 2.5 ? iSecondary.rgb : iTrim.rgb;
    c *= iTint.rgb;
    // The game's looks: a corpse's grey, the grid's dimming, a hit's white flash.
    float l = dot(c, vec3(0.3, 0.59, 0.11));
    c = mix(c, vec3(l * 0.7 + 0.18), iLook.x);
    float dl = dot(c, vec3(0.3, 0.59, 0.11));
    c = mix(c, vec3(dl * 0.45 + 0.08, dl * 0.47 + 0.09, dl * 0.52 + 0.12), 0.8 * iLook.y);
    c = mix(c, vec3(1.0), 0.85 * iLook.z);
    vColor = vec4(c, 1.0);
    vGlow = aPart.y * iLook.w;
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

// Matches attributes 0 to 3 of the vertex shader. The fourth colour value picks the colour source,
// and part holds the joint number and the glow, both as floats.
struct Vertex {
    float pos[3];
    float normal[3];
    float color[4];
    float part[2];
};

void Put4(float* out, const Color& c, float a) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = a;
}

}  // namespace

// The number stands as text inside the shader source, so a change to kPoseRoleCount means editing
// that text as well.
static_assert(kRowsPerInstance == 42, "the vertex shader hard-codes the rows of one figure");

// Needs the OpenGL context to be still current if anything was created. The zero checks skip
// buffers and the texture when Init did not get as far as making them.
ModelBatches::~ModelBatches() {
    for (auto& [key, m] : mMeshes) {
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
        glDeleteVertexArrays(1, &m.vao);
    }
    if (mInstanceBuffer) glDeleteBuffers(1, &mInstanceBuffer);
    if (mJointBuffer) glDeleteBuffers(1, &mJointBuffer);
    if (mJointTexture) glDeleteTextures(1, &mJointTexture);
}

bool ModelBatches::Init(std::string& error) {
    if (!mProgram.Build("figures", kVertex, LitShading::FragmentShader(), error)) return false;
    glGenBuffers(1, &mInstanceBuffer);
    glGenBuffers(1, &mJointBuffer);
    glGenTextures(1, &mJointTexture);
    GLint max_texels = 0;
    glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &max_texels);
    // At least one figure's rows must fit, otherwise Draw would compute a window of zero figures
    // and its loop would not advance.
    mMaxTexels = std::max(max_texels, kRowsPerInstance);
    return true;
}

// The batches themselves stay, with their mesh pointers and the vectors' storage, so the next
// frame's figures need little allocation. Draw skips the ones left empty.
void ModelBatches::Clear() {
    for (auto& [key, b] : mBatches) {
        b.instances.clear();
        b.joints.clear();
    }
    mCount = 0;
}

// Bit i stands for part i, with both level limits inclusive. With part 0 shown at levels 1 to 9
// and part 1 at 5 to 9, level 3 gives 1 and level 7 gives 3. Parts from index 64 on have no bit
// and are not drawn.
uint64_t ModelBatches::PartsAt(const Model& model, int level) {
    uint64_t mask = 0;
    for (size_t i = 0; i < model.parts.size() && i < 64; ++i)
        if (level >= model.parts[i].minLevel && level <= model.parts[i].maxLevel) mask |= uint64_t{1} << i;
    return mask;
}

// The cache goes by the model's address, so a model must stay in place and unchanged once drawn:
// later edits to its parts' shapes or colours would not reach the mesh already built.
const ModelBatches::Mesh& ModelBatches::MeshFor(const Model& model, uint64_t parts) {
    const Key key{&model, parts};
    if (const auto it = mMeshes.find(key); it != mMeshes.end()) return it->second;
    // The parts placed once in model space; only the joints move them afterwards.
    std::vector<Vertex> vertices;
    // Indices count through the vertices of all parts in the mesh, so 16 bits limit the parts
    // together to 65536 vertices.
    std::vector<uint16_t> indices;
    for (size_t pi = 0; pi < model.parts.size() && pi < 64; ++pi) {
        if (!(parts & (uint64_t{1} << pi))) continue;
        const ModelPart& part = model.parts[pi];
        const MeshData& mesh = PrimitiveMesh::Get(part.shape);
        Vector3 size = part.size;
        float stretch = 0.0f;
        if (part.shape == PrimitiveShape::Capsule) {
            // Extra length in units of the width, because the vertices are scaled by the width
            // afterwards. Width 0.2 and height 0.6 give 0.4 / 0.2 = 2; a height below the width
            // gives 0.
            stretch = std::max(0.0f, part.size.y - part.size.x) / std::max(part.size.x, 1e-4f);
            size = {part.size.x, part.size.x, part.size.z};
        }
        // Fixed must map to 0, the shader's own colour case; the other slots move up by one to
        // make room. The shader compares against 0.5, 1.5 and 2.5, halfway between the values.
        const float slot = part.slot == ColorSlot::Fixed ? 0.0f : static_cast<float>(part.slot) + 1.0f;
        const float joint = static_cast<float>(ModelPose::MotionJoint(part.role));
        const size_t base = vertices.size();
        for (size_t i = 0; i < mesh.positions.size(); ++i) {
            Vector3 p = mesh.positions[i];
            // Pushes the two halves of a capsule apart instead of scaling them, so the caps stay
            // round. With a stretch of 2 and a width of 0.2, each half moves out by 0.2. Other
            // shapes have a stretch of 0 and are unchanged.
            p.y += (p.y > 0 ? 0.5f : -0.5f) * stretch;
            const Vector3 q = part.position + part.rotation * Vector3::Scale(p, size);
            // Normals are divided by the size where positions are multiplied, which keeps them
            // perpendicular to the surface under uneven scaling; the length is restored below.
            const Vector3 n = part.rotation * Vector3{mesh.normals[i].x / size.x, mesh.normals[i].y / size.y,
                                                      mesh.normals[i].z / size.z};
            const Vector3 nn = n.normalized();
            Vertex v{{q.x, q.y, q.z},
                     {nn.x, nn.y, nn.z},
                     {part.color.r, part.color.g, part.color.b, slot},
                     {joint, part.glow}};
            vertices.push_back(v);
        }
        for (uint16_t idx : mesh.indices)
            indices.push_back(static_cast<uint16_t>(base + idx));
    }
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vertices);
    glGenBuffers(1, &m.indices);
    // The vertex array records the attribute pointers and the index buffer set while it is bound,
    // so Draw has to bind nothing else for attributes 0 to 3.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, part)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(indices.size());
    // The per-figure attributes come from the shared instance buffer, pointed at per draw.
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
    // Advances attributes 4 to 8 once per figure instead of once per vertex. Their offsets depend
    // on where a batch starts in the shared buffer, so Draw sets them.
    for (int a = 4; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    return mMeshes.emplace(key, m).first->second;
}

void ModelBatches::Add(const Model& model, int level, const std::array<Matrix4x4, kPoseRoleCount>& joints,
                       const Look& look) {
    const uint64_t parts = PartsAt(model, level);
    Batch& b = mBatches[{&model, parts}];
    // The pointer stays good as the cache grows, since a std::map does not move its elements.
    if (!b.mesh) b.mesh = &MeshFor(model, parts);
    Instance inst;
    Put4(inst.primary, look.primary, 1);
    Put4(inst.secondary, look.secondary, 1);
    Put4(inst.trim, look.trim, 1);
    Put4(inst.tint, look.tint, 1);
    inst.look[0] = look.grey;
    inst.look[1] = look.dim;
    inst.look[2] = look.flash;
    inst.look[3] = look.glowScale;
    b.instances.push_back(inst);
    // Matrices are indexed by column first, so each row is gathered across the four columns, with
    // the translation m[3][r] last, where the shader's dot product multiplies it by 1.
    for (const Matrix4x4& m : joints)
        for (int r = 0; r < 3; ++r)
            b.joints.insert(b.joints.end(), {m.m[0][r], m.m[1][r], m.m[2][r], m.m[3][r]});
    ++mCount;
}

int ModelBatches::Draw(const LitShading::Lighting& lighting, int& triangles) {
    if (mCount == 0) return 0;
    // Every batch's figures in one buffer, so a frame uploads once.
    mAllInstances.clear();
    mAllJoints.clear();
    // Joins the batches in map order. The draw loop below walks the same unchanged map, which is
    // what makes its running offset point at the right figures.
    for (const auto& [key, b] : mBatches) {
        mAllInstances.insert(mAllInstances.end(), b.instances.begin(), b.instances.end());
        mAllJoints.insert(mAllJoints.end(), b.joints.begin(), b.joints.end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
    const size_t ibytes = mAllInstances.size() * sizeof(Instance);
    if (ibytes > mInstanceCapacity) mInstanceCapacity = ibytes * 2;
    // Asking for fresh storage before writing lets the driver keep the old contents for draws
    // still in flight instead of waiting for them. Doubling on growth keeps the size steady while
    // the number of figures creeps up.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mInstanceCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), mAllInstances.data());
    // Rows of joints: all of them at once when the buffer texture can show them (the usual case), else one
    // window of figures at a time.
    const size_t rows_total = mAllJoints.size() / 4;
    const bool all_at_once = rows_total <= static_cast<size_t>(mMaxTexels);
    // With a limit of 65536 texels a window holds 65536 / 42 = 1560 figures, so a batch of 2000
    // that has to be split is drawn as 1560 and then 440.
    const size_t per_window =
        all_at_once ? mAllInstances.size() : static_cast<size_t>(mMaxTexels) / kRowsPerInstance;
    glBindBuffer(GL_TEXTURE_BUFFER, mJointBuffer);
    const size_t jbytes = (all_at_once ? rows_total : per_window * kRowsPerInstance) * 4 * sizeof(float);
    if (jbytes > mJointCapacity) mJointCapacity = jbytes * 2;
    glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(mJointCapacity), nullptr, GL_STREAM_DRAW);
    if (all_at_once)
        glBufferSubData(GL_TEXTURE_BUFFER, 0, static_cast<GLsizeiptr>(jbytes), mAllJoints.data());
    glBindTexture(GL_TEXTURE_BUFFER, mJointTexture);
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, mJointBuffer);
    glBindTexture(GL_TEXTURE_BUFFER, 0);

    // Makes the program current, which the glUniform calls after it rely on.
    LitShading::Apply(mProgram, lighting);
    glUniform1i(mProgram.Uniform("uJoints"), 2);
    const GLint first_uniform = mProgram.Uniform("uFirst");
    // The joints sit on texture unit 2, matching the value given to uJoints; unit 0 is made active
    // again for code that binds textures without choosing a unit.
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_BUFFER, mJointTexture);
    glActiveTexture(GL_TEXTURE0);

    int calls = 0;
    size_t offset = 0;
    for (const auto& [key, b] : mBatches) {
        const size_t n = b.instances.size();
        if (n == 0) continue;
        glBindVertexArray(b.mesh->vao);
        for (size_t done = 0; done < n;) {
            const size_t first = offset + done;
            const size_t window = std::min(n - done, per_window);
            if (all_at_once) {
                // gl_InstanceID starts at 0 in each call, so the shader needs the batch's place in
                // the joint rows. After a batch of 3 figures the next one starts at figure 3,
                // texel 126.
                glUniform1i(first_uniform, static_cast<GLint>(first));
            } else {
                glBindBuffer(GL_TEXTURE_BUFFER, mJointBuffer);
                glBufferSubData(GL_TEXTURE_BUFFER, 0,
                                static_cast<GLsizeiptr>(window * kRowsPerInstance * 4 * sizeof(float)),
                                mAllJoints.data() + first * kRowsPerInstance * 4);
                glBindBuffer(GL_TEXTURE_BUFFER, 0);
                // The window's rows were just copied to the start of the buffer, so the shader
                // counts from 0, while the instance attributes below still use the full offset.
                glUniform1i(first_uniform, 0);
            }
            glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
            // Each of the five attributes is four floats, so attribute 4 + a lies a * 16 bytes
            // into the Instance of the first figure drawn.
            for (int a = 0; a < 5; ++a)
                glVertexAttribPointer(
                    4 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                    reinterpret_cast<void*>(first * sizeof(Instance) + a * 4 * sizeof(float)));
            glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_SHORT, nullptr,
                                    static_cast<GLsizei>(window));
            triangles += b.mesh->indexCount / 3 * static_cast<int>(window);
            ++calls;
            done += window;
        }
        offset += n;
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    return calls;
}

}  // namespace platform
