#pragma once

#include "support/ContentFixture.h"

#include "battle/BattleBuilder.h"
#include "battle/BattleSetupTemplates.h"
#include "battle/BattleTable.h"
#include "battle/StageBattleScene.h"
#include "config/ConfigManager.h"
#include "config/LevelConfig.h"
#include "core/AccountConfig.h"
#include "core/DataManager.h"
#include "grid/GridSceneBuilder.h"
#include "grid/RobotTeamManager.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Settings.h"
#include "platform/storage/TempDir.h"
#include "presentation/CameraManager.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace Vantor::testing {

/// An engine reading the shipped data folder with every template builder the battle content uses, a live save
/// store and configuration manager over a temporary persistent folder, and helpers to put up the battle scene
/// and the grid as the game does.
class BattleSetupTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        platform::Paths::SetPersistentDataPath(mDir.path());
        platform::Settings::Set("save_cipher_key", "VANTOR01");
        BattleSetupTemplates::Register();
        mHost = platform::GameObject::Create("LoadGame");
        mStore = &mHost->AddComponent<DataManager>();
        mConfig = &mHost->AddComponent<ConfigManager>();
    }

    /// Puts a loaded record with these values (in order) into the store.
    void GivenRecord(std::initializer_list<std::pair<const char*, std::string>> values) {
        AddRecord(*mStore, values);
    }
    /// A record on chapter "01" at `level` (overall and chapter level alike).
    void GivenChapter1Level(int level) {
        GivenRecord({{"Level", std::to_string(level)},
                     {"CurrentChapter", "01"},
                     {"Chapter01Level", std::to_string(level)},
                     {"Chapter02Level", "1"}});
    }
    std::string Value(const std::string& key) {
        return AccountConfig::GetString("Account." + key, "<missing>");
    }
    /// The saved record's value of `key`, read back from "Account.dat" by a fresh store.
    std::string SavedValue(const std::string& key) {
        DataManager reader;
        reader.SetSaveFolder(mDir.path() + "/Save");
        reader.SetCipherKey("VANTOR01");
        if (reader.LoadDataItem("Account", "Account.dat") != ArchiveStatus::Ok) return "<no file>";
        for (const auto& item : reader.mData.front().mItemList)
            if (item.mKey == key) return item.mValue;
        return "<missing>";
    }

    /// Converts the shipped level table of chapter `chapter_index` (from 0) into the configuration manager.
    void LoadLevelTable(int chapter_index) {
        LevelConfig levels;
        levels.mConfigFile = LevelConfig::FileForChapter(chapter_index);
        ASSERT_TRUE(levels.Convert(*mConfig, platform::Paths::DataRoot() + "/tables").empty());
    }

    /// The battle scene's objects and the grid with its roster, as the main scene has them.
    void BuildScene() {
        StageBattleScene::Build();
        ASSERT_TRUE(GridSceneBuilder::Build().ok());
        mTable = BattleTable::mInstance;
        mBuilder = BattleBuilder::mInstance;
        mCamera = CameraManager::mInstance;
        mRoster = RobotTeamManager::mInstance;
        ASSERT_TRUE(mTable && mBuilder && mCamera && mRoster);
    }

    platform::testing::TempDir mDir;
    platform::GameObject* mHost = nullptr;
    DataManager* mStore = nullptr;
    ConfigManager* mConfig = nullptr;
    BattleTable* mTable = nullptr;
    BattleBuilder* mBuilder = nullptr;
    CameraManager* mCamera = nullptr;
    RobotTeamManager* mRoster = nullptr;
};

}  // namespace Vantor::testing
