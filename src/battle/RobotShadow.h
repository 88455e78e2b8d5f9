#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Vector3.h"

namespace Vantor {

/// A flat shadow under a unit: after every frame's movement it sits at its parent's position + `mOffset`,
/// just above the ground, with a fixed world rotation, so it neither tilts nor turns with the unit. It is
/// drawn as a soft dark blob (a ground sprite on its object, added at Awake when there is none).
class RobotShadow : public platform::ComponentT<RobotShadow> {
public:
    static constexpr float kHeight = 0.01f;
    /// Width and depth of the blob, metres before the object's scale.
    static constexpr float kBlobSize = 0.8f;

    platform::Vector3 mOffset{0, 0, 0.2f};
    /// World rotation as Euler angles, degrees.
    platform::Vector3 mAngleY{0, 60, 0};

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace Vantor
