/*
 * Creates or loads the account record at boot and gives the rest of the game typed access to its
 * values. The record itself lives in the DataManager tree as text; the helpers here look up dotted
 * keys there and convert on each call. Writes change memory only until SaveAccount puts the group
 * on disk. Without a DataManager, the helpers return fallbacks or failures instead of crashing.
 */
#include "core/AccountConfig.h"

#include "core/StringManager.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Paths.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Vantor {

void AccountConfig::OnLoadedConverter() {
    platform::Log::Info("Path : {}", platform::Paths::PersistentDataPath());
    CreateAccount();
}

std::vector<std::pair<std::string, std::string>> AccountConfig::NewAccountValues(
    const std::string& id, const std::string& create_time, const std::string& create_day) {
    // Names carry no "Account." prefix because they become children of that group; the dotted
    // constants reach them once the group is in the tree.
    return {
        {"ID", id},
        {"CreateTime", create_time},
        {"LaunchCount", "1"},
        {"BGMOn", "False"},
        {"AudioOn", "False"},
        {"VibrateOn", "True"},
        {"Money", "0"},
        {"Level", "1"},
        {"BugTeamNumber", "0"},
        {"BugGridNumber", "0"},
        {"UnLockTeam", "101"},
        {"RobotTeamGrid", "102:104,101:105,"},
        {"ClaimTime", create_day},
        {"LastFreeVideoDate", "20000101010101"},
        {"CurrentChapter", "01"},
        {"Chapter01Level", "1"},
        {"Chapter02Level", "1"},
        {"TalentNumber", "0"},
        {"mTeamReplacementInt", "False"},
    };
}

LoadOutcome AccountConfig::CreateAccount() {
    DataManager* store = DataManager::mInstance;
    if (!store) {
        platform::Log::Error("CreateAccount: no DataManager; the account is not loaded");
        return LoadOutcome::NewAccount;
    }
    LoadOutcome outcome = store->LoadOrRecover(kGroup, kFile);
    // A record that was loaded or recovered is already in the tree. Only the two outcomes without
    // a usable record go on to write the defaults.
    if (outcome != LoadOutcome::NewAccount && outcome != LoadOutcome::DamagedStartedNew) return outcome;

    // The id's stamp and CreateTime are two reads of the clock, as the record has always had them.
    std::string id = StringManager::getAccountID();
    DataManager::DataItem group(kGroup, "", "");
    // AddDataItem merges children into an existing group only when this flag is set; without it
    // the defaults would be dropped if the group were already there.
    group.mIsDataGroup = true;
    for (auto& [key, value] :
         NewAccountValues(id, StringManager::getDateString(), StringManager::getDateDayString()))
        group.mItemList.emplace_back(key, value, "");
    store->AddDataItem(std::move(group), store->mData);
    if (store->SaveDataItem(kGroup, kFile) == DataManager::SaveResult::Saved) {
        // Read back what was just written, so memory and file agree from the first frame.
        store->LoadDataItem(kGroup, kFile);
    } else {
        platform::Log::Error("CreateAccount: the new account could not be saved; it lives in memory only");
    }
    // The store's finding is returned even when the save failed, so the caller can still tell a
    // first start from a damaged record.
    return outcome;
}

bool AccountConfig::IsRecordLoaded() {
    return HasKey(kID);
}

bool AccountConfig::HasKey(const std::string& key_whit_dot) {
    // Tests presence only, so a key holding empty text counts as existing.
    return DataManager::mInstance && DataManager::mInstance->getDataItemDeep(key_whit_dot) != nullptr;
}

std::string AccountConfig::GetString(const std::string& key_whit_dot, const std::string& fallback) {
    if (!DataManager::mInstance) return fallback;
    const DataManager::DataItem* item = DataManager::mInstance->getDataItemDeep(key_whit_dot);
    // The fallback stands in for a missing key, not for an empty value, which is returned as it
    // is.
    return item ? item->mValue : fallback;
}

int AccountConfig::GetInt(const std::string& key_whit_dot, int fallback) {
    const DataManager::DataItem* item =
        DataManager::mInstance ? DataManager::mInstance->getDataItemDeep(key_whit_dot) : nullptr;
    if (!item) {
        platform::Log::Error("{} is missing; using {}", key_whit_dot, fallback);
        return fallback;
    }
    int value = 0;
    // Malformed text stays in the store untouched; only the returned number is replaced.
    if (!ParseInt(item->mValue, value)) {
        platform::Log::Error("{} = \"{}\" is not an integer; using {}", key_whit_dot, item->mValue, fallback);
        return fallback;
    }
    return value;
}

bool AccountConfig::GetBool(const std::string& key_whit_dot, bool fallback) {
    // Missing keys arrive as empty text and so share the error path below with malformed values.
    std::string text = GetString(key_whit_dot, "");
    // The lambda takes unsigned char because tolower is undefined for negative char values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text == "true") return true;
    if (text == "false") return false;
    platform::Log::Error("{} is not \"True\" or \"False\"; using {}", key_whit_dot, fallback);
    return fallback;
}

void AccountConfig::SetValue(const std::string& key_whit_dot, const std::string& value) {
    if (!DataManager::mInstance) {
        platform::Log::Error("SetValue {}: no DataManager", key_whit_dot);
        return;
    }
    DataManager::mInstance->AddData(key_whit_dot, value);
}

DataManager::SaveResult AccountConfig::SaveAccount() {
    if (!DataManager::mInstance) {
        platform::Log::Error("SaveAccount: no DataManager");
        return DataManager::SaveResult::Failed;
    }
    // Gives NothingToSave when the tree has no account group yet.
    return DataManager::mInstance->SaveDataItem(kGroup, kFile);
}

bool AccountConfig::AddMissingKey(const std::string& key_whit_dot, const std::string& value, bool save) {
    // An existing value is left alone, so repeated calls neither reset progress nor cause another
    // save.
    if (!DataManager::mInstance || HasKey(key_whit_dot)) return false;
    SetValue(key_whit_dot, value);
    if (save) SaveAccount();
    return true;
}

// Accepts " +7 " as 7 and "-3" as -3, and rejects "", "+", "+-7" and "12x". On failure out keeps
// its old value.
bool AccountConfig::ParseInt(std::string_view text, int& out) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // from_chars takes no leading plus, so it is removed here. Before a minus it is kept, which
    // makes "+-7" fail instead of reading as -7.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return false;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text; the error check covers numbers outside the range of
    // int, such as 3000000000.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

}  // namespace Vantor
