#pragma once

#include "battle/ArrowResult.h"
#include "battle/RobotBase.h"
#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"
#include "platform/kernel/Vector3.h"

#include <string>
#include <vector>

namespace platform {
class Animator;
class Collider;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace platform

namespace Vantor {

/// A squad of identical units under one parent object: what a grid slot holds and what goes into battle,
/// where it breaks apart into its units.
///
/// On the grid the team's own animator plays its appearance ("ShowUp", whose events make the units
/// visible and play the landing effect), "Selected" while held and "Idle"; the team-wide helpers below
/// hand the grid's held flag, dimming and cheer to every unit.
///
/// In battle the team hands its launch data to its units and separates as its first unit starts; from then
/// on it only keeps count (living units, their centre, the all-dead flag the battle's end check reads) and
/// sends units without a living target searching again.
class RobotTeam : public LinkFreeComponentT<RobotTeam, platform::Component> {
public:
    int mTeamID = 101;
    std::string mTeamName = "Officer";
    platform::Ref<platform::Animator> mAnimator;
    platform::Ref<platform::Rigidbody> mRigidbody;
    platform::Ref<platform::Collider> mCollider;
    /// The units, in template order; collected from the children at Awake. A destroyed unit leaves it.
    std::vector<platform::Ref<RobotBase>> mRobotList;
    platform::Ref<platform::Transform> mMoveTarget;
    platform::Vector3 mForceDirection{1, 0, 0};
    float mForceFator = 1;
    float mCurrentForceFator = 1;
    bool mIsInBattle = false;
    bool mIsSeparated = false;
    bool mIsSeperateHitTeammate = false;
    std::vector<platform::Ref<RobotTeam>> mEnemyTeamList;
    /// Sprite names: 0 the ordinary icon, 1 the boss-won icon, 2 the icon of level 2 and up.
    std::vector<std::string> mTeamIconSprite;
    float mPowerUpRate = 1;
    ArrowResult mArrowResult = ArrowResult::ooops;
    platform::Ref<platform::GameObject> m5StarGrow;
    platform::Vector3 mVelocity;
    platform::Vector3 mTeamMemberCenter;
    bool mIsAllDead = false;
    float mLastFindTargetTime = 0;
    /// Random id of the team's march, drawn at every start.
    std::string mMoveID;
    // The grid's handling of teams (level-six unlock effect, take-or-merge flag, the upgrade effect).
    platform::Ref<platform::GameObject> mUnLockSixEffect;
    bool mIsGetOrFuse = false;
    platform::Ref<platform::GameObject> mRepUp;

    // Battle operations, in slot order.
    virtual void StartBattle();
    virtual bool IsRunOver();
    virtual void UpdateTargetWhenSeparated();

    /// Breaks the team into individually acting units (once per battle).
    void SeparateTheTeam();
    /// The per-frame bookkeeping: living units, centre, all-dead flag, the move marker and re-targeting.
    void UpdateTarget();
    /// Every unit without a living target searches again.
    void ChangeTarget();
    /// Probes 5 m ahead; a collider of the other side there separates the team.
    void CheckForwardEnemy();
    /// Releases every unit (each destroys itself) and forgets the battle references.
    void ReleaseBattle();

    /// Appearance animation events.
    void RobotTeamShowUp();
    void RobotTeamShowUpAnimStart();

    // On the grid.
    /// Team kind (id / 100) and level (id % 100).
    int Kind() const { return mTeamID / 100; }
    int Level() const { return mTeamID % 100; }
    /// Fires a trigger on the team's animator ("ShowUp", "Selected", "Idle"), when it has one.
    void FireTrigger(const char* trigger);
    /// Fires `trigger` on every living unit's animator ("idle", "catch", ...).
    void FireUnitTrigger(const char* trigger);
    /// Picked up (every unit: held flag, "catch") or put down (held flag cleared).
    void SetHeld(bool held);
    /// Every unit keeps its materials and is drawn with `dim`.
    void DimUnits(const UnitMaterial& dim);
    /// Every unit gets its kept materials back.
    void RestoreUnitMaterials();
    /// Every living unit cheers.
    void Cheer();
    /// The units that still exist, in list order.
    std::vector<RobotBase*> Units() const;
    /// The units that exist and are not dead.
    int LivingCount() const;
    /// Forgets a unit (a destroyed one tells its team).
    void RemoveRobot(const RobotBase& robot);

    virtual void DropLinks();

    /// The side a body fights on: the layer of the team it belongs to, else its own layer.
    static int SideOf(const platform::GameObject& body);
    /// Seconds of the game clock after which the per-frame check re-targets (stamp set to 0 at start).
    static constexpr float kChangeTargetSeconds = 3;
    /// How far ahead of the team its move marker goes at start, and how far the forward probe reaches.
    static constexpr float kMoveTargetDistance = 100;
    static constexpr float kForwardProbeDistance = 5;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

protected:
    void CollectUnits();
    /// The move marker: the child "MoveTarget", made at the first start.
    platform::Transform& MoveTarget();
    /// Whether the unit's target is missing, destroyed or dead.
    static bool NeedsTarget(const RobotBase& unit);
    /// Every unit that needs a target searches, in list order.
    void RetargetUnits(bool is_allow_the_same);
    /// The target of the last unit in the list that has one (dead or alive); nullptr when none has.
    const RobotBase* LastTarget() const;
};

}  // namespace Vantor
