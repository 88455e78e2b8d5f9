#pragma once

#include "support/ContentFixture.h"

#include "battle/RobotBase.h"
#include "battle/RobotTeam.h"
#include "config/ConfigManager.h"
#include "core/AccountConfig.h"
#include "core/DataManager.h"
#include "core/StringManager.h"
#include "grid/GridModule.h"
#include "grid/GridSceneBuilder.h"
#include "grid/RobotGrid.h"
#include "grid/RobotGridManager.h"
#include "grid/RobotTeamManager.h"
#include "grid/RobotTeamUI.h"
#include "platform/console/CommandRegistry.h"
#include "platform/input/InputCommands.h"
#include "platform/input/InputSystem.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Random.h"
#include "platform/kernel/Settings.h"
#include "platform/render/Camera.h"
#include "platform/storage/TempDir.h"
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantor::testing {

/// The main scene's grid over a real fresh account: the save store and the configuration manager booted
/// over the shipped tables in a temporary data folder, the shipped team templates, the grid built from the
/// shipped layout and read from the save, and a camera behind the player's side looking down the field.
class GridTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        platform::Random::InitState(1234);
        platform::Paths::SetPersistentDataPath(mDir.path());
        platform::Settings::Set("save_cipher_key", "VANTOR01");
        platform::RegisterInputCommands();
        GridModule::Register();
        // The hub's hooks (set once at registration) are kept for the tests that boot the whole game.
        mSavedHooks = RobotGridManager::sHooks;
        RobotGridManager::sHooks = {};

        platform::GameObject* host = platform::GameObject::Create("LoadGame");
        mStore = &host->AddComponent<DataManager>();
        mConfig = &host->AddComponent<ConfigManager>();
        mConfig->SetUpConverters();
        ASSERT_TRUE(mConfig->ConvertAll().empty());

        platform::GameObject* eye = platform::GameObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->transform().SetPosition({0, 19, -25});
        eye->transform().LookAt({0, 0, -3});
        mCamera = &eye->AddComponent<platform::Camera>();

        mObjects = GridSceneBuilder::Build();
        ASSERT_TRUE(mObjects.ok());
        mGrid = mObjects.mGrid;
        mRoster = mObjects.mRoster;
        mBadge = mObjects.mBadge;
        GridSceneBuilder::ReadSave();
        // The scene runs a frame (and a physics step) before the player can touch it.
        Frames(1);
    }
    void TearDown() override {
        RobotGridManager::sHooks = mSavedHooks;
        ContentTest::TearDown();
    }

public:
    /// Runs a console command, ticking frames while it is pending.
    static platform::CommandResult Command(const std::string& line, int max_frames = 600) {
        platform::CommandResult r = platform::CommandRegistry::Execute(line);
        for (int i = 0; r.pending() && i < max_frames; ++i) {
            if (auto done = r.poll()) {
                r = std::move(*done);
                if (!r.pending()) break;
            }
            Frames(1);
        }
        return r;
    }

    RobotGrid& Slot(int id) {
        RobotGrid* grid = mGrid->FindGrid(id);
        EXPECT_NE(grid, nullptr) << "slot " << id;
        return *grid;
    }
    /// The team id on a slot, 0 when empty.
    int TeamOn(int id) {
        const RobotTeam* team = Slot(id).team();
        return team ? team->mTeamID : 0;
    }
    /// A stored value of the record as the save file on disk holds it ("<missing>" when absent).
    std::string Saved(const std::string& key) {
        DataManager reader;
        reader.SetSaveFolder(mDir.path() + "/Save");
        reader.SetCipherKey("VANTOR01");
        if (reader.LoadDataItem("Account", "Account.dat") != ArchiveStatus::Ok) return "<no file>";
        const DataManager::DataItem* item = reader.getDataItemDeep(key);
        return item ? item->mValue : "<missing>";
    }
    /// Replaces the board (and optionally the unlocked slots) in the save and rebuilds the grid from it, as
    /// the next battle's build does.
    void GivenSave(const std::string& robot_team_grid, const std::string& unlock_grid = "") {
        AccountConfig::SetValue(AccountConfig::kRobotTeamGrid, robot_team_grid);
        if (!unlock_grid.empty()) AccountConfig::SetValue(AccountConfig::kUnLockGrid, unlock_grid);
        AccountConfig::SaveAccount();
        mGrid->ReleaseBattle();
        mRoster->ReleaseBattle();
        Frames(1);
        GridSceneBuilder::ReadSave();
    }
    /// Every slot id in grid order, joined by ",".
    std::string AllSlotIds() {
        std::vector<int> ids;
        for (const auto& ref : mGrid->mGridList)
            ids.push_back(ref->mGridID);
        return StringManager::JoinNumbers(ids);
    }

    // The pointer, one event a frame, over a slot's ground point.
    platform::Vector2 ScreenOf(int id) {
        const platform::Vector3 p = mCamera->WorldToScreenPoint(Slot(id).GroundPosition());
        return {p.x, p.y};
    }
    void Pointer(platform::PointerAction action, platform::Vector2 at) {
        platform::InputSystem::PushPointer(action, at.x, at.y);
        Frames(1);
    }
    void Press(int id) { Pointer(platform::PointerAction::Press, ScreenOf(id)); }
    void MoveTo(int id) { Pointer(platform::PointerAction::Move, ScreenOf(id)); }
    void Release(int id) { Pointer(platform::PointerAction::Release, ScreenOf(id)); }

    platform::testing::TempDir mDir;
    GridHubHooks mSavedHooks;
    DataManager* mStore = nullptr;
    ConfigManager* mConfig = nullptr;
    platform::Camera* mCamera = nullptr;
    GridSceneObjects mObjects;
    RobotGridManager* mGrid = nullptr;
    RobotTeamManager* mRoster = nullptr;
    RobotTeamUI* mBadge = nullptr;
};

}  // namespace Vantor::testing
