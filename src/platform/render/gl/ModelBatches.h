#pragma once

#include "platform/kernel/Color.h"
#include "platform/kernel/Matrix4x4.h"
#include "platform/render/ModelPose.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/LitShading.h"

#include <array>
#include <map>
#include <utility>
#include <vector>

namespace platform {

struct Model;

/// The posed figures of a frame, instanced by model: each model (at each level, since high levels add
/// parts) is one mesh whose vertices know the joint they hang from, and each figure drawn is one instance
/// carrying its joints' matrices (in a buffer texture) and its colours. A battle of hundreds of units is a
/// few dozen draw calls however many units there are. Private to the renderer.
class ModelBatches {
public:
    /// How a figure is coloured: its three slot colours, a tint, and the looks of the game.
    struct Look {
        Color primary, secondary, trim, tint;
        float grey = 0, dim = 0, flash = 0, glowScale = 1;
    };

    ModelBatches() = default;
    ModelBatches(const ModelBatches&) = delete;
    ModelBatches& operator=(const ModelBatches&) = delete;
    ~ModelBatches();

    bool Init(std::string& error);
    void Clear();
    /// One figure: `joints[role]` places the parts of that role (model space to world).
    void Add(const Model& model, int level, const std::array<Matrix4x4, kPoseRoleCount>& joints,
             const Look& look);
    size_t count() const { return mCount; }
    /// Draws every figure added; returns the draw calls made and adds the triangles to `triangles`.
    int Draw(const LitShading::Lighting& lighting, int& triangles);

private:
    struct Mesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
    };
    struct Instance {
        float primary[4], secondary[4], trim[4], tint[4], look[4];
    };
    struct Batch {
        const Mesh* mesh = nullptr;
        std::vector<Instance> instances;
        std::vector<float> joints;  // 3 rows of 4 floats per joint, kPoseRoleCount joints per instance
    };
    // A model with the set of its parts a level shows (levels showing the same parts share a mesh).
    using Key = std::pair<const Model*, uint64_t>;
    static uint64_t PartsAt(const Model& model, int level);

    const Mesh& MeshFor(const Model& model, uint64_t parts);

    GlProgram mProgram;
    std::map<Key, Mesh> mMeshes;
    std::map<Key, Batch> mBatches;
    GLuint mInstanceBuffer = 0, mJointBuffer = 0, mJointTexture = 0;
    size_t mInstanceCapacity = 0, mJointCapacity = 0;
    int mMaxTexels = 65536;
    size_t mCount = 0;
    std::vector<Instance> mAllInstances;
    std::vector<float> mAllJoints;
};

}  // namespace platform
