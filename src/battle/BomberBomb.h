#pragma once

#include "battle/ArcherArrow.h"

namespace Vantor {

/// A pooled bomb: the arrow's arc, then an explosion that damages and pushes every unit within
/// `mRadius` that is not on the thrower's layer.
class BomberBomb : public LinkFreeComponentT<BomberBomb, ArcherArrow> {
public:
    /// Push of the explosion along the direction from the bomb to each unit.
    static constexpr float kPushForce = 200.0f;

    /// The thrower's layer: units on it are spared.
    int mLayer = 0;
    float mRadius = 7;
    float mDamage = 10;

    /// The arrow's throw, remembering the thrower's layer.
    void FireABomb(const platform::Vector3& from, const platform::Vector3& to, int layer);
    void HitGround(platform::GameObject& obj) override;
};

}  // namespace Vantor
