#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace platform {
class GameObject;
}

namespace Vantor {

/// Checks the battle content for `quibbet --check-data`: every formation the level tables name has enemy
/// teams, and its placeholders stand inside an enemy team and name units of the shipped catalogue; the boss
/// formations of `BattleBuilder::AddBoss` exist too.
class BattleContentCheck {
public:
    /// The level tables' template resolver: true when `path` names a template. A formation ("Enemy/...") has
    /// its placeholders checked, once per formation.
    bool TemplateExists(const std::string& path);
    /// Checks the content no level table names (the AddBoss formations).
    void CheckBossFormations();
    /// One line per problem found so far.
    const std::vector<std::string>& problems() const { return mProblems; }

    /// The problems of the formation template `formation` loaded from `path`; `unit_exists` tells whether the
    /// catalogue has a unit of that name.
    static std::vector<std::string> CheckFormation(
        const platform::GameObject& formation, const std::string& path,
        const std::function<bool(const std::string&)>& unit_exists);

private:
    void CheckFormationOnce(const platform::GameObject& formation, const std::string& path);

    std::set<std::string> mChecked;
    std::vector<std::string> mProblems;
};

}  // namespace Vantor
