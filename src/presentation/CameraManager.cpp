#include "presentation/CameraManager.h"

#include "battle/BattleTable.h"
#include "battle/RobotTeam.h"
#include "grid/RobotGrid.h"
#include "grid/RobotGridManager.h"
#include "grid/RobotTeamManager.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Mathf.h"
#include "platform/kernel/Time.h"
#include "presentation/CameraTargetGroup.h"

#include <algorithm>
#include <vector>

namespace Vantor {

CameraManager* CameraManager::mInstance = nullptr;

namespace {

constexpr const char* kReadyGroup = "ReadyFightingTargetGroup";
constexpr const char* kEnemyTarget = "ReadyFightingEnemyTarget";
constexpr const char* kFightingGroup = "FightingTargetGroup";
constexpr const char* kFightingCenter = "FightingCenter";
/// The fight framing's radius before the first fight frame moves it.
constexpr float kFightingStartRadius = 3.0f;

platform::Transform* Child(const platform::Transform& root, const char* name) {
    return root.Find(name);
}

/// The member centres of the teams in battle that still have a living unit.
void AddLiveCenters(const std::vector<platform::Ref<RobotTeam>>& teams, std::vector<platform::Vector3>& out) {
    for (const auto& ref : teams)
        if (const RobotTeam* team = ref.get(); team && !team->mIsAllDead)
            out.push_back(team->mTeamMemberCenter);
}

}  // namespace

CameraManager& CameraManager::Create(const platform::Vector3& enemy_point) {
    platform::GameObject* root = platform::GameObject::Create("CameraManager");
    root->AddComponent<platform::Animator>().SetController(kController);
    platform::GameObject::Create(kReadyGroup, &root->transform())->AddComponent<CameraTargetGroup>();
    platform::GameObject::Create(kEnemyTarget, &root->transform())->transform().SetPosition(enemy_point);
    platform::GameObject::Create(kFightingGroup, &root->transform())->AddComponent<CameraTargetGroup>();
    platform::GameObject::Create(kFightingCenter, &root->transform());
    return root->AddComponent<CameraManager>();
}

void CameraManager::Awake() {
    if (mInstance && mInstance != this)
        platform::Log::Warning("CameraManager: a second manager on '{}' replaces the one in use",
                               gameObject().name());
    mInstance = this;
    mAnimator = gameObject().GetComponent<platform::Animator>();
    const platform::Transform& root = transform();
    if (platform::Transform* t = Child(root, kReadyGroup))
        mReadyFightingTargetGroup = t->gameObject().GetComponent<CameraTargetGroup>();
    mReadyFightingEnemyTarget = Child(root, kEnemyTarget);
    if (platform::Transform* t = Child(root, kFightingGroup))
        mFightingTargtGroup = t->gameObject().GetComponent<CameraTargetGroup>();
    mFightingCenter = Child(root, kFightingCenter);
    if (CameraTargetGroup* fighting = mFightingTargtGroup.get(); fighting && mFightingCenter)
        fighting->mTargets = {{mFightingCenter, 1.0f, kFightingStartRadius}};
}

void CameraManager::OnDestroy() {
    if (mInstance == this) mInstance = nullptr;
}

void CameraManager::FireTrigger(const char* trigger) {
    if (platform::Animator* animator = mAnimator.get()) animator->SetTrigger(trigger);
}

float CameraManager::ReadyTargetRadius(int unlocked_slots) {
    return 4.675f - 0.075f * static_cast<float>(unlocked_slots);
}

void CameraManager::SceneLoad() {
    mFightingTargetRadiusOffset = 2;
    FireTrigger("scene_load");
}

void CameraManager::ReadyToFight() {
    FireTrigger("ready_to_fight");
    if (const BattleTable* table = BattleTable::mInstance)
        for (int level : kNoReadyFramingLevels)
            if (table->mLevel == level) return;
    if (RobotTeamManager* roster = RobotTeamManager::mInstance)
        roster->OfficeReplacement(roster->mIsTeamRemplacement);
    UpdateCameraReadyTarget();
}

void CameraManager::UpdateCameraReadyTarget() {
    CameraTargetGroup* group = mReadyFightingTargetGroup.get();
    if (!group) return;
    std::vector<platform::Transform*> slots;
    if (const RobotGridManager* grid = RobotGridManager::mInstance)
        for (const auto& ref : grid->mGridList)
            if (const RobotGrid* slot = ref.get(); slot && slot->mIsUnlock)
                slots.push_back(&slot->transform());
    const float radius = ReadyTargetRadius(static_cast<int>(slots.size()));
    std::vector<CameraTarget> targets;
    targets.reserve(slots.size() + 1);
    for (platform::Transform* slot : slots)
        targets.push_back({slot, 1.0f, radius});
    targets.push_back({mReadyFightingEnemyTarget, 1.0f, radius});
    group->mTargets = std::move(targets);
}

void CameraManager::BattleStart() {
    FireTrigger("fighting");
    UpdateCameraFightingTarget();
}

void CameraManager::UpdateCameraFightingTarget() {
    std::vector<platform::Vector3> centers;
    if (const RobotTeamManager* roster = RobotTeamManager::mInstance) {
        AddLiveCenters(roster->mTeamInBattleList, centers);
        AddLiveCenters(roster->mEnemyTeamInBattleList, centers);
    }
    platform::Vector3 center;
    for (const platform::Vector3& c : centers)
        center = center + c;
    if (!centers.empty()) center = center / static_cast<float>(centers.size());
    if (platform::Transform* point = mFightingCenter.get()) point->SetPosition(center);

    float spread = 1.0f;
    for (const platform::Vector3& c : centers)
        spread = std::max(spread, (c - center).magnitude());
    CameraTargetGroup* group = mFightingTargtGroup.get();
    if (!group || group->mTargets.empty()) return;
    float& radius = group->mTargets.front().mRadius;
    radius = platform::Mathf::Lerp(radius, spread + mFightingTargetRadiusOffset,
                                   platform::Time::deltaTime() * 0.5f);
}

}  // namespace Vantor
