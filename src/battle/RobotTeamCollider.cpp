/*
 * Looks up its team once at `Awake`, then turns collisions into calls to `SeparateTheTeam`.
 */
#include "battle/RobotTeamCollider.h"

#include "battle/RobotTeam.h"
#include "platform/kernel/GameObject.h"

namespace Vantor {

void RobotTeamCollider::Awake() {
    mTeam = gameObject().GetComponentInParent<RobotTeam>();
}

void RobotTeamCollider::OnCollisionEnter(const platform::Contact& contact) {
    RobotTeam* team = mTeam.get();
    const platform::GameObject* other = contact.gameObject.get();
    if (!team || !other) return;
    // Touching the own side counts only while `mIsSeperateHitTeammate` is set.
    if (RobotTeam::SideOf(*other) == team->gameObject().layer() && !team->mIsSeperateHitTeammate) return;
    team->SeparateTheTeam();
}

}  // namespace Vantor
