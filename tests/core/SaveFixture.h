#pragma once

#include <memory>
#include <string>

#include "core/DataManager.h"
#include "core/SaveArchive.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/TempDir.h"

namespace Vantor::testing {

inline constexpr const char* kKey = "VANTOR01";

/// A store over a save folder, configured as Awake would, without a scene.
inline std::unique_ptr<DataManager> MakeStore(const std::string& folder,
                                              platform::FileSystem& fs = platform::FileSystem::Real()) {
    auto store = std::make_unique<DataManager>();
    store->SetSaveFolder(folder);
    store->SetCipherKey(kKey);
    store->SetFileSystem(fs);
    return store;
}

/// Compact text of a tree: groups as key{...}, values as key=value, a non-empty info as key=value(info).
inline std::string Dump(const DataManager::DataList& list) {
    std::string out;
    for (const auto& item : list) {
        if (!out.empty()) out += ",";
        out += item.mKey;
        if (item.mIsDataGroup) {
            out += "{" + Dump(item.mItemList) + "}";
        } else {
            out += "=" + item.mValue;
            if (!item.mInfo.empty()) out += "(" + item.mInfo + ")";
        }
    }
    return out;
}

/// The group "Account" with the given values, in order.
inline DataManager::DataItem Account(std::initializer_list<std::pair<const char*, const char*>> values) {
    DataManager::DataItem group("Account", "", "");
    group.mIsDataGroup = true;
    for (const auto& [key, value] : values)
        group.mItemList.emplace_back(key, value, "");
    return group;
}

inline std::string ReadBytes(const std::string& path) {
    std::string bytes;
    return platform::FileSystem::Real().ReadFile(path, bytes) ? bytes : "<missing>";
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    platform::FileSystem::Real().CreateDirectories(platform::FileSystem::ParentOf(path));
    platform::FileSystem::Real().WriteFile(path, bytes);
}

/// The bytes of a save file holding `item`, as the game writes it.
inline std::string Encoded(const DataManager::DataItem& item, const char* key = kKey) {
    std::string bytes;
    SaveArchive::Encode(key, item, bytes);
    return bytes;
}

}  // namespace Vantor::testing
