/*
 * Looks through formation templates for mistakes that would otherwise show up only when a battle
 * is built. Resolving a path also examines it when it is a formation, and the resulting lines
 * gather in one list per checker object. The boss formations take the same route, so they get the
 * same examination. The examination proper is static, keeps no state and receives the unit lookup
 * as a function, so it can run against another catalogue.
 */
#include "battle/BattleContentCheck.h"

#include "battle/BattleBuilder.h"
#include "battle/RobotBase.h"
#include "battle/RobotEnemyPlaceholder.h"
#include "battle/RobotTeamEnemy.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Resources.h"

#include <fmt/format.h>

namespace Vantor {

namespace {

// rfind limited to position 0 is a prefix test. "EnemyUnit/..." does not match, because the prefix
// includes the slash.
bool IsFormation(const std::string& path) {
    return path.rfind(BattleBuilder::kEnemyPrefix, 0) == 0;
}

}  // namespace

// A missing template is only returned as false, not recorded; reporting it is left to the caller.
bool BattleContentCheck::TemplateExists(const std::string& path) {
    const platform::GameObject* found = platform::Resources::TryLoad(path);
    if (found && IsFormation(path)) CheckFormationOnce(*found, path);
    return found != nullptr;
}

void BattleContentCheck::CheckBossFormations() {
    for (const char* path : BattleBuilder::kBossFormations)
        if (!TemplateExists(path))
            mProblems.push_back(fmt::format("\"{}\" (BattleBuilder.AddBoss) names no template", path));
}

void BattleContentCheck::CheckFormationOnce(const platform::GameObject& formation, const std::string& path) {
    // The insert fails for a path seen before, so a formation named by several levels adds its
    // problems once.
    if (!mChecked.insert(path).second) return;
    for (std::string& p : CheckFormation(formation, path, [](const std::string& name) {
             return BattleBuilder::LoadShippedUnit(name) != nullptr;
         }))
        mProblems.push_back(std::move(p));
}

std::vector<std::string> BattleContentCheck::CheckFormation(
    const platform::GameObject& formation, const std::string& path,
    const std::function<bool(const std::string&)>& unit_exists) {
    std::vector<std::string> out;
    const std::vector<RobotTeamEnemy*> teams = formation.GetComponentsInChildren<RobotTeamEnemy>(true);
    if (teams.empty()) out.push_back(fmt::format("\"{}\" holds no enemy team", path));
    for (const RobotTeamEnemy* team : teams) {
        // Placeholders count as units here, since InitEnemy replaces them by copies when the
        // battle is built.
        const bool has_units =
            !team->gameObject().GetComponentsInChildren<RobotBase>(true).empty() ||
            !team->gameObject().GetComponentsInChildren<RobotEnemyPlaceholder>(true).empty();
        if (!has_units)
            out.push_back(fmt::format("\"{}\": team \"{}\" holds no unit", path, team->gameObject().name()));
    }
    for (const RobotEnemyPlaceholder* placeholder :
         formation.GetComponentsInChildren<RobotEnemyPlaceholder>(true)) {
        const std::string& name = placeholder->gameObject().name();
        // Each placeholder gives at most one line: one outside a team is reported for that alone,
        // and its name is not looked up.
        if (!placeholder->gameObject().GetComponentInParent<RobotTeamEnemy>())
            out.push_back(fmt::format("\"{}\": placeholder \"{}\" stands in no enemy team", path, name));
        else if (!unit_exists(name))
            out.push_back(fmt::format("\"{}\": placeholder \"{}\" names no enemy unit (no template \"{}{}\")",
                                      path, name, BattleBuilder::kEnemyUnitPrefix, name));
    }
    return out;
}

}  // namespace Vantor
