#pragma once

#include "battle/RobotBase.h"

#include <optional>
#include <vector>

namespace Vantor {

/// A boss: one large unit with its own animator and steering and a few area blows, triggered by events
/// of its attack animations (relayed by BoseBaseAnimation, which the boss adds to its animated model when
/// the model lacks one).
///
/// It replaces the unit's creation, per-frame step, start, damage and death: it steers by force towards
/// a randomly chosen enemy, counts its cooldown down once it has touched the other side, and after every
/// swing turns to another random living enemy.
class BossBase : public LinkFreeComponentT<BossBase, RobotBase> {
public:
    /// One area blow: every unit within `radius` of the centre is pushed away from the boss with `force`;
    /// those of the other side take the boss's damage times the multiplier.
    struct AreaBlow {
        AreaBlow(float radius_m, float force_n, float damage_multiplier)
            : radius(radius_m), force(force_n), multiplier(damage_multiplier) {}
        float radius;
        float force;
        float multiplier;
        /// The multiplier against bosses (`mIsBoss`), when it differs.
        std::optional<float> boss_multiplier;
        /// Dead units are pushed too (never hurt again).
        bool pushes_dead = false;
    };

    /// The boss's own animator ("Walk", "Attack", "Attack_Left", "Attack_Right", "Attack1", "Attack2",
    /// "Die").
    platform::Ref<platform::Animator> mAnimator;
    int mLayer = 0;
    float mBossForceFactor = 0;
    std::vector<platform::Ref<RobotBase>> mRobotFindList;

    /// Turn rate of the steering: the rotation moves this fraction per second towards the look direction.
    static constexpr float kTurnRate = 5;
    /// How far the fight camera's target radius grows while a boss fights.
    static constexpr float kCameraRadiusOffset = 4;
    /// Seconds from the end of the death animation to the boss's disappearance.
    static constexpr float kHideDelay = 0.15f;
    /// A target farther than this is not swung at (the boss robot: this far or farther).
    static constexpr float kReach = 5;
    /// Seconds until a boss whose target is out of reach looks again.
    static constexpr float kRecheckSeconds = 0.3f;

    void BattleStart() override;
    void TakeDamage(float damage) override;
    void IAmDead() override;

    // Boss operations, in slot order after the unit's.
    virtual void BossAttack1Hit();
    virtual void BossAttack2Hit();
    virtual void BossAttack3Hit();
    virtual void BossAttackFinish();
    virtual void BossDieFinish();
    virtual void BossFindATarget(bool contain_last = false);

    /// Gold a boss pays at death, by its id level and kind (no talent factor).
    static int BossDeathGold(int id_level, RobotUnitType type);

    void DropLinks() override;
    void Update() override;

protected:
    void CollectParts() override;
    void InitAtCreation() override;
    /// A named part of the boss's subtree ("FrontPoint", "LeftHandPoint", ...), none when missing.
    platform::Ref<platform::Transform> FindPoint(const char* name) const;
    platform::Ref<platform::GameObject> FindPart(const char* name) const;

    /// Strikes every unit around `centre`; returns the number of units pushed. Vibration is the caller's.
    int StrikeArea(const platform::Vector3& centre, const AreaBlow& blow);
    /// Pushes `unit` with `force` along the way from the boss to it.
    void PushAway(RobotBase& unit, float force) const;
    /// The attack target exists, lives and stands within `distance`.
    bool TargetWithin(float distance) const;
    /// The attack target exists and lives.
    bool TargetLives() const;
    /// A swing would meet someone: the attack target lives within `kReach`, or a living enemy touches the
    /// boss.
    bool EnemyInReach() const;
    /// Starts a swing: fires `trigger`, holds the body in place until BossAttackFinish, restarts the
    /// cooldown.
    void Swing(const char* trigger);
    /// The attack choice of the bosses with three swings: a draw from 1 to 299 picks "Attack" (up to 100),
    /// "Attack_Left" (up to 200) or "Attack_Right". With nobody in reach it walks on and looks again soon.
    void SwingOneOfThree();
    /// With nobody in reach the boss walks on and looks again after `kRecheckSeconds` (true). A swing holds
    /// the boss in place, so swinging at the air every cooldown would keep it from ever reaching anyone.
    bool WaitUntilInReach();
    /// The medium pulse that ends most blows.
    void VibrateMedium() const;
    /// Shows and restarts a particle part of the boss.
    static void PlayParticle(platform::GameObject* part);
    /// Midpoint of two points; the boss's own position when either is missing.
    platform::Vector3 Midway(const platform::Transform* a, const platform::Transform* b) const;
    /// The point's position, the boss's own when the point is missing.
    platform::Vector3 PointOrSelf(const platform::Transform* point) const;
};

}  // namespace Vantor
