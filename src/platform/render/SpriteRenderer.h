#pragma once

#include "platform/kernel/Color.h"
#include "platform/kernel/Component.h"
#include "platform/kernel/Vector2.h"
#include "platform/render/EnabledList.h"

#include <string>

namespace platform {

/// How a world sprite faces.
enum class SpriteFacing { Ground, Billboard, Upright };

/// A sprite of the sprite atlas drawn in the world: flat on the ground (a grid slot's tile, a marker),
/// facing the camera, or standing upright along the object's axes. Blended over the ground, under units.
class SpriteRenderer : public ComponentT<SpriteRenderer> {
public:
    SpriteRenderer() = default;
    /// Copies the look; the copy is listed on its own when enabled.
    SpriteRenderer(const SpriteRenderer& other);
    ~SpriteRenderer() override;

    /// The atlas name ("grid_tile_locked"); an unknown one draws a rounded rectangle in the colour.
    const std::string& sprite() const { return mSprite; }
    void SetSprite(std::string sprite) { mSprite = std::move(sprite); }
    Color color() const { return mColor; }
    void SetColor(const Color& color) { mColor = color; }
    /// Width and depth (or height) in metres before the object's scale.
    Vector2 size() const { return mSize; }
    void SetSize(Vector2 size) { mSize = size; }
    SpriteFacing facing() const { return mFacing; }
    void SetFacing(SpriteFacing facing) { mFacing = facing; }
    /// Raised this far along world up, so a ground sprite never fights the ground (metres).
    float lift() const { return mLift; }
    void SetLift(float lift) { mLift = lift; }
    /// Order among world sprites (higher drawn later, on top).
    int sortingOrder() const { return mSortingOrder; }
    void SetSortingOrder(int order) { mSortingOrder = order; }
    bool visible() const { return mVisible; }
    void SetVisible(bool visible) { mVisible = visible; }

    static const std::vector<SpriteRenderer*>& Enabled() { return EnabledList<SpriteRenderer>::Items(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class EnabledList<SpriteRenderer>;

    std::string mSprite;
    Color mColor = Color::white();
    Vector2 mSize{1.0f, 1.0f};
    SpriteFacing mFacing = SpriteFacing::Ground;
    float mLift = 0.02f;
    int mSortingOrder = 0;
    bool mVisible = true;
    int mEnabledIndex = -1;
};

}  // namespace platform
