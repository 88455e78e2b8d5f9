#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"

namespace Vantor {

class RobotTeam;

/// Sits on a team's block body and separates the team when the body touches the other side.
class RobotTeamCollider : public platform::ComponentT<RobotTeamCollider> {
public:
    RobotTeamCollider() = default;
    /// The copy finds its own team at Awake.
    RobotTeamCollider(const RobotTeamCollider& other) : ComponentT(other) {}

    platform::Ref<RobotTeam> mTeam;

    void Awake() override;
    void OnCollisionEnter(const platform::Contact& contact) override;
};

}  // namespace Vantor
