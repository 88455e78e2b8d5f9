/*
 * Builds and draws one camera's view of the world. Draw derives the culling planes from the
 * camera, empties three batches that persist between calls, and lets the Add methods fill them
 * from the lists of enabled renderers. Those methods only gather data; the atlas upload and the
 * draw calls come afterwards, when every sprite the view needs has been looked up. Models and
 * solids are drawn first, then the quads layer by layer. PoseOf stands apart from this state and
 * works out a model's joints from its animator.
 */
#include "platform/render/gl/SceneDrawer.h"

#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Mathf.h"
#include "platform/kernel/Time.h"
#include "platform/kernel/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/ModelLibrary.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/PrimitiveRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/gl/Renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {
namespace {

Matrix4x4 Translate(const Vector3& v) {
    return Matrix4x4::TRS(v, Quaternion::identity(), Vector3::one());
}

// Matrices are indexed column first, so column 3 holds the translation: the place where the local
// origin lands in the world.
Vector3 Origin(const Matrix4x4& m) {
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

float MaxAbs(const Vector3& v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

// A layer outside 0 to 31 has no bit in the mask, so it is drawn whatever the mask says, and the
// shift stays within the width of the integer. Mask 5 shows layers 0 and 2.
bool InMask(const GameObject& go, int mask) {
    const int layer = go.layer();
    return layer < 0 || layer > 31 || ((static_cast<unsigned>(mask) >> layer) & 1u);
}

Color Mix(const Color& a, const Color& b, float t) {
    return {Mathf::Lerp(a.r, b.r, t), Mathf::Lerp(a.g, b.g, t), Mathf::Lerp(a.b, b.b, t),
            Mathf::Lerp(a.a, b.a, t)};
}

float Smooth(float t) {
    t = Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

// The first event strictly inside the state marks the moment of impact. Events at exactly 0 or 1
// are passed over, and without a state or a fitting event the middle, 0.5, is used.
float ImpactOf(const AnimatorState* state) {
    if (state)
        for (const AnimatorEvent& e : state->events)
            if (e.time > 0.0f && e.time < 1.0f) return e.time;
    return 0.5f;
}

}  // namespace

// The planes are not normalized, so the radius is scaled by the normal's length instead. With
// plane (0, 0, 2, 4) and a centre at z = -3 the sum is -2; a radius of 1 gives the limit -2, and
// the sphere just counts as seen. Only a sphere wholly behind one plane is rejected, so some near
// the frustum's corners pass although they are outside.
bool SceneDrawer::Frustum::Sees(const Vector3& c, float radius) const {
    for (const auto& p : planes) {
        const float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius * len) return false;
    }
    return true;
}

// The atlas is kept by pointer and must outlive this drawer. The batches are made in turn and the
// first failure stops the chain, so `error` comes from that one.
bool SceneDrawer::Init(SpriteAtlas& atlas, GLuint atlas_texture, std::function<void()> sync_atlas,
                       std::string& error) {
    mAtlas = &atlas;
    mAtlasTexture = atlas_texture;
    mSyncAtlas = std::move(sync_atlas);
    return mMeshes.Init(error) && mFigures.Init(error) && mQuads.Init(error);
}

// The object's own animator wins; the parent's is consulted only when the object has none. An
// animator without a current state is treated like no animator.
Pose SceneDrawer::PoseOf(const ModelRenderer& renderer) {
    const MotionStyle& style = renderer.resolvedModel().style;
    const GameObject& go = renderer.gameObject();
    const Animator* a = go.GetComponent<Animator>();
    if (!a && go.transform().parent()) a = go.transform().parent()->gameObject().GetComponent<Animator>();
    // A disabled animator is frozen, and so is the pose it holds.
    if (!a || !a->currentState()) {
        // No animator: a gentle idle, out of step with its neighbours.
        const float offset = static_cast<float>(go.handle().index % 97) / 97.0f;
        // The offset comes from the object's handle, so it stays the same from frame to frame:
        // index 100 gives 3/97, about 0.03 of a unit of idle time, and one unit lasts 1.6 seconds.
        PoseInput idle;
        idle.time = static_cast<float>(Time::time() / 1.6) + offset;
        return ModelPose::Evaluate(idle, style);
    }
    PoseInput in = ModelPose::FromState(a->currentStateName(), a->normalizedTime());
    // Has to be set between FromState and Evaluate, so that the pose is timed to the state's own
    // event.
    in.impact = ImpactOf(a->currentState());
    Pose pose = ModelPose::Evaluate(in, style);
    // During a transition both states are evaluated in the same style and mixed. At blend 0.25 the
    // new pose weighs about 0.16, because Smooth eases the change. Without a previous state the
    // new pose shows at once.
    const float blend = a->blendProgress();
    if (blend < 1.0f && !a->previousStateName().empty()) {
        const Pose from = ModelPose::Evaluate(
            ModelPose::FromState(a->previousStateName(), a->previousNormalizedTime()), style);
        pose = ModelPose::Blend(from, pose, Smooth(blend));
    }
    return pose;
}

// Culls the model, resolves its joints into world matrices and queues one instance, plus a shadow
// quad if it casts one. A model that is culled loses its shadow too.
void SceneDrawer::AddModel(const ModelRenderer& r, const Frustum& frustum) {
    const Model& model = r.resolvedModel();
    const Transform& t = r.transform();
    const Matrix4x4 world = t.localToWorldMatrix();
    const Vector3 lossy = t.lossyScale();
    const float scale = r.scale();
    const Vector3 origin = Origin(world);
    // The bounding sphere is taken about the model's origin and grown by the largest axis scale,
    // so an uneven or negative scale cannot make it too small.
    const float reach = model.boundingRadius * scale * MaxAbs(lossy);
    if (!frustum.Sees(origin, reach)) return;

    const Pose pose = PoseOf(r);
    std::array<Matrix4x4, kPoseRoleCount> chain;
    // Joints share ancestors, so each chain matrix is computed once per model and then reused.
    std::array<bool, kPoseRoleCount> done{};
    // A joint turns about its point in the model, after the joints it hangs from.
    auto joint = [&](auto&& self, PoseRole role) -> const Matrix4x4& {
        const size_t i = static_cast<size_t>(role);
        if (done[i]) return chain[i];
        const JointPose& jp = pose[role];
        // Reading right to left, the pivot is moved to the origin, the rotation is applied, and
        // the pivot is put back together with the pose's offset. A point on the pivot therefore
        // moves by the offset alone.
        const Vector3 pivot = model.joints[i];
        const Matrix4x4 local = Translate(pivot + jp.offset) *
                                Matrix4x4::TRS(Vector3{}, jp.rotation, Vector3::one()) * Translate(-pivot);
        // The parent's matrix stands on the left so that its motion carries the child. The
        // recursion ends at Root, which means each role's chain of parents has to reach Root. The
        // lambda receives itself as `self` because it cannot name itself.
        chain[i] = role == PoseRole::Root ? local : self(self, ModelPose::Parent(role)) * local;
        done[i] = true;
        return chain[i];
    };
    // The renderer's scale is applied inside the object's transform, which lets the joint matrices
    // work in unscaled model units.
    const Matrix4x4 base =
        world * Matrix4x4::TRS(Vector3{}, Quaternion::identity(), Vector3{scale, scale, scale});
    std::array<Matrix4x4, kPoseRoleCount> joints;
    // A role takes the matrix of the joint it moves with, which need not be its own.
    for (size_t i = 0; i < kPoseRoleCount; ++i)
        joints[i] = base * joint(joint, ModelPose::MotionJoint(static_cast<PoseRole>(i)));
    ModelBatches::Look look;
    look.primary = r.primaryColor();
    look.secondary = r.secondaryColor();
    look.trim = r.trimColor();
    look.tint = r.tint();
    look.grey = r.greyed() ? 1.0f : 0.0f;
    look.dim = r.dimmed() ? 1.0f : 0.0f;
    look.flash = r.flashAmount();
    // Dimmed or greyed models keep only 15% of their glow.
    look.glowScale = r.dimmed() || r.greyed() ? 0.15f : 1.0f;
    mFigures.Add(model, r.level(), joints, look);
    if (r.castShadows()) {
        // Height does not matter to the blob: shadowRadius 0.5 at scale 2 with lossy scale (1, 3,
        // 1) gives radius 1. The quad is laid out along the world axes, so it stays flat however
        // the model turns, 0.02 above the model's origin.
        const float radius = model.shadowRadius * scale * std::max(std::fabs(lossy.x), std::fabs(lossy.z));
        const Vector3 c = origin + Vector3{0, 0.02f, 0};
        const SpriteRegion& blob = mAtlas->Find("fx/shadow");
        mQuads.Add(WorldQuads::Layer::Shadow, c + Vector3{-radius, 0, -radius},
                   c + Vector3{radius, 0, -radius}, c + Vector3{radius, 0, radius},
                   c + Vector3{-radius, 0, radius}, blob, Color{0.05f, 0.06f, 0.1f, 0.38f});
    }
}

void SceneDrawer::AddPrimitives(const Frustum& frustum, int mask) {
    for (const PrimitiveRenderer* p : PrimitiveRenderer::Enabled()) {
        if (!p->visible() || !InMask(p->gameObject(), mask)) continue;
        const Transform& t = p->transform();
        const Matrix4x4 world = t.localToWorldMatrix();
        const Vector3 lossy = t.lossyScale();
        const Vector3 size = p->size();
        // Half the diagonal of the scaled box encloses it in any rotation: size (2, 2, 1) at scale
        // 1 gives 0.5 * 3 = 1.5.
        const float reach = 0.5f * Vector3::Scale(size, lossy).magnitude();
        if (!frustum.Sees(world.MultiplyPoint(p->center()), reach)) continue;
        Vector3 s = size;
        float stretch = 0.0f;
        // A capsule is not stretched by its matrix, which would distort the round ends. Its height
        // beyond its width is passed separately, in widths: size (1, 3, 1) becomes scale (1, 1, 1)
        // with stretch 2. A capsule no taller than it is wide gets stretch 0.
        if (p->shape() == PrimitiveShape::Capsule) {
            stretch = std::max(0.0f, size.y - size.x) / std::max(size.x, 1e-4f);
            s = {size.x, size.x, size.z};
        }
        const Color c = p->color();
        mMeshes.Add(p->shape(), world * Matrix4x4::TRS(p->center(), Quaternion::identity(), s), c, p->glow(),
                    stretch);
    }
}

void SceneDrawer::AddSprites(const Camera& camera, int mask) {
    // Static so that its storage is reused from call to call; it is cleared each time, and calls
    // must not overlap.
    static std::vector<const SpriteRenderer*> sprites;
    sprites.clear();
    for (const SpriteRenderer* s : SpriteRenderer::Enabled())
        if (s->visible() && InMask(s->gameObject(), mask)) sprites.push_back(s);
    // The sort is stable, so sprites of equal order keep the sequence of the enabled list and do
    // not swap from frame to frame.
    std::stable_sort(sprites.begin(), sprites.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        return a->sortingOrder() < b->sortingOrder();
    });
    const Vector3 right = camera.transform().right(), up = camera.transform().up();
    for (const SpriteRenderer* s : sprites) {
        const Matrix4x4 world = s->transform().localToWorldMatrix();
        const float w = s->size().x * 0.5f, h = s->size().y * 0.5f;
        const SpriteRegion& region = mAtlas->Find(s->sprite());
        // Added after the transform, so the lift goes straight up in the world whatever the
        // object's rotation or scale.
        const Vector3 lift{0, s->lift(), 0};
        switch (s->facing()) {
            // Lies in the object's local XZ plane and turns with it.
            case SpriteFacing::Ground:
                mQuads.Add(WorldQuads::Layer::Ground, world.MultiplyPoint({-w, 0, -h}) + lift,
                           world.MultiplyPoint({w, 0, -h}) + lift, world.MultiplyPoint({w, 0, h}) + lift,
                           world.MultiplyPoint({-w, 0, h}) + lift, region, s->color());
                break;
            // Stands in the object's local XY plane, so it can be seen edge-on.
            case SpriteFacing::Upright:
                mQuads.Add(WorldQuads::Layer::Alpha, world.MultiplyPoint({-w, -h, 0}) + lift,
                           world.MultiplyPoint({w, -h, 0}) + lift, world.MultiplyPoint({w, h, 0}) + lift,
                           world.MultiplyPoint({-w, h, 0}) + lift, region, s->color());
                break;
            case SpriteFacing::Billboard: {
                // Spanned by the camera's axes, so the object's rotation drops out and its
                // position and scale alone count.
                const Vector3 lossy = s->transform().lossyScale();
                const Vector3 c = Origin(world) + lift, rx = right * (w * lossy.x), uy = up * (h * lossy.y);
                mQuads.Add(WorldQuads::Layer::Alpha, c - rx - uy, c + rx - uy, c + rx + uy, c - rx + uy,
                           region, s->color());
                break;
            }
        }
    }
}

void SceneDrawer::AddParticles(const Camera& camera, int mask) {
    const Vector3 right = camera.transform().right(), up = camera.transform().up();
    for (const ParticleEmitter* e : ParticleEmitter::Enabled()) {
        if (e->particles().empty() || !InMask(e->gameObject(), mask)) continue;
        const ParticlePreset& p = e->presetData();
        const SpriteRegion& region = mAtlas->Find(p.sprite);
        const WorldQuads::Layer layer =
            p.blend == ParticleBlend::Additive ? WorldQuads::Layer::Additive : WorldQuads::Layer::Alpha;
        for (const ParticleEmitter::Particle& q : e->particles()) {
            // Progress through the particle's life, from 0 at birth to 1 at the end; size and fade
            // both follow it.
            const float t = Mathf::Clamp01(q.age / q.life);
            const float half = Mathf::Lerp(p.sizeStart, p.sizeEnd, t) * e->sizeScale() * 0.5f;
            if (half <= 0.0f) continue;
            Color c = q.color;
            // The second factor brings a particle in quickly: it starts at 0.2 and reaches full
            // strength at t = 0.8 / 12, about 0.07. The first fades it towards fadeTo over its
            // whole life.
            c.a *= Mathf::Lerp(1.0f, p.fadeTo, t) * Mathf::Clamp01(t * 12.0f + 0.2f);
            const float a = q.rotation * Mathf::Deg2Rad;
            // The half size is already included, so ax and ay are half edges and the corners are
            // plain sums.
            const float cs = std::cos(a) * half, sn = std::sin(a) * half;
            Vector3 ax, ay;
            // Flat particles spin in the world's horizontal plane, the others in the plane facing
            // the camera.
            if (p.flat) {
                ax = {cs, 0, sn};
                ay = {-sn, 0, cs};
            } else {
                ax = right * cs + up * sn;
                ay = up * cs - right * sn;
            }
            mQuads.Add(layer, q.position - ax - ay, q.position + ax - ay, q.position + ax + ay,
                       q.position - ax + ay, region, c);
        }
    }
}

void SceneDrawer::AddTrails(const Camera& camera, int mask) {
    const Vector3 eye = camera.transform().position();
    const SpriteRegion& white = mAtlas->White();
    const double now = Time::time();
    static std::vector<Vector3> points;
    static std::vector<float> ages;
    for (const TrailRenderer* tr : TrailRenderer::Enabled()) {
        // A trail with no stored points is skipped, since the head alone makes no segment.
        if (tr->points().empty() || !InMask(tr->gameObject(), mask)) continue;
        points.clear();
        ages.clear();
        for (const TrailRenderer::Point& p : tr->points()) {
            points.push_back(p.position);
            // Age as a fraction of the trail's lifetime: 0 takes the start width and colour, 1 the
            // end ones.
            ages.push_back(Mathf::Clamp01(static_cast<float>((now - p.time) / tr->time())));
        }
        // The head is where the object is now.
        points.push_back(tr->transform().position());
        ages.push_back(0.0f);
        const WorldQuads::Layer layer =
            tr->additive() ? WorldQuads::Layer::Additive : WorldQuads::Layer::Alpha;
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const Vector3 a = points[i], b = points[i + 1];
            const Vector3 along = b - a;
            // Points closer than 0.0001 units give no usable direction for the cross product
            // below.
            if (along.sqrMagnitude() < 1e-8f) continue;
            // Perpendicular to both the segment and the line of sight, so the ribbon turns its
            // broad side to the camera.
            const Vector3 side = Vector3::Cross(along, eye - a).normalized();
            // Half widths on either side of the line: start width 0.4 and end width 0 at age 0.5
            // give 0.1.
            const float wa = Mathf::Lerp(tr->startWidth(), tr->endWidth(), ages[i]) * 0.5f;
            const float wb = Mathf::Lerp(tr->startWidth(), tr->endWidth(), ages[i + 1]) * 0.5f;
            const Color ca = Mix(tr->startColor(), tr->endColor(), ages[i]);
            const Color cb = Mix(tr->startColor(), tr->endColor(), ages[i + 1]);
            mQuads.AddGradient(layer, a - side * wa, a + side * wa, b + side * wb, b - side * wb, white, ca,
                               cb);
        }
    }
}

void SceneDrawer::Draw(const Camera& camera, RenderStats& stats) {
    const int mask = camera.cullingMask();
    const Matrix4x4 vp = camera.viewProjectionMatrix();
    Frustum frustum;
    // Each pair of planes is the matrix's last row plus or minus row i, which restates -w <= x, y,
    // z <= w in world space. The sum is positive inside, as Sees expects.
    for (int i = 0; i < 3; ++i)
        for (int s = 0; s < 2; ++s) {
            float* plane = frustum.planes[i * 2 + s];
            const float sign = s == 0 ? 1.0f : -1.0f;
            for (int k = 0; k < 4; ++k)
                plane[k] = vp.m[k][3] + sign * vp.m[k][i];
        }
    // The batches still hold the previous camera's content, so they are emptied before anything is
    // added.
    mMeshes.Clear();
    mFigures.Clear();
    mQuads.Clear();
    for (const ModelRenderer* r : ModelRenderer::Enabled())
        if (r->visible() && InMask(r->gameObject(), mask)) AddModel(*r, frustum);
    AddPrimitives(frustum, mask);
    AddSprites(camera, mask);
    AddParticles(camera, mask);
    AddTrails(camera, mask);
    // Must follow the Add methods, whose lookups can bring new sprites into the atlas, and precede
    // the quad draws that sample it.
    mSyncAtlas();

    InstancedMeshes::Lighting light;
    light.viewProjection = vp;
    light.cameraPosition = camera.transform().position();
    light.fog = camera.backgroundColor();
    const Matrix4x4 view = camera.worldToCameraMatrix();
    // The determinant of the view's rotation part. A view that negates one axis, such as z, gives
    // a negative value, and triangles then appear with reversed winding; the flag passes this on
    // to the mesh batches.
    const float det = view.m[0][0] * (view.m[1][1] * view.m[2][2] - view.m[2][1] * view.m[1][2]) -
                      view.m[1][0] * (view.m[0][1] * view.m[2][2] - view.m[2][1] * view.m[0][2]) +
                      view.m[2][0] * (view.m[0][1] * view.m[1][2] - view.m[1][1] * view.m[0][2]);
    light.mirrored = det < 0.0f;
    // The numbers are added to `stats`, so the views of several cameras sum up within one frame.
    stats.instances += static_cast<int>(mMeshes.count() + mFigures.count());
    stats.drawCalls += mFigures.Draw(light, stats.triangles);
    stats.drawCalls += mMeshes.Draw(light, stats.triangles);
    stats.worldQuads += static_cast<int>(mQuads.quads());
    // The order matters for blending: ground sprites lie under the shadows, ordinary transparency
    // comes over both, and additive light goes last.
    for (auto layer : {WorldQuads::Layer::Ground, WorldQuads::Layer::Shadow, WorldQuads::Layer::Alpha,
                       WorldQuads::Layer::Additive})
        stats.drawCalls += mQuads.Draw(layer, vp, mAtlasTexture);
}

}  // namespace platform
