/*
 * Lets the console read, change and list save values through the DataManager singleton. Register
 * ties each command name to a handler, which checks its arguments first, then that the store
 * exists, and answers with JSON or an error. The handlers keep no state of their own; set is the
 * one that changes data, and it saves the file in the same call.
 */
#include "core/SaveCommands.h"

#include "core/AccountConfig.h"
#include "core/DataManager.h"
#include "platform/console/CommandJson.h"
#include "platform/console/CommandRegistry.h"

namespace Vantor {

using platform::CommandArgs;
using platform::CommandResult;

namespace {

CommandResult NoStore() {
    return CommandResult::Error("the save store does not exist yet");
}

CommandResult Get(const CommandArgs& args) {
    if (args.size() != 1)
        return CommandResult::Error("usage: get KEY (a dotted save key such as Account.Money)");
    if (!DataManager::mInstance) return NoStore();
    const DataManager::DataItem* item = DataManager::mInstance->getDataItemDeep(args[0]);
    if (!item) return CommandResult::Error("no save key " + args[0]);
    return platform::OkJson({{"key", args[0]}, {"value", item->mValue}});
}

CommandResult Set(const CommandArgs& args) {
    if (args.size() != 2) return CommandResult::Error("usage: set KEY VALUE");
    if (!DataManager::mInstance) return NoStore();
    const std::string& key = args[0];
    // The search for a dot comes first because front() and back() need a non-empty string: an
    // empty key has no dot and is turned away before they run.
    if (key.find('.') == std::string::npos || key.front() == '.' || key.back() == '.')
        return CommandResult::Error("set: " + key + " is not a dotted key");
    DataManager::mInstance->AddData(key, args[1]);
    // The part before the first dot names both the group to save and its file: Shop.Gem.Count
    // saves group Shop to Shop.dat, while the account group uses its configured file name.
    const std::string group = key.substr(0, key.find('.'));
    const std::string file = group == AccountConfig::kGroup ? AccountConfig::kFile : group + ".dat";
    // Only Failed counts as an error. By then the value has already been handed to the store, and
    // it is not taken back here.
    if (DataManager::mInstance->SaveDataItem(group, file) == DataManager::SaveResult::Failed)
        return CommandResult::Error("set: the save failed");
    return platform::OkJson({{"key", key}, {"value", args[1]}});
}

CommandResult Dump(const CommandArgs& args) {
    if (args.size() != 1 || args[0] != "account") return CommandResult::Error("usage: dump account");
    if (!DataManager::mInstance) return NoStore();
    const DataManager::DataItem* group = DataManager::mInstance->getDataItemDeep(AccountConfig::kGroup);
    if (!group) return CommandResult::Error("there is no account record");
    // An array keeps the stored order. Only the group's direct children are listed; a child's own
    // mItemList is not followed.
    nlohmann::ordered_json keys = nlohmann::ordered_json::array();
    for (const DataManager::DataItem& item : group->mItemList)
        keys.push_back({{"key", item.mKey}, {"value", item.mValue}});
    return platform::OkJson({{"account", keys}});
}

CommandResult SaveFile(const CommandArgs& args) {
    if (args.size() != 0) return CommandResult::Error("usage: save-file");
    if (!DataManager::mInstance) return NoStore();
    return platform::OkJson({{"path", DataManager::mInstance->GetFilePath(AccountConfig::kFile)}});
}

}  // namespace

void SaveCommands::Register() {
    platform::CommandRegistry::Register("get", "get KEY  (a save value, e.g. get Account.Money)", Get);
    platform::CommandRegistry::Register("set", "set KEY VALUE  (writes and saves)", Set);
    platform::CommandRegistry::Register("dump", "dump account  (every key of the record, in order)", Dump);
    platform::CommandRegistry::Register("save-file", "save-file  (the path of Account.dat)", SaveFile);
}

}  // namespace Vantor
