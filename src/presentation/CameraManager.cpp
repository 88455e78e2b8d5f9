/*
 * Chooses what the battle camera frames. Triggers on an animator select the phase, a rig on the
 * main camera follows that animator and holds one shot per phase, and two target groups supply the
 * points to keep in view. Create builds the object tree, and Awake finds its parts by name and
 * attaches the rig. The phase methods then fire their trigger and, where needed, refill a group; a
 * change to a group's targets is followed by Publish.
 */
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
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/render/CameraTargetGroup.h"
#include "presentation/CameraTargetGroup.h"

#include <algorithm>
#include <vector>

namespace Vantor {

CameraManager* CameraManager::mInstance = nullptr;

namespace {

// Create names the children with these constants and Awake looks them up by the same ones.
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
    // Each living team adds one point whatever its size, so a large team does not pull the centre
    // harder than a small one.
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
    // Added last because Awake looks up the animator and the four children, which must exist by
    // then.
    return root->AddComponent<CameraManager>();
}

void CameraManager::Awake() {
    // The newest manager wins: the old one is only reported, not destroyed.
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
    if (CameraTargetGroup* fighting = mFightingTargtGroup.get(); fighting && mFightingCenter) {
        // The fight group gets its single entry here. UpdateCameraFightingTarget moves and resizes
        // this entry and gives up when the list is empty.
        fighting->mTargets = {{mFightingCenter, 1.0f, kFightingStartRadius}};
        fighting->Publish();
    }
    // Comes last since it hands the animator and both groups found above to the rig.
    AttachRig();
}

void CameraManager::OnDestroy() {
    // The rig sits on the camera's object, not on this one, so it must let go of the animator that
    // belongs to this manager.
    if (platform::CameraRig* rig = mRig.get()) rig->Follow(nullptr);
    // A manager that was already replaced must not clear the pointer to its successor.
    if (mInstance == this) mInstance = nullptr;
}

// The shot names are the same strings that the phase methods send as triggers. A null group is
// passed on when its child was not found.
void CameraManager::SetUpRig(platform::CameraRig& rig, platform::CameraTargetGroup* ready,
                             platform::CameraTargetGroup* fighting) {
    // Behind the player's side looking down the field, the framing held in the upper part of the screen:
    // the buy items and the start button cover the lower third.
    platform::CameraShot prepare;
    prepare.group = ready;
    prepare.pitch = 62.0f;
    prepare.fieldOfView = 60.0f;
    prepare.framingSize = 1.0f;
    prepare.minDistance = 20.0f;
    prepare.screenY = 0.15f;
    prepare.damping = 0.35f;
    rig.SetShot("ready_to_fight", prepare);

    // While the next battle loads (behind the fade) the view waits a little further out.
    platform::CameraShot loading = prepare;
    // A copy of the prepare shot with only the minimum distance changed, from 20 to 26, so edits
    // to the shot above carry over.
    loading.minDistance = 26.0f;
    rig.SetShot("scene_load", loading);

    // The fight: the armies a little under the middle, clear of the score bar, near enough to read the
    // units however far they spread.
    platform::CameraShot fight;
    fight.group = fighting;
    fight.pitch = 58.0f;
    fight.fieldOfView = 55.0f;
    fight.framingSize = 0.95f;
    fight.minDistance = 17.0f;
    fight.maxDistance = 32.0f;
    fight.screenY = -0.08f;
    fight.damping = 0.6f;
    rig.SetShot("fighting", fight);
}

void CameraManager::AttachRig() {
    platform::Camera* camera = platform::Camera::main();
    // Without a main camera no shot is set and mRig stays empty; the other methods still update
    // the groups.
    if (!camera) return;
    platform::GameObject& go = camera->gameObject();
    platform::CameraRig* rig = go.GetComponent<platform::CameraRig>();
    // A rig already on the camera is reused and its three shots are set again, so the camera does
    // not collect a second one.
    if (!rig) rig = &go.AddComponent<platform::CameraRig>();
    const CameraTargetGroup* ready = mReadyFightingTargetGroup.get();
    const CameraTargetGroup* fighting = mFightingTargtGroup.get();
    SetUpRig(*rig, ready ? ready->rigGroup() : nullptr, fighting ? fighting->rigGroup() : nullptr);
    rig->Follow(mAnimator.get());
    mRig = rig;
}

void CameraManager::FireTrigger(const char* trigger) {
    if (platform::Animator* animator = mAnimator.get()) animator->SetTrigger(trigger);
}

float CameraManager::ReadyTargetRadius(int unlocked_slots) {
    // Each slot already widens the group, so the radius per target shrinks: 1 slot gives 4.6 and 9
    // slots give 4.0. Nothing clamps it; it stays positive up to 62 slots.
    return 4.675f - 0.075f * static_cast<float>(unlocked_slots);
}

void CameraManager::SceneLoad() {
    // Restores the margin around the armies for the next battle, dropping any other value set
    // before.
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
    // Counts slots only, not the enemy point added below. Three unlocked slots give four targets
    // of radius 4.45; with no grid or no unlocked slot the enemy point alone remains, at 4.675.
    const float radius = ReadyTargetRadius(static_cast<int>(slots.size()));
    std::vector<CameraTarget> targets;
    targets.reserve(slots.size() + 1);
    for (platform::Transform* slot : slots)
        targets.push_back({slot, 1.0f, radius});
    targets.push_back({mReadyFightingEnemyTarget, 1.0f, radius});
    group->mTargets = std::move(targets);
    group->Publish();
}

void CameraManager::BattleStart() {
    FireTrigger("fighting");
    // Frames the armies once right away; the radius covers only a small part of its way per call.
    UpdateCameraFightingTarget();
}

void CameraManager::UpdateCameraFightingTarget() {
    std::vector<platform::Vector3> centers;
    if (const RobotTeamManager* roster = RobotTeamManager::mInstance) {
        AddLiveCenters(roster->mTeamInBattleList, centers);
        AddLiveCenters(roster->mEnemyTeamInBattleList, centers);
    }
    // The average of the living teams: centres at z = 4 and z = -2 give z = 1. With no team alive
    // the point goes to the default vector.
    platform::Vector3 center;
    for (const platform::Vector3& c : centers)
        center = center + c;
    if (!centers.empty()) center = center / static_cast<float>(centers.size());
    if (platform::Transform* point = mFightingCenter.get()) point->SetPosition(center);

    // Starts at 1 so that a lone team, whose distance to the centre is 0, still gets room: 1 plus
    // the offset 2 equals the starting radius of 3.
    float spread = 1.0f;
    for (const platform::Vector3& c : centers)
        spread = std::max(spread, (c - center).magnitude());
    CameraTargetGroup* group = mFightingTargtGroup.get();
    if (!group || group->mTargets.empty()) return;
    float& radius = group->mTargets.front().mRadius;
    // The centre jumps but the radius eases, so this needs a call per frame. With a spread of 3
    // the goal is 3 + 2 = 5, and from 3 a 0.02 s frame moves it by 0.01 of the gap, to 3.02.
    radius = platform::Mathf::Lerp(radius, spread + mFightingTargetRadiusOffset,
                                   platform::Time::deltaTime() * 0.5f);
    group->Publish();
}

}  // namespace Vantor
