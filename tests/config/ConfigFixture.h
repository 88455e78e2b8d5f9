#pragma once

#include "config/ConfigManager.h"
#include "core/AccountConfig.h"
#include "core/DataManager.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Paths.h"
#include "platform/kernel/Settings.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>

namespace Vantor::testing {

/// A live save store and configuration manager on one object, over a temporary persistent folder.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Engine::Reset();
        mDataRoot = platform::Paths::DataRoot();
        platform::Paths::SetPersistentDataPath(mDir.path());
        platform::Settings::Set("save_cipher_key", "VANTOR01");
        mHost = platform::GameObject::Create("LoadGame");
        mStore = &mHost->AddComponent<DataManager>();
        mConfig = &mHost->AddComponent<ConfigManager>();
    }
    void TearDown() override {
        platform::Engine::Reset();
        platform::Paths::SetDataRoot(mDataRoot);
    }

public:
    /// Puts a loaded record with these values (in order) into the store.
    void GivenRecord(std::initializer_list<std::pair<const char*, const char*>> values) {
        DataManager::DataItem group("Account", "", "");
        group.mIsDataGroup = true;
        for (const auto& [key, value] : values)
            group.mItemList.emplace_back(key, value, "");
        mStore->AddDataItem(std::move(group), mStore->mData);
    }
    std::string Value(const std::string& key) {
        return AccountConfig::GetString("Account." + key, "<missing>");
    }
    /// The record as "key=value,..." in stored order, read back from "Account.dat" by a fresh store.
    std::string SavedRecord() {
        DataManager reader;
        reader.SetSaveFolder(mDir.path() + "/Save");
        reader.SetCipherKey("VANTOR01");
        if (reader.LoadDataItem("Account", "Account.dat") != ArchiveStatus::Ok) return "<no file>";
        std::string out;
        for (const auto& item : reader.mData.front().mItemList) {
            if (!out.empty()) out += ",";
            out += item.mKey + "=" + item.mValue;
        }
        return out;
    }
    /// Writes `text` as `name` into the fixture tables folder (mDir/data/tables).
    std::string WriteTable(const std::string& name, const std::string& text) {
        platform::FileSystem::Real().CreateDirectories(TableFolder());
        std::ofstream(TableFolder() + "/" + name, std::ios::binary) << text;
        return TableFolder();
    }
    std::string TableFolder() const { return mDir.path() + "/data/tables"; }

    platform::testing::TempDir mDir;
    std::string mDataRoot;
    platform::GameObject* mHost = nullptr;
    DataManager* mStore = nullptr;
    ConfigManager* mConfig = nullptr;
};

}  // namespace Vantor::testing
