#include "battle/RobotTeam.h"

#include "core/GameLayers.h"
#include "core/StringManager.h"
#include "grid/RobotTeamManager.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Random.h"
#include "platform/kernel/Ray.h"
#include "platform/kernel/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "presentation/AudioManager.h"
#include "presentation/EffectManager.h"

#include <algorithm>

namespace Vantor {
namespace {

constexpr const char* kMoveTargetName = "MoveTarget";
constexpr int kMoveIDLength = 20;
/// The separation's speed factor for a whole team, drawn from this range.
constexpr float kSeparationFactorMin = 0.5f;
constexpr float kSeparationFactorMax = 1.5f;
/// Seconds the landing sound keeps its player.
constexpr float kLandingSoundSeconds = 3;

platform::GameObject* ChildObject(const platform::Transform& root, const char* name) {
    platform::Transform* t = root.Find(name);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

platform::Transform& RobotTeam::MoveTarget() {
    if (platform::Transform* marker = mMoveTarget.get()) return *marker;
    platform::Transform* marker = transform().Find(kMoveTargetName);
    if (!marker) marker = &platform::GameObject::Create(kMoveTargetName, &transform())->transform();
    mMoveTarget = marker;
    return *marker;
}

bool RobotTeam::NeedsTarget(const RobotBase& unit) {
    const RobotBase* target = unit.mAttackTarget.get();
    return !target || !target->IsLiving();
}

int RobotTeam::SideOf(const platform::GameObject& body) {
    // A team's block lies on the grid's own layer; it fights for the side of its team.
    if (const RobotTeam* team = body.GetComponentInParent<RobotTeam>()) return team->gameObject().layer();
    return body.layer();
}

void RobotTeam::StartBattle() {
    MoveTarget().SetPosition(transform().position() + mForceDirection * kMoveTargetDistance);
    mIsInBattle = true;
    mIsSeparated = false;
    if (platform::Animator* animator = mAnimator.get()) animator->SetEnabled(false);
    if (!mRigidbody || !mCollider) {
        if (platform::GameObject* root = ChildObject(transform(), "robot_root")) {
            mRigidbody = root->GetComponent<platform::Rigidbody>();
            mCollider = root->GetComponent<platform::Collider>();
        }
    }
    const bool has_spear = std::any_of(
        mRobotList.begin(), mRobotList.end(),
        [](const platform::Ref<RobotBase>& u) { return u && u->mRobotUnitType == RobotUnitType::spear; });
    // Spear units (dogs) keep the block still: they wait and leap on their own.
    if (!has_spear) {
        if (platform::Rigidbody* body = mRigidbody.get()) body->SetIsKinematic(false);
        if (platform::Collider* collider = mCollider.get()) collider->SetEnabled(true);
    }
    mCurrentForceFator = mForceFator;

    const RobotTeamManager* roster = RobotTeamManager::mInstance;
    if (roster)
        mEnemyTeamList = gameObject().layer() == GameLayers::Player ? roster->mEnemyTeamInBattleList
                                                                    : roster->mTeamInBattleList;
    else
        mEnemyTeamList.clear();

    // The first unit's start separates the team; the others are separated before their own start runs.
    const std::vector<platform::Ref<RobotBase>> units = mRobotList;
    for (const auto& ref : units) {
        RobotBase* unit = ref.get();
        if (!unit) continue;
        unit->mRobotTeam = this;
        unit->mPowerUpRate = mPowerUpRate;
        unit->mForceFator = mForceFator;
        unit->mArrowResult = mArrowResult;
        unit->BattleStart();
        SeparateTheTeam();
    }

    mLastFindTargetTime = 0;
    mMoveID = StringManager::getRndomString(kMoveIDLength);
    if (platform::GameObject* glow = m5StarGrow.get()) glow->SetActive(false);
}

void RobotTeam::SeparateTheTeam() {
    if (mIsSeparated) return;
    mIsSeparated = true;

    const std::vector<RobotBase*> units = Units();
    for (RobotBase* unit : units) {
        if (unit->mAttackTarget) continue;
        // Dogs pick their own targets when they leap.
        if (unit->mRobotUnitType == RobotUnitType::spear && !unit->mDogAttack) continue;
        unit->FindAttckTarget(mEnemyTeamList, true);
    }

    const float r = platform::Random::Range(kSeparationFactorMin, kSeparationFactorMax);
    for (RobotBase* unit : units) {
        if (!unit->IsLiving()) continue;
        unit->SeperateFromTeam(mVelocity);
        unit->mCurrentForceFator = r * unit->mForceFator;
    }

    if (platform::Rigidbody* body = mRigidbody.get()) body->SetIsKinematic(true);
    if (platform::Collider* collider = mCollider.get()) collider->SetEnabled(false);
    UpdateTargetWhenSeparated();
}

void RobotTeam::RetargetUnits(bool is_allow_the_same) {
    // By index and without a copy: this runs several times a frame per team, and a search never changes the
    // list (destroyed units leave it only at the end of the frame). Every form of the search ignores a dead
    // searcher, so the dead are passed over without looking at their targets.
    for (size_t i = 0; i < mRobotList.size(); ++i)
        if (RobotBase* unit = mRobotList[i].get(); unit && !unit->mIsDead && NeedsTarget(*unit))
            unit->FindAttckTarget(mEnemyTeamList, is_allow_the_same);
}

void RobotTeam::UpdateTargetWhenSeparated() {
    RetargetUnits(false);
}

void RobotTeam::ChangeTarget() {
    RetargetUnits(true);
}

void RobotTeam::UpdateTarget() {
    // The stamp is never advanced: past 3 s of game time, once any unit has a target, the check runs every
    // frame. One run per frame is enough: it leaves every searcher with a living target or with nothing
    // to find, so running it again changes nothing (no unit dies in between, and a search that finds no
    // candidate draws no random number).
    const bool change_due = platform::Time::time() - mLastFindTargetTime >= kChangeTargetSeconds;

    // One walk over the living gathers their centre and whether the check would ask anybody at all
    // (usually nobody lacks a target, and the check's own walk is skipped); the last target in list order,
    // dead or alive, is found from the back, where it usually is the last unit's.
    platform::Vector3 sum;
    int count = 0;
    bool someone_searches = false;
    for (const auto& ref : mRobotList) {
        const RobotBase* unit = ref.get();
        if (!unit || unit->mIsDead) continue;
        if (change_due && !someone_searches && NeedsTarget(*unit)) someone_searches = true;
        if (!unit->IsLiving()) continue;
        sum += unit->UnitTransform().position();
        ++count;
    }
    mIsAllDead = count == 0;
    if (count > 0) mTeamMemberCenter = sum / static_cast<float>(count);

    const RobotBase* last_target = LastTarget();
    if (change_due && last_target && someone_searches) {
        ChangeTarget();
        last_target = LastTarget();
    }
    // The marker follows the targets in turn and so ends on the last one; nothing moves in between, so it
    // is placed once.
    if (last_target) MoveTarget().SetPosition(last_target->UnitTransform().position());
}

const RobotBase* RobotTeam::LastTarget() const {
    for (size_t i = mRobotList.size(); i-- > 0;)
        if (const RobotBase* unit = mRobotList[i].get())
            if (const RobotBase* target = unit->mAttackTarget.get()) return target;
    return nullptr;
}

void RobotTeam::CheckForwardEnemy() {
    platform::RaycastHit hit;
    const platform::Ray ray(transform().position(), mForceDirection.normalized());
    if (!platform::Physics::Raycast(ray, kForwardProbeDistance, platform::Physics::kDefaultRaycastLayers,
                                    hit))
        return;
    if (const platform::GameObject* other = hit.gameObject(); other && SideOf(*other) != gameObject().layer())
        SeparateTheTeam();
}

void RobotTeam::Update() {
    if (mIsInBattle && !mIsAllDead) UpdateTarget();
}

bool RobotTeam::IsRunOver() {
    return std::all_of(mEnemyTeamList.begin(), mEnemyTeamList.end(),
                       [](const platform::Ref<RobotTeam>& team) { return !team || team->mIsAllDead; });
}

void RobotTeam::ReleaseBattle() {
    // Each unit's release destroys it (at the end of the frame), so walk a copy.
    const std::vector<platform::Ref<RobotBase>> units = mRobotList;
    for (const auto& unit : units)
        if (RobotBase* robot = unit.get()) robot->ReleaseBattle();
    mRobotList.clear();
    mEnemyTeamList.clear();
    mMoveTarget.Reset();
}

void RobotTeam::RobotTeamShowUp() {
    platform::Vector3 ground = transform().position();
    ground.y = 0;
    if (EffectManager* effects = EffectManager::mInstance) effects->RobotTeamShowUp(ground);
    if (AudioManager* audio = AudioManager::mInstance)
        audio->PlayAudio(audio->mRobotDown, transform().position(), kLandingSoundSeconds);
}

void RobotTeam::RobotTeamShowUpAnimStart() {
    for (RobotBase* robot : Units()) {
        robot->gameObject().SetActive(true);
        robot->FireTrigger("idle");
    }
}

void RobotTeam::FireTrigger(const char* trigger) {
    if (auto* animator = mAnimator.get()) animator->SetTrigger(trigger);
}

void RobotTeam::FireUnitTrigger(const char* trigger) {
    for (RobotBase* robot : Units())
        if (!robot->mIsDead) robot->FireTrigger(trigger);
}

void RobotTeam::SetHeld(bool held) {
    for (RobotBase* robot : Units())
        robot->SetHeld(held);
}

void RobotTeam::DimUnits(const UnitMaterial& dim) {
    for (RobotBase* robot : Units())
        robot->DimWith(dim);
}

void RobotTeam::RestoreUnitMaterials() {
    for (RobotBase* robot : Units())
        robot->RestoreMaterials();
}

void RobotTeam::Cheer() {
    for (RobotBase* robot : Units())
        if (!robot->mIsDead) robot->Cheer();
}

std::vector<RobotBase*> RobotTeam::Units() const {
    std::vector<RobotBase*> out;
    out.reserve(mRobotList.size());
    for (const auto& unit : mRobotList)
        if (RobotBase* robot = unit.get()) out.push_back(robot);
    return out;
}

int RobotTeam::LivingCount() const {
    int count = 0;
    for (const auto& unit : mRobotList)
        if (const RobotBase* robot = unit.get(); robot && robot->IsLiving()) ++count;
    return count;
}

void RobotTeam::RemoveRobot(const RobotBase& robot) {
    const platform::Handle handle = robot.handle();
    std::erase_if(mRobotList, [&](const platform::Ref<RobotBase>& unit) { return unit.handle() == handle; });
}

void RobotTeam::DropLinks() {
    mAnimator.Reset();
    mRigidbody.Reset();
    mCollider.Reset();
    mRobotList.clear();
    mMoveTarget.Reset();
    mEnemyTeamList.clear();
    m5StarGrow.Reset();
    mUnLockSixEffect.Reset();
    mRepUp.Reset();
}

void RobotTeam::CollectUnits() {
    mRobotList.clear();
    for (RobotBase* robot : gameObject().GetComponentsInChildren<RobotBase>(true)) {
        mRobotList.emplace_back(robot);
        robot->mRobotTeam = this;
    }
}

void RobotTeam::Awake() {
    platform::GameObject& go = gameObject();
    mAnimator = go.GetComponent<platform::Animator>();
    mRigidbody = go.GetComponent<platform::Rigidbody>();
    mCollider = go.GetComponent<platform::Collider>();
    if (!mRigidbody || !mCollider) {
        if (platform::GameObject* root = ChildObject(transform(), "robot_root")) {
            mRigidbody = root->GetComponent<platform::Rigidbody>();
            mCollider = root->GetComponent<platform::Collider>();
        }
    }
    m5StarGrow = ChildObject(transform(), "5StarGrow");
    mUnLockSixEffect = ChildObject(transform(), "UnLockSixEffect");
    mRepUp = ChildObject(transform(), "RepUp");
    CollectUnits();
    if (auto* animator = mAnimator.get()) {
        animator->AddEventHandler("RobotTeamShowUp", *this, [this] { RobotTeamShowUp(); });
        animator->AddEventHandler("RobotTeamShowUpAnimStart", *this, [this] { RobotTeamShowUpAnimStart(); });
    }
}

void RobotTeam::OnDestroy() {
    if (auto* animator = mAnimator.get()) animator->RemoveEventHandlers(*this);
}

}  // namespace Vantor
