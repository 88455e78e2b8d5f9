#pragma once

#include "battle/BattleBuilder.h"
#include "battle/BattleSetupTemplates.h"
#include "battle/BattleTable.h"
#include "battle/BattleTemplates.h"
#include "battle/StageBattleScene.h"
#include "config/ConfigManager.h"
#include "config/LevelConfig.h"
#include "core/AccountConfig.h"
#include "core/DataManager.h"
#include "core/GameLayers.h"
#include "grid/GridSceneBuilder.h"
#include "grid/RobotTeamManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorControllerLoader.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Paths.h"
#include "platform/kernel/Resources.h"
#include "platform/kernel/Settings.h"
#include "platform/nav/NavTemplates.h"
#include "platform/physics/PhysicsTemplates.h"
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
class BattleSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Engine::Reset();
        platform::Resources::Clear();
        platform::AnimatorControllerLoader::Clear();
        mOldRoot = platform::Paths::DataRoot();
        platform::Paths::SetDataRoot(QUIBBET_SOURCE_DIR "/data");
        platform::Paths::SetPersistentDataPath(mDir.path());
        platform::Settings::Set("save_cipher_key", "VANTOR01");
        GameLayers::Define();
        platform::RegisterPhysicsTemplates();
        platform::RegisterAnimatorTemplates();
        platform::RegisterNavTemplates();
        BattleTemplates::Register();
        BattleSetupTemplates::Register();
        mHost = platform::GameObject::Create("LoadGame");
        mStore = &mHost->AddComponent<DataManager>();
        mConfig = &mHost->AddComponent<ConfigManager>();
    }
    void TearDown() override {
        platform::Engine::Reset();
        platform::Resources::Clear();
        platform::AnimatorControllerLoader::Clear();
        platform::Paths::SetDataRoot(mOldRoot);
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            platform::Engine::Tick(1.0f / 30.0f);
    }

    /// Puts a loaded record with these values (in order) into the store.
    void GivenRecord(std::initializer_list<std::pair<const char*, std::string>> values) {
        DataManager::DataItem group("Account", "", "");
        group.mIsDataGroup = true;
        for (const auto& [key, value] : values)
            group.mItemList.emplace_back(key, value, "");
        mStore->AddDataItem(std::move(group), mStore->mData);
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
    std::string mOldRoot;
    platform::GameObject* mHost = nullptr;
    DataManager* mStore = nullptr;
    ConfigManager* mConfig = nullptr;
    BattleTable* mTable = nullptr;
    BattleBuilder* mBuilder = nullptr;
    CameraManager* mCamera = nullptr;
    RobotTeamManager* mRoster = nullptr;
};

}  // namespace Vantor::testing
