#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"
#include "platform/kernel/Vector3.h"
#include "platform/render/CameraRig.h"
#include "platform/render/CameraTargetGroup.h"

namespace platform {
class Animator;
class Transform;
}  // namespace platform

namespace Vantor {

class CameraTargetGroup;

/// Frames the scene in the battle cycle: while a new battle loads, while the player prepares (the unlocked
/// grid slots and the enemy formation in view) and during the fight (every live team in view, the framing
/// widening as the armies spread). It only switches the camera rig's state (its animator's triggers
/// "scene_load", "ready_to_fight", "fighting") and fills the two target groups the rig frames.
///
/// One instance, `mInstance`, from Awake to OnDestroy. Its parts are found at Awake: the animator on its own
/// object and the children "ReadyFightingTargetGroup", "ReadyFightingEnemyTarget", "FightingTargetGroup" and
/// "FightingCenter"; the fight group's first member follows the fighting centre.
///
/// The camera that moves is the scene's main camera: at Awake it gets a platform CameraRig (added when
/// it has none) whose shots "scene_load", "ready_to_fight" and "fighting" frame the two groups and which
/// follows this manager's animator, blending as its transitions do.
class CameraManager : public platform::ComponentT<CameraManager> {
public:
    static CameraManager* mInstance;
    /// The animator controller of the rig's states.
    static constexpr const char* kController = "CameraRig";
    /// Levels on which getting ready neither offers a trade nor re-frames (tutorial moments).
    static constexpr int kNoReadyFramingLevels[2] = {31, 42};

    CameraManager() = default;
    /// Copies the settings; the copy finds its own parts.
    CameraManager(const CameraManager& other)
        : ComponentT(other), mFightingTargetRadiusOffset(other.mFightingTargetRadiusOffset) {}

    platform::Ref<platform::Animator> mAnimator;
    platform::Ref<CameraTargetGroup> mReadyFightingTargetGroup;
    platform::Ref<platform::Transform> mReadyFightingEnemyTarget;
    platform::Ref<CameraTargetGroup> mFightingTargtGroup;
    platform::Ref<platform::Transform> mFightingCenter;
    /// Extra radius of the fight framing; bombers and bosses raise it while they fight.
    float mFightingTargetRadiusOffset = 1;

    /// Builds the rig in the scene being built: the object "CameraManager" with its animator, the two target
    /// groups, the enemy point at `enemy_point` and the fighting centre.
    static CameraManager& Create(const platform::Vector3& enemy_point);

    /// The next battle starts loading: radius offset 2, "scene_load".
    void SceneLoad();
    /// The battle is built: "ready_to_fight", then (but on levels 31 and 42) a pending trade offer and the
    /// ready framing.
    void ReadyToFight();
    /// Every unlocked slot in grid order and the enemy point, weight 1 each, radius 4.675 - 0.075 n for n
    /// unlocked slots.
    void UpdateCameraReadyTarget();
    /// One second into the fight: "fighting", then the fight framing.
    void BattleStart();
    /// Every frame of the fight: the fighting centre to the centre of the live teams, and the fight radius
    /// towards their spread plus the offset.
    void UpdateCameraFightingTarget();

    /// The ready radius for `unlocked_slots` slots, single precision as the framing uses it.
    static float ReadyTargetRadius(int unlocked_slots);

    /// The shots of the rig: how each state frames its group.
    static void SetUpRig(platform::CameraRig& rig, platform::CameraTargetGroup* ready,
                         platform::CameraTargetGroup* fighting);
    /// The rig on the main camera that follows this manager (null without a main camera).
    platform::CameraRig* rig() const { return mRig.get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    void FireTrigger(const char* trigger);
    /// Puts the rig on the main camera and points it at this manager's groups and animator.
    void AttachRig();

    platform::Ref<platform::CameraRig> mRig;
};

}  // namespace Vantor
