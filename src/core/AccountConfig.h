#pragma once

#include "config/CSVConverter.h"
#include "core/DataManager.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace Vantor {

/// The account converter: at boot it creates or loads the player's record, the group "Account" of
/// the save store kept in "Account.dat". It also names every key of the record, the defaults of the
/// keys older records may lack, and the small read/write helpers every reader of the record uses.
class AccountConfig : public platform::ComponentT<AccountConfig, CSVConverter> {
public:
    static constexpr const char* kGroup = "Account";
    static constexpr const char* kFile = "Account.dat";

    // The 19 keys of a new account, in their order.
    static constexpr const char* kID = "Account.ID";
    static constexpr const char* kCreateTime = "Account.CreateTime";
    static constexpr const char* kLaunchCount = "Account.LaunchCount";
    static constexpr const char* kBGMOn = "Account.BGMOn";
    static constexpr const char* kAudioOn = "Account.AudioOn";
    static constexpr const char* kVibrateOn = "Account.VibrateOn";
    static constexpr const char* kMoney = "Account.Money";
    static constexpr const char* kLevel = "Account.Level";
    static constexpr const char* kBugTeamNumber = "Account.BugTeamNumber";
    static constexpr const char* kBugGridNumber = "Account.BugGridNumber";
    static constexpr const char* kUnLockTeam = "Account.UnLockTeam";
    static constexpr const char* kRobotTeamGrid = "Account.RobotTeamGrid";
    static constexpr const char* kClaimTime = "Account.ClaimTime";
    static constexpr const char* kLastFreeVideoDate = "Account.LastFreeVideoDate";
    static constexpr const char* kCurrentChapter = "Account.CurrentChapter";
    static constexpr const char* kChapter01Level = "Account.Chapter01Level";
    static constexpr const char* kChapter02Level = "Account.Chapter02Level";
    static constexpr const char* kTalentNumber = "Account.TalentNumber";
    static constexpr const char* kTeamReplacementInt = "Account.mTeamReplacementInt";

    // Keys that older records may lack; each is created by its first user.
    static constexpr const char* kChapter03Level = "Account.Chapter03Level";
    static constexpr const char* kChapter04Level = "Account.Chapter04Level";
    static constexpr const char* kChapter05Level = "Account.Chapter05Level";
    static constexpr const char* kOfficeHpdLevel = "Account.mOfficeHpdLevel";
    static constexpr const char* kOfficeAttackLevel = "Account.mOfficeAttackLevel";
    static constexpr const char* kOfficeAttackCdLevel = "Account.mOfficeAttackCdLevel";
    static constexpr const char* kArcherHpLevel = "Account.ArcherHpLevel";
    static constexpr const char* kArcherAttackLevel = "Account.ArcherAttackLevel";
    static constexpr const char* kArcherAttackCdLevel = "Account.ArcherAttackCdLevel";
    static constexpr const char* kShopGoldLevel = "Account.ShopGoldLevel";
    static constexpr const char* kGetGoldLevel = "Account.GetGoldLevel";
    static constexpr const char* kArrowSpeedLevel = "Account.ArrowSpeedLevel";
    static constexpr const char* kRoll1Number = "Account.Roll_1_Number";
    static constexpr const char* kRoll23Number = "Account.Roll_23_Number";
    static constexpr const char* kCountry = "Account.Country";

    // Keys whose absence means "not yet"; their readers only test for presence.
    static constexpr const char* kUnLockGrid = "Account.UnLockGrid";
    static constexpr const char* kUnLockUnit = "Account.UnLockUnit";
    static constexpr const char* kUnLockChapter = "Account.UnLockChapter";
    static constexpr const char* kChangeChapter = "Account.ChangeChapter";
    static constexpr const char* kCourceShow = "Account.CourceShow";
    static constexpr const char* kFirstMergeRobot = "Account.FirstMergeRobot";
    static constexpr const char* kBuyTalentH = "Account.BuyTalent_H";
    static constexpr const char* kBuyTalentM = "Account.BuyTalent_M";
    /// Followed by the decimal id of a level-5 team: "Account.Upgrade6_105".
    static constexpr const char* kUpgrade6Prefix = "Account.Upgrade6_";
    static constexpr const char* k2XSpeedTime = "Account.2XSpeedTime";
    static constexpr const char* kSubLevel6LastTime = "Account.SubLevel6LastTime";
    static constexpr const char* kRateGame = "Account.RateGame";
    static constexpr const char* kREGISTER = "Account.REGISTER";

    /// The nine talent levels, in panel order; the boot creates each missing one with kTalentDefault.
    static constexpr std::array<const char*, 9> kTalentKeys = {
        kOfficeHpdLevel,      kOfficeAttackLevel, kOfficeAttackCdLevel, kArcherHpLevel,  kArcherAttackLevel,
        kArcherAttackCdLevel, kShopGoldLevel,     kGetGoldLevel,        kArrowSpeedLevel};
    static constexpr const char* kTalentDefault = "0";
    /// The aiming arrow's default for `ArrowSpeedLevel`, should the boot not have created it.
    static constexpr const char* kArrowSpeedDefaultOfArrow = "1";
    /// Default of both win-roller streak keys.
    static constexpr const char* kRollDefault = "0";
    /// The trade offer opens at this level; `mTeamReplacementInt` defaults to "True" above it.
    static constexpr int kTeamReplacementLevel = 25;
    /// Default of `mTeamReplacementInt` for a record at `level`.
    static const char* TeamReplacementDefault(int level) {
        return level >= kTeamReplacementLevel ? "True" : "False";
    }

    /// Logs the persistent data folder, then CreateAccount().
    void OnLoadedConverter() override;

    /// Loads the record (with the store's recovery) or, when there is none to load, creates the 19
    /// values of a new account, saves them and loads the file back. Returns what the store found;
    /// without a store it logs and returns NewAccount having done nothing.
    static LoadOutcome CreateAccount();

    /// The 19 (name, value) pairs of a new account, in order, for the given id and creation stamps.
    static std::vector<std::pair<std::string, std::string>> NewAccountValues(const std::string& id,
                                                                             const std::string& create_time,
                                                                             const std::string& create_day);

    /// True once the store holds a loaded record (its `ID`).
    static bool IsRecordLoaded();
    /// Whether the dotted key exists in the store.
    static bool HasKey(const std::string& key_whit_dot);
    /// The stored text, or `fallback` when the key is missing.
    static std::string GetString(const std::string& key_whit_dot, const std::string& fallback = "");
    /// The stored decimal integer; `fallback` (logged as an error) when missing or malformed.
    static int GetInt(const std::string& key_whit_dot, int fallback = 0);
    /// "True"/"False" read case-insensitively; `fallback` (logged) otherwise.
    static bool GetBool(const std::string& key_whit_dot, bool fallback = false);
    /// Writes a value without saving.
    static void SetValue(const std::string& key_whit_dot, const std::string& value);
    static void SetInt(const std::string& key_whit_dot, int value) {
        SetValue(key_whit_dot, std::to_string(value));
    }
    /// Saves the whole record to "Account.dat".
    static DataManager::SaveResult SaveAccount();
    /// Creates a key with `value` when it is missing, then saves when `save` is set. True when it was
    /// created.
    static bool AddMissingKey(const std::string& key_whit_dot, const std::string& value, bool save = true);

    /// Strict decimal parse (optional sign, surrounding white space), independent of the locale.
    static bool ParseInt(std::string_view text, int& out);
};

}  // namespace Vantor
