#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"

namespace Vantor {

class RobotBase;

/// Sits on a unit's animated model and relays its animation events to the unit: "PlayAnimatorWalk" (end of
/// the ready animation) and "AddAttackEffect" (impact of the attack animation).
class RobotMesh : public platform::ComponentT<RobotMesh> {
public:
    RobotMesh() = default;
    /// A copy serves the unit it finds above itself, not the source's.
    RobotMesh(const RobotMesh& other) : ComponentT(other) {}

    /// The unit whose model this is: the nearest RobotBase on this object or above it, found at Awake.
    platform::Ref<RobotBase> EventAnim;

    void PlayAnimatorWalk();
    void AddAttackEffect();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Vantor
