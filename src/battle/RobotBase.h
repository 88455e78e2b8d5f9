#pragma once

#include "battle/ArrowResult.h"
#include "battle/RobotUnitType.h"
#include "battle/UnitLook.h"
#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"
#include "platform/kernel/Vector3.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {
class Animator;
struct AnimatorState;
class Collider;
class GameObject;
class NavMeshAgent;
class Rigidbody;
class Transform;
}  // namespace platform

namespace Vantor {

class RobotTeam;

/// Clone for the unit and team classes: the copy keeps every value and loses every reference, which
/// its Awake collects again from its own subtree (so a copy never points into its source).
template <class Derived, class Base>
class LinkFreeComponentT : public Base {
public:
    using Base::Base;
    std::unique_ptr<platform::Component> Clone() const override {
        auto copy = std::make_unique<Derived>(static_cast<const Derived&>(*this));
        copy->DropLinks();
        return copy;
    }
    uint8_t Phases() const override { return platform::Component::PhasesFor<Derived>(*this); }
};

/// One fighting unit of a team: stats, target, movement, attack cycle, damage and death. Every unit kind
/// and boss derives from it and replaces single virtual operations.
///
/// On the grid a unit only shows: it dangles while its team is held ("catch", `mDogZhuaqu`), is dimmed
/// through its renderer's materials while it cannot merge with the held team, goes back to "idle", and
/// cheers after a won battle.
class RobotBase : public LinkFreeComponentT<RobotBase, platform::Component> {
public:
    // What every frame reads comes first, beside the component's own header that the frame's loop has
    // just read: a fight walks hundreds of units, and each further cache line of a unit is a miss.
    /// Set in battle through IAmDead only, which also tells the target searches' index.
    bool mIsDead = false;
    bool mIsWin = false;
    /// Dead, and its own update has since stopped it and switched its agent off; cleared by each death.
    bool mStoodDown = false;
    /// Dead and flung without a collider: it falls until it leaves the world (see StopOnceFallenOut).
    bool mFlung = false;
    bool mIsAttacking = false;
    bool IsBattle = false;
    bool mIsRunAway = false;
    bool mDogAttack = false;
    bool mDogZhuaqu = false;
    bool mDogAttackFrist = false;
    bool mIsAwardBoss = false;
    bool mIsAttacked = false;
    bool mIsPlayer = false;
    RobotUnitType mRobotUnitType = RobotUnitType::StickMan;
    int mUnitID = 101;
    /// The unit's own transform, kept at Awake beside the hot fields; see UnitTransform.
    platform::Transform* mOwnTransform = nullptr;
    platform::Ref<platform::NavMeshAgent> mNavMesh;
    platform::Ref<platform::Animator> mMeshAnimator;
    platform::Ref<RobotBase> mAttackTarget;
    std::vector<platform::Ref<RobotBase>> mEnemyInCollider;
    float mCurrentCD = 1;
    float mAnimationSpeed = 1;
    /// The animator state last looked at (every frame, and when a ranged attack starts) and what its name
    /// says; a running unit fires "walk" only while not in "walk".
    const platform::AnimatorState* mLookedAtState = nullptr;
    bool mInAttackState = false;
    bool mInWalkState = false;

    int mLevel = 1;
    platform::Ref<RobotTeam> mRobotTeam;
    platform::Ref<platform::Rigidbody> mRigidbody;
    platform::Ref<platform::Collider> mCollider;
    platform::Ref<UnitLook> mRenderer;
    float mHP = 100;
    float mDamage = 20;
    float mCurrentHp = 100;
    platform::Ref<platform::Transform> mTarget;
    platform::Vector3 mForceDirection{1, 0, 0};
    float mForceFator = 3;
    float mCurrentForceFator = 1;
    float mAttackCD = 1;
    bool mIsMoveBySelf = false;
    bool mIsLookAtTarget = false;
    bool mIsBoss = false;
    bool mIsDogAttacked = false;
    float mPowerUpRate = 1;
    ArrowResult mArrowResult = ArrowResult::ooops;
    UnitMaterial mDotMat{"PlayerDot", platform::Color::FromRgb(0x1d3a5c)};
    platform::Ref<platform::GameObject> mPerfectTail;
    float mLastFindTargetTime = 0;
    /// Left empty: the target search reads its candidates from TargetCandidates instead of copying them.
    std::vector<platform::Ref<RobotBase>> target_random;
    UnitMaterial DeadMat = UnitLook::DeadMaterial();
    platform::Vector3 mAwardBossPos{0, 0, -50};
    /// The renderer's own materials, kept while the grid dims the unit.
    std::vector<UnitMaterial> mMaterial;

    /// Numbers of the combat rules.
    static constexpr float kLevelOneHp = 100000;
    static constexpr float kKeepDistance = 10;  ///< chair throwers and bombers shoot from this far
    static constexpr float kRangedWalkSpeed = 0.8f;
    static constexpr float kMeleeMinSpeed = 2;
    static constexpr float kMeleeMaxSpeed = 5;
    static constexpr float kRunAwaySpeed = 15;   ///< the first leg of running away
    static constexpr float kTouchSlack = 0.05f;  ///< metres of gap still counted as touching
    static constexpr float kRunningSpeed = 10;   ///< every frame after it
    static constexpr float kCorpsePush = 450.5f;
    /// A living unit below this height has been pressed out of the field and has left the battle.
    static constexpr float kFallOutHeight = -5;

    // Battle operations, in slot order.
    virtual void FindAttckTarget(const std::vector<platform::Ref<RobotTeam>>& enemy_team_list,
                                 bool is_allow_the_same = true);
    virtual void ReleaseBattle();
    virtual void BattleStart();
    virtual void PlayAnimatorWalk();
    virtual void SeperateFromTeam(const platform::Vector3& velocity);
    virtual void AttackEnemy();
    virtual void AttackEnemy2();
    virtual void AddAttackEffect();
    virtual void AttackRobot(RobotBase& robot);
    virtual void AttackRobot2(RobotBase& robot);
    virtual void TakeDamage(float damage);
    virtual void IAmDead();

    /// Leave the field towards `mAwardBossPos`.
    void RunAway();
    /// Starts a ranged unit's attack animation (delayed from PlayAnimatorWalk).
    void PlayArcherArrackAnim();
    /// Hides the unit's object.
    void ShotThisGameobeject();

    // On the grid.
    /// Fires a trigger on the unit's animator, when it has one.
    void FireTrigger(const char* trigger);
    /// The team is picked up (true: held flag set, "catch") or put down (false: held flag cleared).
    void SetHeld(bool held);
    /// Keeps the renderer's materials in `mMaterial` and draws every slot with `dim`.
    void DimWith(const UnitMaterial& dim);
    /// Gives every slot i below the size of `mMaterial` back its kept material.
    void RestoreMaterials();
    /// The side won: stop, and cheer (win flag set, self-moving cleared, animation speed 1, "cheer2").
    void Cheer();

    /// Level of the id (`mUnitID` mod 100), which the combat rules test apart from `mLevel`.
    int IdLevel() const { return mUnitID % 100; }
    /// The bonus target of a bonus level (`mIsAwardBoss` with id level 6).
    bool IsBonusTarget() const { return mIsAwardBoss && IdLevel() == 6; }
    /// Chair throwers and bombers, which keep their distance and throw.
    bool KeepsDistance() const {
        return mRobotUnitType == RobotUnitType::ChairThrower || mRobotUnitType == RobotUnitType::bomber;
    }
    /// The unit stands on the layer "Player".
    bool OnPlayerLayer() const;
    /// Distance between the two units' positions (metres).
    float DistanceTo(const RobotBase& other) const;
    /// Whether `robot` is among `mEnemyInCollider`.
    bool HasContact(const RobotBase& robot) const;
    /// The two units' bodies touch (gap within `kTouchSlack`), whether or not physics reported a contact.
    bool Touches(const RobotBase& other) const;
    /// Horizontal radius of the unit's collider in world units (0 without one).
    float BodyRadius() const;

    /// Gold an enemy unit pays at death before the talent (by id level, kind and template level).
    static int DeathGold(int id_level, RobotUnitType type, int level);
    /// `gold` times (1 + 0.02 x `gold_talent_level`), in single precision as the score has always used.
    static float GoldWithTalent(int gold, int gold_talent_level);
    /// The popup text of a gold amount: general format, at most 7 significant digits ("106", "180.2").
    static std::string GoldText(float gold);
    /// The unit's object exists and it is not dead. Asked for hundreds of units a frame: a live component
    /// (enabled on an active object) is neither destroyed nor on a destroyed object, as teardown disables
    /// every component before it marks anything, so only a disabled unit costs the looks further away.
    bool IsLiving() const { return !mIsDead && (live() || (IsAlive() && gameObject().IsAlive())); }
    /// The unit's transform. The frame's walks read the pose of hundreds of units, and reaching it through
    /// the object would cost a further cache miss for each.
    platform::Transform& UnitTransform() const { return mOwnTransform ? *mOwnTransform : transform(); }
    /// The unit belongs to the archer classes (chair thrower, bomber, magic user).
    virtual bool IsArcher() const { return false; }

    /// Drops every reference (subtree parts, team, targets, contacts); Awake collects them again.
    virtual void DropLinks();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter(const platform::Contact& contact) override;
    void OnCollisionExit(const platform::Contact& contact) override;
    void OnTriggerEnter(const platform::Contact& contact) override;

protected:
    /// Walks towards `point` at `speed` over the nav mesh (switching the agent on when it is off).
    void WalkTo(const platform::Vector3& point, float speed);
    /// Navigation speed 0 (the unit stands), when the agent is on.
    void Stand();
    /// Turns about the vertical axis to face `point`.
    void FaceTowards(const platform::Vector3& point);
    /// "attack" on the player's side, "attack2" on the enemy's.
    void FireAttackTrigger();
    /// Drops the dead and destroyed units from `mEnemyInCollider`.
    void DropDeadContacts();
    /// The first living contact, nullptr when none.
    RobotBase* FirstLivingContact() const;
    /// Who a melee blow lands on: the first living contact, else a living target the unit touches.
    RobotBase* StrikeVictim() const;
    /// The target is too far to strike under the attack rules (neither side of level 6 or 7, not won, > 3).
    bool TargetIsFar(const RobotBase& target) const;
    /// A running unit becomes a trigger that no longer falls: the agent keeps it on the ground.
    void BecomeRunningGhost();
    /// The enemy side's gold for this unit's death: score, popup and HUD.
    void PayDeathGold();
    /// The death pose; returns true when the corpse was pushed.
    bool PlayDeathAnimation();
    /// A flung corpse has no collider and would fall for ever, stepped by the physics every step; once out
    /// of the world it stops there.
    void StopOnceFallenOut();

    /// Reads the animator's current state into the two flags.
    void LookAtAnimatorState(const platform::Animator& animator);
    /// Collects the parts of the unit's own subtree.
    virtual void CollectParts();
    /// The creation step: side from the layer, navigation agent off, perfect trail hidden, animator speed 1.
    virtual void InitAtCreation();
};

}  // namespace Vantor
