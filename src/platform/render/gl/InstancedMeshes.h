#pragma once

#include "platform/kernel/Color.h"
#include "platform/kernel/Matrix4x4.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/LitShading.h"

#include <array>
#include <vector>

namespace platform {

/// The lit solids of a frame, gathered per primitive shape and drawn with one instanced call per shape.
/// Private to the renderer.
class InstancedMeshes {
public:
    /// One drawn solid: where (a full matrix, non-uniform scale allowed), its normal matrix, colour, how
    /// self-lit, and how far a capsule's straight middle is stretched (in its unit space).
    struct Instance {
        float model[16];
        float normal[9];
        float color[4];
        float params[4];
    };

    InstancedMeshes() = default;
    InstancedMeshes(const InstancedMeshes&) = delete;
    InstancedMeshes& operator=(const InstancedMeshes&) = delete;
    ~InstancedMeshes();

    bool Init(std::string& error);
    void Clear();
    /// Adds a solid of `shape` placed by `model` (unit mesh space to world).
    void Add(PrimitiveShape shape, const Matrix4x4& model, const Color& color, float glow, float stretch);
    size_t count() const;

    using Lighting = LitShading::Lighting;
    /// Draws everything added; returns the draw calls made and adds the triangles to `triangles`.
    int Draw(const Lighting& lighting, int& triangles);

private:
    struct Mesh {
        GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
        GLsizei indexCount = 0;
        size_t capacity = 0;
    };

    GlProgram mProgram;
    std::array<Mesh, static_cast<size_t>(PrimitiveShape::Count)> mMeshes{};
    std::array<std::vector<Instance>, static_cast<size_t>(PrimitiveShape::Count)> mBatches;
};

}  // namespace platform
