#pragma once

#include "battle/ArrowResult.h"
#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Vantor {

class BossBase;
class RobotTeam;

/// A trade offer: one of the player's weak level-1 teams, for gold or for another team.
struct TeamTradeOffer {
    enum class Kind { Gold, Team };
    Kind mKind = Kind::Gold;
    /// The player's team offered away (the worst candidate).
    platform::Ref<RobotTeam> mTeam;
    /// Gold trade: the amount offered.
    int mGoldNumber = 0;
    /// Team trade: the id offered in return, and its template for showing it (created only on acceptance).
    int mOfferedTeamID = 0;
    platform::Ref<RobotTeam> mOfferedTemplate;
};

/// The roster: every kind of team the game can create (one template per team id), the kinds the player
/// has unlocked, and the teams alive on each side. It creates the teams from their templates, draws random
/// teams for purchases and rewards, starts both sides at the launch and destroys them after the battle, and
/// makes the trade offer for weak teams.
///
/// Team id = kind * 100 + level. One instance, `mInstance`, from Awake to OnDestroy; it loads the templates
/// "Team/<id>" at Awake. The player's teams are created as its children.
class RobotTeamManager : public platform::ComponentT<RobotTeamManager> {
public:
    static RobotTeamManager* mInstance;
    static constexpr const char* kTemplatePrefix = "Team/";

    RobotTeamManager() = default;
    /// Copies the settings; the copy loads its own templates and holds no team.
    RobotTeamManager(const RobotTeamManager& other);

    std::vector<platform::Ref<RobotTeam>> mTeamTemplateList;
    std::vector<platform::Ref<RobotTeam>> mTeamInBattleList;
    std::vector<platform::Ref<RobotTeam>> mEnemyTeamInBattleList;
    /// The bosses of the current battle (each registers at creation; the HUD's boss health bar reads them).
    std::vector<platform::Ref<BossBase>> mBossList;
    std::vector<int> mUnlockTeam{101};
    int mLevelMaxLimit = 5;
    bool mIsTeamRemplacement = false;
    /// Shows a trade offer (the trade panel sets it); an offer is made whether or not it is set.
    std::function<void(const TeamTradeOffer&)> mShowTradeOffer;

    /// Every team id that merging, upgrades and rewards can produce: levels 1 to 5 of kinds 1 to 7, 106, 206.
    static std::vector<int> RequiredTeamIds();

    void Awake() override;
    void OnDestroy() override;

    /// (Re)loads one template per id from "Team/<id>" (levels 1 to 7 of every kind); a missing required id is
    /// logged. Returns the number of templates.
    int LoadTemplates();

    /// A new player team: a copy of the template, under the roster, in `mTeamInBattleList`; nullptr when no
    /// template has the id.
    RobotTeam* GetRobotTeam(int team_id);
    /// The template itself (icon, name, level), never to be placed; nullptr when none.
    RobotTeam* GetBlockTeam(int team_id);
    /// A new team of a drawn level-1 kind (`GetUnlockRobotTeam_oc`).
    RobotTeam* GetARobotTeam();
    /// Draws an unlocked level-1 kind that the enemy formation does not field (when there is one).
    int GetUnlockRobotTeam_oc();
    /// Draws an upgrade team modelled on the enemy formation: with `_isEqual` clear, half the time one of
    /// the enemy's level-1 ids (when it fields one); otherwise one of its level-2 ids, or the level-2 id of
    /// an unlocked kind when it fields none.
    int GetUnlickRobotTeam_ocUp(bool _isEqual = false);
    /// Weighted draw among the unlocked kinds (the draw weight table).
    int GetUnlockRobotTeam();

    void ReadUnlockRobotTeam();
    void UnLockRobotTeam(int team_id);
    std::string GetUnlockTeamString() const;
    /// More than five kinds are unlocked.
    bool IsAllUnlock() const;
    /// The unlock rule of a won battle: each kind whose unlock level (the common table) `level_won` has
    /// reached and that is not unlocked yet is appended, and `Account.UnLockTeam` is rewritten. Returns the
    /// newly unlocked level-1 ids, in order, for the unlock panel.
    std::vector<int> UnlockTeamsForLevel(int level_won);

    void EnemyTeamRegist(RobotTeam& team);
    /// Lists a boss of the enemy side (once).
    void BossRegist(BossBase& boss);
    void TeamChangeTarget() {}
    void ClearNullTeamInBattle();

    /// Starts both sides at the launch with the aiming arrow's rating.
    void StartBattle(ArrowResult arrow_result);
    /// Releases and destroys every team of both sides.
    void ReleaseBattle();
    /// Units of the player's / the enemy's teams.
    int GetTeamNumber() const;
    int GetEnemyNumber() const;
    /// Living units of the player's / the enemy's teams (gone teams count none).
    int LivingTeamUnits() const;
    int LivingEnemyUnits() const;
    /// The surviving enemy units cheer.
    void ShowBlockTeamCheer();

    void OfficeRemplacementTime() { mIsTeamRemplacement = true; }
    /// With `mIstrue`, makes a trade offer of one of the player's level-1 teams (when there is a candidate)
    /// and clears the pending flag. Returns the offer made.
    std::optional<TeamTradeOffer> OfficeReplacement(bool mIstrue = false);

    /// The number of successive higher levels of `team_id`'s kind that the player owns (0 to 5).
    int ChainLength(int team_id) const;

private:
    /// The live template of `team_id`, reloading the library if it was freed; nullptr when none.
    RobotTeam* FindTemplate(int team_id);
    bool OwnsTeam(int team_id) const;
};

}  // namespace Vantor
