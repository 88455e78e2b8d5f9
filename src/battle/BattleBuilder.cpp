/*
 * Sets up a battle from templates: scenery and enemy formation are placed by the names in
 * BattleTable, then the formation's placeholders are replaced by real units. Units come from a
 * catalogue of names whose templates are loaded on first use and kept. BuildBattle only forgets
 * the objects of the previous battle, so ReleaseBattle, which destroys them, has to run before the
 * next build.
 */
#include "battle/BattleBuilder.h"

#include "battle/BattleTable.h"
#include "battle/RobotBase.h"
#include "battle/RobotTeamEnemy.h"
#include "grid/GridSceneBuilder.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Resources.h"
#include "presentation/CameraManager.h"

#include <algorithm>
#include <filesystem>

namespace Vantor {

// The builder in use: set by the latest Awake, cleared when that same builder is destroyed.
BattleBuilder* BattleBuilder::mInstance = nullptr;

// Carries over the debug switch and the catalogue, with the templates loaded so far. The placed
// scenery and formation are not taken along, so a copy does not destroy the original's in
// ReleaseBattle.
BattleBuilder::BattleBuilder(const BattleBuilder& other)
    : ComponentT(other), mIsDebug(other.mIsDebug), mRobotEnemyList(other.mRobotEnemyList) {}

void BattleBuilder::Awake() {
    if (mInstance && mInstance != this)
        platform::Log::Warning("BattleBuilder: a second builder on '{}' replaces the one in use",
                               gameObject().name());
    mInstance = this;
}

void BattleBuilder::OnDestroy() {
    // A builder that was replaced must not clear the link to its successor.
    if (mInstance == this) mInstance = nullptr;
}

// Puts a copy of the template exactly on the root: the local pose is reset, whatever pose the
// template was saved with. Returns null, after logging, when there is no such template; `what`
// only words that message.
platform::GameObject* BattleBuilder::Place(const std::string& path, platform::Transform* root,
                                           const char* what) {
    const platform::GameObject* source = platform::Resources::TryLoad(path);
    if (!source) {
        platform::Log::Error("BuildBattle: the {} '{}' names no template; it is skipped", what, path);
        return nullptr;
    }
    platform::GameObject* instance = platform::GameObject::Instantiate(*source, root);
    platform::Transform& t = instance->transform();
    t.SetLocalPosition(platform::Vector3::zero());
    t.SetLocalRotation(platform::Quaternion::identity());
    t.SetLocalScale(platform::Vector3::one());
    return instance;
}

void BattleBuilder::BuildBattle() {
    BattleTable* table = BattleTable::mInstance;
    if (!table) return;
    // Runs before the stage and enemy names are read below, so any change it makes to them counts
    // for this battle.
    table->PrepaireBattle();

    mSceneObject.Reset();
    mEnemyObject.Reset();
    platform::Resources::UnloadUnusedAssets();

    // In debug mode nothing is placed, but the grid save is still read and the camera still gets
    // its call.
    if (!mIsDebug) {
        mSceneObject = Place(kStagePrefix + table->mStageName, mSceneRoot.get(), "stage");
        mEnemyObject = Place(kEnemyPrefix + table->mEnemyName, mEnemyRoot.get(), "enemy formation");
        // A missing stage does not hold back the enemies; a missing formation leaves nothing to
        // fill.
        if (mEnemyObject) InitEnemy();
    }

    GridSceneBuilder::ReadSave();
    // The camera is looked up when the delay is over, not now, so one that has gone or been
    // replaced meanwhile is not used.
    Invoke(
        [] {
            if (CameraManager* camera = CameraManager::mInstance) camera->ReadyToFight();
        },
        kReadyToFightDelay);
}

// Each placeholder's name is the key into the catalogue. Empty links are passed over and unknown
// names are logged, so one bad entry does not stop the rest of the formation.
void BattleBuilder::InitEnemy() {
    platform::GameObject* formation = mEnemyObject.get();
    if (!formation) return;
    for (RobotTeamEnemy* team : formation->GetComponentsInChildren<RobotTeamEnemy>()) {
        for (const platform::Ref<platform::GameObject>& ref : team->mRobotResourceObjList) {
            platform::GameObject* placeholder = ref.get();
            if (!placeholder) continue;
            const RobotBase* unit = GetRobotEnemy(placeholder->name());
            if (!unit) {
                platform::Log::Error(
                    "InitEnemy: placeholder '{}' of team '{}' in '{}' names no enemy unit; it is "
                    "skipped",
                    placeholder->name(), team->gameObject().name(), formation->name());
                continue;
            }
            const platform::Transform& spot = placeholder->transform();
            // The unit shares the placeholder's parent, so copying the local position, angles and
            // scale puts it in the same spot. It also goes away with the formation in
            // ReleaseBattle.
            platform::GameObject* copy = platform::GameObject::Instantiate(unit->gameObject(), spot.parent());
            copy->SetName(placeholder->name());
            platform::Transform& t = copy->transform();
            t.SetLocalPosition(spot.localPosition());
            t.SetLocalEulerAngles(spot.localEulerAngles());
            t.SetLocalScale(spot.localScale());
            // Hidden, not destroyed, so the team's list still refers to it.
            placeholder->SetActive(false);
        }
    }
}

// Finds the entry by exact name and loads its template on the first request. A failed load leaves
// the entry empty, so the next request tries again. The result is the shared template, to be
// copied and not placed itself; null means an unknown name or a failed load.
RobotBase* BattleBuilder::GetRobotEnemy(const std::string& robot_name) {
    auto entry = std::find_if(mRobotEnemyList.begin(), mRobotEnemyList.end(),
                              [&](const RobotEnemyTemplate& e) { return e.mName == robot_name; });
    if (entry == mRobotEnemyList.end()) return nullptr;
    if (!entry->mRobot) entry->mRobot = LoadShippedUnit(entry->mName);
    return entry->mRobot.get();
}

void BattleBuilder::AddBoss() {
    // The three formations take turns: counts 0, 1, 2, 3 pick entries 0, 1, 2, 0. The count also
    // rises when placing fails, so the next call moves on to the following formation.
    const char* path = kBossFormations[mBossCount % 3];
    ++mBossCount;
    // On failure the link to the present formation stays; on success ReleaseBattle will destroy
    // the boss formation.
    if (platform::GameObject* formation = Place(path, mEnemyRoot.get(), "boss formation"))
        mEnemyObject = formation;
}

// Each part is tested by itself, as either may have failed to load. With the links cleared, a
// second call does nothing.
void BattleBuilder::ReleaseBattle() {
    if (platform::GameObject* scenery = mSceneObject.get()) platform::Object::Destroy(scenery);
    if (platform::GameObject* formation = mEnemyObject.get()) platform::Object::Destroy(formation);
    mSceneObject.Reset();
    mEnemyObject.Reset();
}

// Collects names only, such as "A" for a file A.json; the units stay empty until GetRobotEnemy
// needs them.
std::vector<BattleBuilder::RobotEnemyTemplate> BattleBuilder::ShippedCatalogue() {
    // Where the library reads "EnemyUnit/<name>" from: each file there is one entry.
    const std::filesystem::path folder =
        std::filesystem::path(platform::Resources::FileFor(kEnemyUnitPrefix + std::string("x")))
            .parent_path();
    std::vector<RobotEnemyTemplate> out;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception; the error is logged below and the list comes back empty.
    for (const auto& file : std::filesystem::directory_iterator(folder, ec))
        if (file.is_regular_file() && file.path().extension() == ".json")
            out.push_back({file.path().stem().string(), {}});
    if (ec)
        platform::Log::Error("BattleBuilder: the enemy units in {} cannot be listed: {}", folder.string(),
                             ec.message());
    // Directory order is unspecified, so sorting gives the same list on every machine.
    std::sort(out.begin(), out.end(),
              [](const RobotEnemyTemplate& a, const RobotEnemyTemplate& b) { return a.mName < b.mName; });
    return out;
}

// Null both when no template has this name and when the template has no RobotBase on it.
RobotBase* BattleBuilder::LoadShippedUnit(const std::string& name) {
    const platform::GameObject* source = platform::Resources::TryLoad(kEnemyUnitPrefix + name);
    return source ? source->GetComponent<RobotBase>() : nullptr;
}

}  // namespace Vantor
