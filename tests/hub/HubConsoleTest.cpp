/*
 * Plays the hub the way a user would, through console commands, and compares the JSON answers with
 * the values stored in the account record. A boot on a new account leaves the weekly reveal open
 * over the hub, so a test has to take a card before it can press the buttons underneath. The
 * purchases depend on each other: the weekly team fills the grid, a bought slot makes room, and
 * only then can a team be bought.
 */
#include "hub/HubFixture.h"

#include "config/ConfigManager.h"
#include "grid/RobotGridManager.h"

#include <algorithm>

using namespace Vantor;
using Vantor::testing::HubTest;

namespace {

// Compares the full path, so a parent or a partial path does not match, and an empty list gives
// false. An entry without a "path" member breaks the precondition of the const lookup.
bool Listed(const nlohmann::json& buttons, const std::string& path) {
    return std::any_of(buttons.begin(), buttons.end(),
                       [&](const nlohmann::json& b) { return b["path"] == path; });
}

}  // namespace

using HubConsole = HubTest;

TEST_F(HubConsole, AFreshAccountBuysASlotAndATeamAndTakesCardOneThroughTheUI) {
    Boot();
    EXPECT_EQ(Money(), 10000) << "the permanent benefit of every start";
    nlohmann::json state = State();
    EXPECT_TRUE(state["boot"].get<bool>());
    // Team ids are the kind times 100 plus the level, so 106 is kind 1 at level 6.
    EXPECT_EQ(state["reveal"]["card1"]["team"], 106) << "the first start grants the weekly level-six team";
    TakeCard1();
    EXPECT_TRUE(State()["buyItems"][0]["soldOut"].get<bool>()) << "the weekly team filled the three slots";

    // The slot: the next id of the configured order that is not unlocked yet.
    const std::vector<int> unlocked = RobotGridManager::mInstance->mUnLockGrid;
    // Stays 0 when every id of the order is already unlocked. The list searched is a copy taken
    // before the purchase, so it can still serve as the "before" state afterwards.
    int next = 0;
    for (int id : ConfigManager::mInstance->mUnitUnLockOrder)
        if (std::find(unlocked.begin(), unlocked.end(), id) == unlocked.end()) {
            next = id;
            break;
        }
    const int slot_price = State()["buyItems"][1]["price"];
    Click("MainUI/MainPanel/BuyGrid/BuyButton");
    EXPECT_EQ(Money(), 10000 - slot_price);
    EXPECT_EQ(Value(AccountConfig::kBugGridNumber), "1");
    ASSERT_EQ(RobotGridManager::mInstance->mUnLockGrid.size(), unlocked.size() + 1);
    EXPECT_EQ(RobotGridManager::mInstance->mUnLockGrid.back(), next);
    EXPECT_NE(Value(AccountConfig::kUnLockGrid).find(std::to_string(next)), std::string::npos);

    const int money = Money();
    // The team item can be bought again because the new slot is empty. A price above zero is
    // required, otherwise the money check below would pass without any charge.
    const int price = State()["buyItems"][0]["price"];
    ASSERT_GT(price, 0);
    Click("MainUI/MainPanel/BuyTeam/BuyButton");
    EXPECT_EQ(Money(), money - price);
    EXPECT_EQ(Value(AccountConfig::kBugTeamNumber), "1");
    state = State();
    EXPECT_TRUE(state["reveal"]["open"].get<bool>());
    // Stops the test here on null, because the conversion to int two steps down would throw.
    ASSERT_FALSE(state["reveal"]["card1"]["team"].is_null());
    EXPECT_FALSE(state["reveal"]["card2"]["team"].is_null()) << "a draw always has two cards";
    const int card1 = state["reveal"]["card1"]["team"];
    EXPECT_EQ(card1 % 100, 1) << "card 1 is a level-1 kind";

    const std::string before = Value(AccountConfig::kRobotTeamGrid);
    TakeCard1();
    const std::string after = Value(AccountConfig::kRobotTeamGrid);
    // The record holds "team:slot," entries. The bought slot is the only empty one, so team 101
    // taken with slot 12 free would appear as "101:12,"; the closing comma keeps slot 1 from
    // matching slot 12.
    EXPECT_NE(after.find(std::to_string(card1) + ":" + std::to_string(next) + ","), std::string::npos)
        << before << " -> " << after;
    EXPECT_FALSE(State()["reveal"]["open"].get<bool>());
}

TEST_F(HubConsole, ButtonsListsOnlyWhatAPressCanReach) {
    Boot();
    nlohmann::json buttons = Answer(Command("buttons"))["buttons"];
    EXPECT_TRUE(Listed(buttons, "MainUI/GetTeamPanel/Card1/TakeButton"));
    EXPECT_FALSE(Listed(buttons, "MainUI/MainPanel/StartBut")) << "covered by the reveal's backdrop";
    TakeCard1();

    buttons = Answer(Command("buttons"))["buttons"];
    ASSERT_TRUE(Listed(buttons, "MainUI/MainPanel/StartBut"));
    // The assertion above guarantees a matching entry, so this loop cannot pass by finding
    // nothing.
    for (const auto& b : buttons) {
        if (b["path"] != "MainUI/MainPanel/StartBut") continue;
        EXPECT_EQ(b["text"], "START");
        EXPECT_TRUE(b["interactable"].get<bool>());
        const auto& rect = b["rect"];
        EXPECT_GT(rect[2].get<double>(), 0);
        EXPECT_GT(rect[1].get<double>(), 960) << "the start button sits in the lower half (top-left origin)";
    }
    EXPECT_FALSE(Listed(buttons, "MainUI/MainPanel/BuyTeam/BuyButton")) << "the grid is full: sold out";
    // This loop would pass silently without the entry; the Listed check after it rules that out. A
    // button that is not interactable is still listed.
    for (const auto& b : buttons) {
        if (b["path"] != "MainUI/MainPanel/BuyTeam/NoMoreButton") continue;
        EXPECT_FALSE(b["interactable"].get<bool>());
    }
    EXPECT_TRUE(Listed(buttons, "MainUI/MainPanel/BuyTeam/NoMoreButton"));
    EXPECT_TRUE(Listed(buttons, "MainUI/MainPanel/BuyGrid/BuyButton"));
    EXPECT_FALSE(Listed(buttons, "MainUI/GetTeamPanel/Card1/TakeButton"));
}

TEST_F(HubConsole, TheFirstCommandWaitsForTheBootAndEachStartCountsAndPays) {
    Boot();
    EXPECT_FALSE(State()["panels"]["LoadingPanel"].get<bool>()) << "ready means the loading screen is gone";
    EXPECT_EQ(Value(AccountConfig::kLaunchCount), "2") << "a new account starts at 1";
    Restart();
    EXPECT_EQ(Value(AccountConfig::kLaunchCount), "3");
    // Nothing was spent between the starts, so two payments of 10000 add up.
    EXPECT_EQ(Money(), 20000);
    const nlohmann::json speed = State()["speed"];
    EXPECT_TRUE(speed["mIs2XSpeed"].get<bool>()) << "the speed switch is on at every start";
}
