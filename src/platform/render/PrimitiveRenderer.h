#pragma once

#include "platform/kernel/Color.h"
#include "platform/kernel/Component.h"
#include "platform/kernel/Vector3.h"
#include "platform/render/EnabledList.h"
#include "platform/render/PrimitiveMesh.h"

namespace platform {

/// Draws one lit solid at its object: a stage's ground, a rock, a crate, a tree's trunk, a dead unit's dot.
/// Instanced with every other solid of the same shape.
class PrimitiveRenderer : public ComponentT<PrimitiveRenderer> {
public:
    PrimitiveRenderer() = default;
    /// Copies the look; the copy is listed on its own when enabled.
    PrimitiveRenderer(const PrimitiveRenderer& other);
    ~PrimitiveRenderer() override;

    PrimitiveShape shape() const { return mShape; }
    void SetShape(PrimitiveShape shape) { mShape = shape; }
    /// Full extents in the object's space before its scale (metres; a capsule: diameter x height x diameter).
    Vector3 size() const { return mSize; }
    /// Non-positive edges are refused (logged) and leave the size unchanged.
    void SetSize(const Vector3& size);
    /// The solid's centre in the object's space.
    Vector3 center() const { return mCenter; }
    void SetCenter(const Vector3& center) { mCenter = center; }
    Color color() const { return mColor; }
    void SetColor(const Color& color) { mColor = color; }
    /// 0 = lit, 1 = self-lit.
    float glow() const { return mGlow; }
    void SetGlow(float glow);
    bool visible() const { return mVisible; }
    void SetVisible(bool visible) { mVisible = visible; }

    static const std::vector<PrimitiveRenderer*>& Enabled() {
        return EnabledList<PrimitiveRenderer>::Items();
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class EnabledList<PrimitiveRenderer>;

    PrimitiveShape mShape = PrimitiveShape::Box;
    Vector3 mSize = Vector3::one();
    Vector3 mCenter;
    Color mColor = Color::grey();
    float mGlow = 0.0f;
    bool mVisible = true;
    int mEnabledIndex = -1;
};

}  // namespace platform
