#pragma once

#include "battle/RobotUnitType.h"
#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"

#include <string>
#include <vector>

namespace Vantor {

class RobotUnit;

/// The unit catalogue: single-unit templates, the unlocked unit ids (saved as `Account.UnLockUnit`, decimal
/// ids joined by "," in unlock order) and the instances it made. A self-contained service for scenes that
/// place it; no battle flow calls it.
///
/// One instance, `mInstance`, from Awake to OnDestroy. Instances are created as its children.
class RobotUnitManager : public platform::ComponentT<RobotUnitManager> {
public:
    static RobotUnitManager* mInstance;

    RobotUnitManager() = default;
    /// Copies the templates and the unlocked ids; the copy has made no instance.
    RobotUnitManager(const RobotUnitManager& other)
        : ComponentT(other), mUnitDBList(other.mUnitDBList), mUnlockUnit(other.mUnlockUnit) {}

    /// The templates (scene-set), searched in order.
    std::vector<platform::Ref<RobotUnit>> mUnitDBList;
    std::vector<platform::Ref<RobotUnit>> mBattleUnit;
    std::vector<int> mUnlockUnit{101};

    void Awake() override;
    void OnDestroy() override;

    /// Replaces the unlocked ids by those saved, when the save has them (a piece that is no id is logged and
    /// left out).
    void ReadUnlockRobotUnit();
    /// Unlocks `robot_id` (once) and saves the list.
    void UnLockRobotUnit(int robot_id);
    /// The saved text of the unlocked ids.
    std::string GetUnlockUnitString() const;

    /// A new instance of a uniformly drawn unlocked id; nullptr when none is unlocked or it has no template.
    RobotUnit* GetARobotUnit();
    /// A new instance of the first template with that id; nullptr when none.
    RobotUnit* GetRobotUnit(int robot_id);
    /// A new instance of the first template of that kind and level; nullptr when none.
    RobotUnit* GetRobotUnit(RobotUnitType unit_type, int level);

private:
    RobotUnit* Make(const RobotUnit* unit_template);
};

}  // namespace Vantor
