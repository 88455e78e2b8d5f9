#pragma once

#include "platform/kernel/Component.h"

#include <string>

namespace Vantor {

/// A slot's floor marker: a flat tile on the ground that shows one of the grid's marker sprites (locked,
/// unlocked, selected or dimmed). It is drawn by a platform SpriteRenderer lying on the ground of its
/// object (added at Awake when there is none), which shows the marker's sprite; tests read the sprite.
/// Locked tiles are drawn faint, and fade out while a battle runs so the fighting lane stays clear.
class GridMarker : public platform::ComponentT<GridMarker> {
public:
    /// Width and depth of the tile, metres: a little under the 1.6 m between slots.
    static constexpr float kTileSize = 1.5f;
    /// Opacity of a locked tile between battles.
    static constexpr float kLockedAlpha = 0.5f;
    /// Seconds a locked tile takes to fade out or back in.
    static constexpr float kFadeSeconds = 0.4f;

    const std::string& sprite() const { return mSprite; }
    void SetSprite(std::string sprite);
    /// Whether the sprite is a locked slot's.
    bool IsLockedSprite() const;
    /// The opacity the tile is drawn with now.
    float alpha() const { return mAlpha; }

    void Awake() override;
    void LateUpdate() override;

private:
    /// The opacity the tile moves towards.
    float TargetAlpha() const;
    void ShowSprite();

    std::string mSprite;
    float mAlpha = 1.0f;
};

}  // namespace Vantor
