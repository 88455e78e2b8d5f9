#include "battle/RobotTeam.h"
#include "grid/RobotGrid.h"
#include "grid/RobotGridManager.h"
#include "support/GameHarness.h"

#include <nlohmann/json.hpp>

namespace {

using GridInGame = GameHarness;

nlohmann::json Answer(const platform::CommandResult& r) {
    EXPECT_TRUE(r.ok) << r.error;
    return r.ok ? nlohmann::json::parse("{" + r.members + "}") : nlohmann::json::object();
}

// The whole game booted on a fresh account: the grid of the main scene, driven through the console as a
// player's pointer would.
TEST_F(GridInGame, FreshAccountSwapsThenMergesTwinsThroughThePointer) {
    Boot();
    // The first start grants the weekly level-six team onto the free slot and reveals it; the grid waits
    // until the player takes it.
    nlohmann::json grid = Answer(Command("grid"));
    ASSERT_EQ(grid["slots"].size(), 40u);
    EXPECT_EQ(grid["save"], "106:103,102:104,101:105,");
    EXPECT_EQ(grid["input"], false);
    EXPECT_FALSE(Command("drag 104 105").ok);
    Frames(60);  // the reveal panel's show animation
    const platform::CommandResult taken = Command("click MainUI/GetTeamPanel/Card1/TakeButton");
    ASSERT_TRUE(taken.ok) << taken.error;
    Frames(30);
    ASSERT_EQ(Answer(Command("grid"))["input"], true);

    const nlohmann::json swapped = Answer(Command("drag 104 105"));
    EXPECT_EQ(swapped["result"], "swapped");
    EXPECT_EQ(swapped["save"], "106:103,101:104,102:105,");
    EXPECT_EQ(Answer(Command("get Account.RobotTeamGrid"))["value"], "106:103,101:104,102:105,");

    // A second team 101 (the full grid unlocks the next slot for it), then one 101 onto the other.
    ASSERT_NE(Vantor::RobotGridManager::mInstance, nullptr);
    Vantor::RobotTeam* second = Vantor::RobotGridManager::mInstance->AddRobotTeamToGridFroce(101);
    ASSERT_NE(second, nullptr);
    const Vantor::RobotGrid* on = Vantor::RobotGridManager::mInstance->FindGridOf(*second);
    ASSERT_NE(on, nullptr);
    const nlohmann::json merged = Answer(Command("drag " + std::to_string(on->mGridID) + " 104"));
    EXPECT_EQ(merged["result"], "merged into 102");
    EXPECT_EQ(merged["save"], "106:103,102:104,102:105,");

    // The save is the board: a new start shows the same teams.
    Restart();
    EXPECT_EQ(Answer(Command("grid"))["save"], "106:103,102:104,102:105,");
    const Vantor::RobotGrid* slot = Vantor::RobotGridManager::mInstance->FindGrid(104);
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(slot->team(), nullptr);
    EXPECT_EQ(slot->team()->mTeamID, 102);
}

}  // namespace
