#pragma once

#include "battle/ArcherArrow.h"

namespace Vantor {

/// A pooled magic ball: the arrow's arc, then an explosion that deals the damage fixed at the throw to
/// every unit within `mRadius` that is not on the thrower's layer.
class MagicBall : public LinkFreeComponentT<MagicBall, ArcherArrow> {
public:
    int mLayer = 0;
    float mRadius = 7;
    float mDamage = 10;

    /// The arrow's throw, carrying `damage` for the thrower's side `layer`.
    void FireAMagic(const platform::Vector3& from, const platform::Vector3& to, int layer, float damage);
    void HitGround(platform::GameObject& obj) override;
};

}  // namespace Vantor
