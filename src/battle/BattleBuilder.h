#pragma once

#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"

#include <string>
#include <vector>

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace Vantor {

class RobotBase;

/// Turns the battle table's choice into scene content: the stage scenery under `mSceneRoot`, the enemy
/// formation under `mEnemyRoot` with every placeholder replaced by a copy of the catalogue's unit of the same
/// name, then the player's side reloaded from the save and the camera moved to its ready framing.
///
/// One instance, `mInstance`, from Awake to OnDestroy (the battle manager also holds it).
class BattleBuilder : public platform::ComponentT<BattleBuilder> {
public:
    /// One entry of the enemy unit catalogue: a unit template found by name.
    struct RobotEnemyTemplate {
        std::string mName;
        platform::Ref<RobotBase> mRobot;
    };

    static BattleBuilder* mInstance;
    static constexpr const char* kStagePrefix = "Stage/";
    static constexpr const char* kEnemyPrefix = "Enemy/";
    /// Where the shipped catalogue's unit templates live: "EnemyUnit/" + name.
    static constexpr const char* kEnemyUnitPrefix = "EnemyUnit/";
    /// Seconds from the build to the camera's ready framing.
    static constexpr float kReadyToFightDelay = 0.5f;
    /// The formations of AddBoss, in rotation.
    static constexpr const char* kBossFormations[3] = {"Enemy/stage_polygen_metalon",
                                                       "Enemy/stage_fire_demon", "Enemy/stage_polygen_golem"};

    BattleBuilder() = default;
    /// Copies the settings and the catalogue's names; the copy holds no instance and no roots.
    BattleBuilder(const BattleBuilder& other);

    platform::Ref<platform::Transform> mSceneRoot;
    platform::Ref<platform::Transform> mEnemyRoot;
    platform::Ref<platform::GameObject> mSceneObject;
    platform::Ref<platform::GameObject> mEnemyObject;
    /// When set, building loads no scenery and no enemies.
    bool mIsDebug = false;
    /// The enemy unit catalogue. An entry whose template is gone (assets freed between battles) is loaded
    /// again from "EnemyUnit/" + name when it is asked for.
    std::vector<RobotEnemyTemplate> mRobotEnemyList;
    int mBossCount = 0;

    void Awake() override;
    void OnDestroy() override;

    /// Builds the next battle (prepares the battle table first); does nothing without a battle table.
    void BuildBattle();
    /// Replaces the placeholders of the loaded formation by unit copies. A placeholder whose name the
    /// catalogue lacks is logged and left in place.
    void InitEnemy();
    /// The catalogue's unit template named `robot_name` (exact, case-sensitive); nullptr when none.
    RobotBase* GetRobotEnemy(const std::string& robot_name);
    /// Loads the next of the three boss formations under `mEnemyRoot`; a formation already loaded stays.
    void AddBoss();
    /// Destroys the scenery and formation instances.
    void ReleaseBattle();

    /// One catalogue entry (template not yet loaded) for every shipped enemy unit template
    /// (data/templates/EnemyUnit/<name>.json), in name order.
    static std::vector<RobotEnemyTemplate> ShippedCatalogue();
    /// The shipped unit template "EnemyUnit/" + name; nullptr when there is none or it holds no unit.
    static RobotBase* LoadShippedUnit(const std::string& name);

private:
    /// Instantiates template `path` under `root` at zero local position and rotation and unit scale; nullptr
    /// (logged with the name) when there is no such template.
    static platform::GameObject* Place(const std::string& path, platform::Transform* root, const char* what);
};

}  // namespace Vantor
