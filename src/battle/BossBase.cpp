/*
 * Runs a boss through a battle: creation fills its health, BattleStart sets it walking, and Update
 * steers it by force, turns it and counts down to AttackEnemy. A swing only fires an animator
 * trigger and holds the body; the blow lands when an animation event calls one of the hit methods,
 * and BossAttackFinish frees the body and picks the next target. Death follows the same pattern,
 * from IAmDead through the "Die" trigger to BossDieFinish. Struck units are kept as Refs and
 * checked again before each blow, since an earlier one may have removed them.
 */
#include "battle/BossBase.h"

#include "battle/BattleTable.h"
#include "battle/BoseBaseAnimation.h"
#include "battle/ColorManager.h"
#include "battle/RobotTeam.h"
#include "battle/TargetCandidates.h"
#include "core/GameLayers.h"
#include "grid/RobotTeamManager.h"
#include "hub/GamingPanel.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Random.h"
#include "platform/kernel/Time.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEmitter.h"
#include "presentation/CameraManager.h"
#include "presentation/EffectManager.h"

#include <algorithm>
#include <string>

namespace Vantor {

// ---------------------------------------------------------------------------------------------------
// Creation and start

void BossBase::InitAtCreation() {
    // Only a boss on the AI layer is marked and registered here; one on the player's side stays an
    // ordinary unit to blows that have a separate boss multiplier.
    if (gameObject().layer() == GameLayers::AI) {
        mIsBoss = true;
        if (RobotTeamManager* roster = RobotTeamManager::mInstance) roster->BossRegist(*this);
    }
    if (const ColorManager* colors = ColorManager::mInstance) {
        // Without a battle table the index is -1, which fails the range check and keeps the
        // present material.
        const int index = BattleTable::mInstance ? BattleTable::mInstance->mEnemyColor : -1;
        if (index >= 0 && index < static_cast<int>(colors->mEnemyDotMaterial.size()))
            mDotMat = colors->mEnemyDotMaterial[static_cast<size_t>(index)];
        else
            platform::Log::Warning("BossBase: enemy colour {} has no dot material; {} keeps its own", index,
                                   gameObject().name());
    }
    // Kept aside so that BattleStart can put the same force back, whatever has changed mForceFator
    // by then.
    mBossForceFactor = mForceFator;
    mIsPlayer = false;
    mCurrentHp = mHP;
    // The boss is moved by forces on its body, so the navigation agent must not drive it as well.
    if (auto* agent = mNavMesh.get()) agent->SetEnabled(false);
    // The attack animations' events reach the boss through the relay on its animated model.
    if (platform::Animator* animator = mAnimator.get())
        if (!animator->gameObject().GetComponent<BoseBaseAnimation>())
            animator->gameObject().AddComponent<BoseBaseAnimation>();
    // Comes after mCurrentHp is filled, so the panel can show the full value.
    if (GamingPanel* hud = GamingPanel::Current()) hud->UpdateBossHp();
}

void BossBase::BattleStart() {
    // StrikeArea tells friend from foe by this copy, so it must be taken before the first blow.
    mLayer = gameObject().layer();
    if (platform::Animator* animator = mAnimator.get()) animator->SetTrigger("Walk");
    if (CameraManager* camera = CameraManager::mInstance)
        camera->mFightingTargetRadiusOffset = kCameraRadiusOffset;
    if (RobotTeam* team = mRobotTeam.get()) team->SeparateTheTeam();
    // Set after the team is separated, so the boss enters the fight with its creation-time force
    // in both fields.
    mForceFator = mBossForceFactor;
    mCurrentForceFator = mBossForceFactor;
}

// ---------------------------------------------------------------------------------------------------
// Per frame

void BossBase::Update() {
    if (mIsDead) return;
    if (mIsMoveBySelf) {
        const platform::Vector3 at = transform().position();
        // The team's re-targeting and the contacts re-aim the boss without its steering: it follows
        // whoever it is after, or it would push on towards the corpse of its last target.
        if (const RobotBase* attack = mAttackTarget.get(); attack && attack->IsLiving())
            if (mTarget.get() != &attack->transform()) mTarget = &attack->transform();
        // The direction is normalised, so the push is equally strong at any distance to the
        // target.
        if (const platform::Transform* steer = mTarget.get())
            if (platform::Rigidbody* body = mRigidbody.get())
                body->AddForce((steer->position() - at).normalized() * mCurrentForceFator);
        // Runs after the steering, so a newly chosen target is pushed towards from the next frame
        // but already faced in this one.
        if (!TargetLives()) BossFindATarget(false);

        const RobotBase* attack = mAttackTarget.get();
        const platform::Transform* steer = mTarget.get();
        if (steer || (attack && attack->IsLiving())) {
            // The condition above guarantees a source: without an attack target, steer is not
            // null.
            platform::Vector3 look = (attack ? attack->transform().position() : steer->position()) - at;
            // A boss turns about the vertical only: a target on a slope or in the air must not tip it over.
            look.y = 0;
            // A target straight above or below leaves no horizontal direction to look along, so
            // the boss keeps its rotation.
            if (look.sqrMagnitude() > 1e-8f) {
                const platform::Quaternion wanted = platform::Quaternion::LookRotation(look);
                // At 60 frames a second this is 5 / 60, about 0.083: each frame closes about a
                // twelfth of the remaining angle, so the turn slows as it nears the target.
                const float t = static_cast<float>(platform::Time::deltaTime()) * kTurnRate;
                transform().SetRotation(platform::Quaternion::Slerp(transform().rotation(), wanted, t));
            }
        }
    }
    if (mIsAttacking) {
        mCurrentCD -= static_cast<float>(platform::Time::deltaTime());
        // AttackEnemy has to set mCurrentCD again on each path, swing or not; otherwise it would
        // be called every frame.
        if (mCurrentCD <= 0) AttackEnemy();
    }
}

// ---------------------------------------------------------------------------------------------------
// Targets

void BossBase::BossFindATarget(bool contain_last) {
    // Gathers the living units of the opposing teams and draws one at random. The current target
    // is left out unless contain_last is true. On any early return the old target and steering
    // stay as they were.
    mRobotFindList.clear();
    const RobotTeamManager* roster = RobotTeamManager::mInstance;
    if (!roster) return;
    const int layer = gameObject().layer();
    const std::vector<platform::Ref<RobotTeam>>* teams = nullptr;
    if (layer == GameLayers::AI)
        teams = &roster->mTeamInBattleList;
    else if (layer == GameLayers::Player)
        teams = &roster->mEnemyTeamInBattleList;
    // A boss on neither of the two layers has no opposing side to search.
    if (!teams) return;

    const RobotBase* last = contain_last ? nullptr : mAttackTarget.get();
    for (const auto& ref : *teams) {
        const RobotTeam* team = ref.get();
        if (!team || team->mIsAllDead) continue;
        for (RobotBase* unit : team->Units())
            if (unit->mCurrentHp > 0 && unit != last) mRobotFindList.emplace_back(unit);
    }
    // This is also the case when the current target is the last enemy alive: it was left out, so
    // the boss stays on it.
    if (mRobotFindList.empty()) return;
    RobotBase* chosen = mRobotFindList[static_cast<size_t>(platform::Random::Range(
                                           0, static_cast<int>(mRobotFindList.size())))]
                            .get();
    // Both fields change together: mAttackTarget serves the distance and life checks, mTarget the
    // steering.
    mAttackTarget = chosen;
    mTarget = &chosen->transform();
}

bool BossBase::TargetLives() const {
    const RobotBase* target = mAttackTarget.get();
    return target && target->IsLiving();
}

bool BossBase::EnemyInReach() const {
    // The contact test lets a boss strike whoever blocks its way while its chosen target is still
    // far off.
    return TargetWithin(kReach) || FirstLivingContact() != nullptr;
}

bool BossBase::TargetWithin(float distance) const {
    const RobotBase* target = mAttackTarget.get();
    return target && target->IsLiving() && DistanceTo(*target) <= distance;
}

// ---------------------------------------------------------------------------------------------------
// Swings and blows

void BossBase::Swing(const char* trigger) {
    if (platform::Animator* animator = mAnimator.get()) animator->SetTrigger(trigger);
    // Only BossAttackFinish releases the body again, so a swing's animation must raise that event
    // or the boss stays held.
    if (platform::Rigidbody* body = mRigidbody.get()) body->SetIsKinematic(true);
    mCurrentCD = mAttackCD;
}

bool BossBase::WaitUntilInReach() {
    if (EnemyInReach()) return false;
    // A short wait in place of the full cooldown, so the boss swings soon after it arrives. On
    // true the caller must not swing.
    mCurrentCD = kRecheckSeconds;
    return true;
}

void BossBase::SwingOneOfThree() {
    if (WaitUntilInReach()) return;
    const int draw = platform::Random::Range(1, 300);
    // Draws 1 to 100, 101 to 200 and 201 to 299 give chances of 100, 100 and 99 in 299.
    Swing(draw <= 100 ? "Attack" : draw <= 200 ? "Attack_Left" : "Attack_Right");
}

void BossBase::BossAttackFinish() {
    if (platform::Rigidbody* body = mRigidbody.get()) body->SetIsKinematic(false);
    // Passing false leaves out the target just attacked, which is what makes the boss turn to
    // someone else after a swing.
    BossFindATarget(false);
}

// Empty rather than pure, so a boss overrides only the hits its animations use and the relay can
// call any of them.
void BossBase::BossAttack1Hit() {}
void BossBase::BossAttack2Hit() {}
void BossBase::BossAttack3Hit() {}

// Finds the units in the sphere, then pushes and hurts them one by one. The push runs away from
// the boss, not from the centre, and also moves units of the boss's own side.
int BossBase::StrikeArea(const platform::Vector3& centre, const AreaBlow& blow) {
    std::vector<platform::Collider*> colliders;
    platform::Physics::OverlapSphere(centre, blow.radius, platform::Physics::kDefaultRaycastLayers,
                                     colliders);
    // Collect first: a blow kills, and a death may change colliders the query handed out.
    std::vector<platform::Ref<RobotBase>> units;
    for (platform::Collider* collider : colliders) {
        RobotBase* unit = collider->gameObject().GetComponent<RobotBase>();
        if (!unit || unit == this) continue;
        const platform::Handle handle = unit->handle();
        // A unit with several colliders in the sphere appears once for each; comparing handles
        // keeps it from being struck twice by one blow.
        if (std::none_of(units.begin(), units.end(),
                         [handle](const auto& u) { return u.handle() == handle; }))
            units.emplace_back(unit);
    }
    int struck = 0;
    for (const auto& ref : units) {
        RobotBase* unit = ref.get();
        // Tested here rather than while collecting, because an earlier blow in this loop may have
        // killed or removed the unit.
        if (!unit || (unit->mIsDead && !blow.pushes_dead)) continue;
        PushAway(*unit, blow.force);
        // Counts units of the boss's own side too, and those without a body to push.
        ++struck;
        if (unit->mIsDead || unit->gameObject().layer() == mLayer) continue;
        // With mDamage 20, multiplier 0.5 and boss multiplier 2, an ordinary unit takes 10 and a
        // boss 40. Without a boss multiplier both take 10.
        const float m = unit->mIsBoss && blow.boss_multiplier ? *blow.boss_multiplier : blow.multiplier;
        unit->TakeDamage(mDamage * m);
    }
    return struck;
}

void BossBase::PushAway(RobotBase& unit, float force) const {
    platform::Rigidbody* body = unit.mRigidbody.get();
    if (!body) return;
    body->AddForce((unit.transform().position() - transform().position()).normalized() * force);
}

void BossBase::VibrateMedium() const {
    // The haptics manager's medium pulse goes here once it exists; it rate-limits and honours the switch.
}

void BossBase::PlayParticle(platform::GameObject* part) {
    if (!part) return;
    part->SetActive(true);
    // A part without an emitter is still shown.
    if (platform::ParticleEmitter* emitter = part->GetComponent<platform::ParticleEmitter>()) emitter->Play();
}

platform::Vector3 BossBase::PointOrSelf(const platform::Transform* point) const {
    return point ? point->position() : transform().position();
}

platform::Vector3 BossBase::Midway(const platform::Transform* a, const platform::Transform* b) const {
    if (!a || !b) return transform().position();
    return (a->position() + b->position()) * 0.5f;
}

// ---------------------------------------------------------------------------------------------------
// Damage and death

void BossBase::TakeDamage(float damage) {
    // Hits on a fallen boss end here, so the panel hears nothing of them.
    if (mIsDead) return;
    RobotBase::TakeDamage(damage);
    if (GamingPanel* hud = GamingPanel::Current()) hud->BossTakeDamage();
}

void BossBase::IAmDead() {
    if (mIsDead) return;
    // Set before anything else, so a second call during the steps below returns at once and the
    // gold is paid only once.
    mIsDead = true;
    // BossFindATarget selects by health, so zero keeps the corpse out of other bosses' draws.
    mCurrentHp = 0;
    TargetCandidates::NoteDeath(*this);
    if (UnitLook* look = mRenderer.get()) look->SyncRenderer();  // the corpse greys

    EffectManager* fx = EffectManager::mInstance;
    if (!mIsPlayer) {
        const int gold = BossDeathGold(IdLevel(), mRobotUnitType);
        if (BattleTable* table = BattleTable::mInstance) table->mScore += gold;
        if (fx) fx->mGetScoreUp("+ " + std::to_string(gold), transform());
        if (GamingPanel* hud = GamingPanel::Current()) hud->AddScore(gold);
    }
    const platform::Vector3 at = transform().position();
    // The small lift keeps a player-side dot from lying in the same plane as an enemy dot on level
    // ground.
    if (fx) fx->CreateDeadDot(OnPlayerLayer() ? at + platform::Vector3{0, 0.01f, 0} : at, mDotMat);
    if (platform::Animator* animator = mAnimator.get()) animator->SetTrigger("Die");
    // A fallen boss leaves the unit counts like any unit.
    if (GamingPanel* hud = GamingPanel::Current()) hud->NoteUnitCountsChanged();
}

void BossBase::BossDieFinish() {
    if (EffectManager* fx = EffectManager::mInstance) fx->BossDieEffect(transform().position());
    // Reached through the event of the death animation, so the boss stays visible until that has
    // played.
    Invoke([this] { ShotThisGameobeject(); }, kHideDelay);
}

int BossBase::BossDeathGold(int id_level, RobotUnitType type) {
    // The units' table without the bonus of id level 6, which goes by a template level a boss does not have.
    return DeathGold(id_level, type, 0);
}

// ---------------------------------------------------------------------------------------------------
// Lifecycle

void BossBase::DropLinks() {
    // Clears the links this class adds to the unit's. CollectParts finds the animator again, and
    // BossFindATarget refills the list.
    RobotBase::DropLinks();
    mAnimator.Reset();
    mRobotFindList.clear();
}

void BossBase::CollectParts() {
    // The base must collect first, as the next line copies the animator from its field.
    RobotBase::CollectParts();
    mAnimator = mMeshAnimator;
}

platform::Ref<platform::Transform> BossBase::FindPoint(const char* name) const {
    // A missing name gives an empty link, which PointOrSelf and Midway turn into the boss's own
    // position.
    return transform().Find(name);
}

platform::Ref<platform::GameObject> BossBase::FindPart(const char* name) const {
    platform::Transform* t = transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace Vantor
