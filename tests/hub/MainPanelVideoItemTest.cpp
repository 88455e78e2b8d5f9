/*
 * Checks the two shop items of the main panel, the team at index 0 and the slot at index 1: what
 * they charge, when they refuse and how they show it. The pure price and event rules run without
 * the game; the rest shares a fixture that boots it and frees one slot. Tests change the account
 * or the grid directly, so they refresh the panel before reading the items from a new state
 * answer.
 */
#include "hub/HubFixture.h"

#include "battle/RobotTeam.h"
#include "grid/GetTeamPanel.h"
#include "grid/MainPanel.h"
#include "grid/MainPanelVideoItem.h"
#include "grid/RobotGrid.h"
#include "grid/RobotGridManager.h"

using namespace Vantor;
using Vantor::testing::HubTest;

// Each level takes off 3 percent and the fraction is dropped: 999 at level 1 is 999 * 97 / 100 =
// 969.03, charged as 969. Level 33 leaves 1 percent; level 34 would leave minus 2 and is held at
// 0.
TEST(MainPanelVideoItemPrice, TheShopDiscountIsTruncatedAndStopsAtFree) {
    struct Case {
        int price, level, charged;
    };
    const Case cases[] = {
        {1000, 10, 700},                              // a binary 0.7 would make it 699
        {999, 1, 969},                                // 969.03
        {242, 5, 205},                                // 205.7
        {1000, 0, 1000}, {100, 33, 1}, {100, 34, 0},  // the factor would turn negative
        {100, 60, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainPanelVideoItem::DiscountedPrice(c.price, c.level), c.charged)
            << c.price << " at " << c.level;
}

// The upper bound belongs to its bracket: 20 is still in the first and 21 opens the second. For
// the same reason 200 falls under 151-200 and the last name starts at 201.
TEST(MainPanelVideoItemPrice, DrawEventsFollowTheLevelBrackets) {
    EXPECT_STREQ(MainPanelVideoItem::DrawEventName(1), "DRAW_1-20");
    EXPECT_STREQ(MainPanelVideoItem::DrawEventName(20), "DRAW_1-20");
    EXPECT_STREQ(MainPanelVideoItem::DrawEventName(21), "DRAW_21-40");
    EXPECT_STREQ(MainPanelVideoItem::DrawEventName(150), "DRAW_101-150");
    EXPECT_STREQ(MainPanelVideoItem::DrawEventName(200), "DRAW_151-200");
    EXPECT_STREQ(MainPanelVideoItem::DrawEventName(201), "DRAW_200+");
}

// Starts each test with the reveal closed, 10000 gold and one empty slot, so the team item is on
// sale.
class BuyItem : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        Boot();
        TakeCard1();
        // The weekly team filled the new account's three slots: make room for the team item.
        RobotGridManager::mInstance->UnLockAGrid();
        // The slot was unlocked without its button, so the panel has to recompute its items before
        // they are pressed.
        Refresh();
    }
    // Valid only after the boot has created the panel; at() throws for an index outside the list.
    static MainPanelVideoItem& Item(int index) {
        return *MainPanel::mInstance->mMainPanelVideoItemList.at(static_cast<size_t>(index)).get();
    }
    static nlohmann::json TeamItem() { return State()["buyItems"][0]; }
    static void Refresh() { MainPanel::mInstance->UpdatePanelInfo(); }
};

TEST_F(BuyItem, ChargesTheDiscountedPriceButShowsTheFullOne) {
    ASSERT_TRUE(Command("set Account.ShopGoldLevel 10").ok);
    Refresh();
    const int price = TeamItem()["price"];
    Click("MainUI/MainPanel/BuyTeam/BuyButton");
    Settle();
    // The state reports the full price while the account pays the reduced one: at level 10 an item
    // shown at 200 would cost 140.
    EXPECT_EQ(Money(), 10000 - MainPanelVideoItem::DiscountedPrice(price, 10));
    EXPECT_FLOAT_EQ(Item(0).ShopGoldCoefficient, 0.7f);
}

TEST_F(BuyItem, ShortOfGoldTheButtonGreysAndBuyingChangesNothing) {
    const int price = TeamItem()["price"];
    // One gold below the price is the closest amount that must still be refused.
    ASSERT_TRUE(Command("set Account.Money " + std::to_string(price - 1)).ok);
    Refresh();
    nlohmann::json item = TeamItem();
    EXPECT_EQ(item["buttonSprite"], Item(0).mGraySprite);
    EXPECT_FALSE(item["iconColoured"].get<bool>());
    // Click fails the test if the press does not arrive, so the unchanged money and counter below
    // come from the purchase being refused.
    Click("MainUI/MainPanel/BuyTeam/BuyButton");  // the grey button still takes the press
    Settle();
    EXPECT_EQ(Money(), price - 1);
    EXPECT_EQ(Value(AccountConfig::kBugTeamNumber), "0");
    EXPECT_FALSE(State()["reveal"]["open"].get<bool>());
}

TEST_F(BuyItem, PipsCountTheDrawsOfACycleOfSixAndTheFifthLightsTheGlow) {
    ASSERT_TRUE(Command("set Account.Money 1000000").ok);
    ASSERT_TRUE(Command("set Account.BugTeamNumber 4").ok);
    Refresh();
    EXPECT_EQ(TeamItem()["pips"], 4);
    EXPECT_FALSE(TeamItem()["glow"].get<bool>());
    // The pips are the draw count modulo 6: from 4, three purchases give 5, then 6 which shows as
    // 0, then 7 which shows as 1. The glow belongs to 5 alone.
    const struct {
        int pips;
        bool glow;
    } after_buy[] = {{5, true}, {0, false}, {1, false}};
    for (const auto& expected : after_buy) {
        // Calls the handlers directly, then lets the panels come to rest before the item is read.
        Item(0).OnClickBuyButton();
        MainUI::mInstance->mGetTeamPanel->OnClickGet();
        Settle();
        EXPECT_EQ(TeamItem()["pips"], expected.pips) << Value(AccountConfig::kBugTeamNumber);
        EXPECT_EQ(TeamItem()["glow"].get<bool>(), expected.glow) << Value(AccountConfig::kBugTeamNumber);
    }
}

TEST_F(BuyItem, TheSlotItemSellsOutAtFortyUnlockedAndTheTeamItemWhileTheGridIsFull) {
    RobotGridManager* grid = RobotGridManager::mInstance;
    ASSERT_NE(grid, nullptr);
    // A failed placement returns null and the assertion leaves the test, so the loop cannot run on
    // without filling a slot.
    while (!grid->IsGridFull())
        ASSERT_NE(grid->AddRobotTeamToGrid(101), nullptr);
    Refresh();
    nlohmann::json items = State()["buyItems"];
    EXPECT_TRUE(items[0]["soldOut"].get<bool>()) << "every unlocked slot holds a team";
    EXPECT_FALSE(items[1]["soldOut"].get<bool>());
    // Uses Command and not the Click helper, which would fail the test on the refusal expected
    // here.
    EXPECT_FALSE(Command("click MainUI/MainPanel/BuyTeam/BuyButton").ok) << "the sold-out button covers it";

    // Rebuilds the unlocked list from the grid's own ids up to the limit of 40. Clearing it first
    // keeps the slots unlocked earlier from being entered twice.
    grid->mUnLockGrid.clear();
    for (const auto& ref : grid->mGridList)
        if (grid->mUnLockGrid.size() < 40) grid->mUnLockGrid.push_back(ref->mGridID);
    grid->UpdateGrid(false);
    Refresh();
    items = State()["buyItems"];
    EXPECT_TRUE(items[1]["soldOut"].get<bool>());
    // Four teams at most stand on the grid, so at least 36 of the 40 slots are free.
    EXPECT_FALSE(items[0]["soldOut"].get<bool>()) << "the new slots are empty";
}
