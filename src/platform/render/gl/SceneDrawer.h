#pragma once

#include "platform/kernel/Matrix4x4.h"
#include "platform/render/ModelPose.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/gl/InstancedMeshes.h"
#include "platform/render/gl/ModelBatches.h"
#include "platform/render/gl/WorldQuads.h"

#include <functional>
#include <string>

namespace platform {

class Camera;
class ModelRenderer;
struct Model;
struct RenderStats;

/// Draws one camera's view of the field: every visible model renderer posed by its animator (instanced by
/// model), every solid (instanced by shape),
/// ground sprites, shadow blobs under the models, particles and trails. Objects outside the view or the
/// camera's culling mask are skipped. Private to the renderer.
class SceneDrawer {
public:
    /// `sync_atlas` uploads sprites made since the last upload (called before drawing with the atlas).
    bool Init(SpriteAtlas& atlas, GLuint atlas_texture, std::function<void()> sync_atlas, std::string& error);
    void Draw(const Camera& camera, RenderStats& stats);

    /// The pose a model renderer shows now (its animator's state, blended over its last transition).
    static Pose PoseOf(const ModelRenderer& renderer);

private:
    struct Frustum {
        float planes[6][4];
        bool Sees(const Vector3& center, float radius) const;
    };

    void AddModel(const ModelRenderer& renderer, const Frustum& frustum);
    void AddPrimitives(const Frustum& frustum, int mask);
    void AddSprites(const Camera& camera, int mask);
    void AddParticles(const Camera& camera, int mask);
    void AddTrails(const Camera& camera, int mask);

    SpriteAtlas* mAtlas = nullptr;
    GLuint mAtlasTexture = 0;
    std::function<void()> mSyncAtlas;
    InstancedMeshes mMeshes;
    ModelBatches mFigures;
    WorldQuads mQuads;
};

}  // namespace platform
