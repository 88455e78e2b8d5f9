/*
 * Tests when a buy item is offered for a video instead of gold, first as a plain rule over a set
 * of facts and then in the booted game. The fixture settles level, gold, grid room and video, so
 * that the cool-down is what decides, and the tests move the clock to its end with SetNow.
 * Refreshing the panel makes the decision, the state reports the buttons, and a press plays a
 * video that pays out the draw and restarts the cool-down. The last two tests let the bot meet the
 * same offer.
 */
#include "hub/HubFixture.h"

#include "app/AutoPlayer.h"
#include "config/ConfigManager.h"
#include "grid/MainPanel.h"
#include "grid/MainPanelVideoItem.h"
#include "grid/RobotGridManager.h"
#include "platform/sdk/AdService.h"
#include "services/AdManager.h"
#include "services/AnalyticsLog.h"

#include <algorithm>
#include <sstream>

using namespace Vantor;
using Vantor::testing::HubTest;

namespace {

TEST(FreeOfferRule, DecidesOnLevelGoldVideoLaunchCoolDownAndCaps) {
    // This base has everything a free team needs except an occasion: neither is the cool-down over
    // nor has a good launch been followed by a loss. Each case adds or breaks one condition from
    // here.
    FreeOfferFacts team;
    team.level = 5;
    team.money = 100;
    team.price = 1000;
    team.video = true;
    // Copied from the team facts, then given all that a grid offer needs, so the grid cases mostly
    // take one thing away.
    FreeOfferFacts grid = team;
    grid.type = MainPanelVideoItemType::grid;
    grid.goodLaunch = true;
    grid.losses = 1;
    grid.gridFull = true;

    struct Case {
        const char* what;
        FreeOfferFacts facts;
        bool free;
    };
    // Takes the facts by value, so a change made for one case does not leak into the base or into
    // the next case.
    auto with = [](FreeOfferFacts f, auto change) {
        change(f);
        return f;
    };
    // The cases pin down the limits. Both items need level 3 and a ready video. A team is free
    // after the cool-down, or after a good launch with a loss, while fewer than 2 free rewards are
    // used. A grid needs the good launch, the loss and a full grid together, the cool-down does
    // not replace them, and its cap is 3. Gold equal to the price, 1000 against 1000, already
    // counts as enough.
    const Case cases[] = {
        {"team, ooops, cool-down running", team, false},
        {"team, cool-down over", with(team, [](auto& f) { f.coolDownOver = true; }), true},
        {"team, good launch and a loss", with(team, [](auto& f) { f.goodLaunch = true, f.losses = 1; }),
         true},
        {"team, good launch but no loss", with(team, [](auto& f) { f.goodLaunch = true; }), false},
        {"team at level 2, whatever else",
         with(team, [](auto& f) { f.level = 2, f.coolDownOver = f.goodLaunch = true, f.losses = 3; }), false},
        {"team at level 3", with(team, [](auto& f) { f.level = 3, f.coolDownOver = true; }), true},
        {"team, second free reward", with(team, [](auto& f) { f.count = 1, f.coolDownOver = true; }), true},
        {"team, third free reward", with(team, [](auto& f) { f.count = 2, f.coolDownOver = true; }), false},
        {"team, gold enough", with(team, [](auto& f) { f.money = 1000, f.coolDownOver = true; }), false},
        {"team, no video", with(team, [](auto& f) { f.video = false, f.coolDownOver = true; }), false},
        {"grid, good launch, loss, full", grid, true},
        {"grid, third free reward", with(grid, [](auto& f) { f.count = 2; }), true},
        {"grid, fourth free reward", with(grid, [](auto& f) { f.count = 3; }), false},
        {"grid, not full", with(grid, [](auto& f) { f.gridFull = false; }), false},
        {"grid, ooops, cool-down over",
         with(grid, [](auto& f) { f.goodLaunch = false, f.coolDownOver = true; }), false},
        {"grid, no loss", with(grid, [](auto& f) { f.losses = 0; }), false},
        {"grid at level 2", with(grid, [](auto& f) { f.level = 2; }), false},
        {"grid, no video", with(grid, [](auto& f) { f.video = false; }), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainPanelVideoItem::IsFreeOffer(c.facts), c.free) << c.what;
}

/// The booted game at level 5 with no gold, room on the grid and a video ready.
class FreeOffer : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        Boot();
        TakeCard1();
        RobotGridManager::mInstance->UnLockAGrid();
        ASSERT_TRUE(Command("test-level 5").ok);
        ASSERT_TRUE(Command("set Account.Money 0").ok);
        // Waits at most 300 frames, 10 seconds at 30 frames a second; the assertion after the loop
        // reports a video that never became ready.
        for (int i = 0; i < 300 && !AdManager::IsVideoReady(); ++i)
            Frames(1);
        ASSERT_TRUE(AdManager::IsVideoReady());
        // Drops what booting logged, so that the tests find only events of their own.
        AnalyticsLog::Clear();
    }
    static nlohmann::json TeamItem() {
        // The refresh has to come first: it decides the offer anew, and reading the state alone
        // would show the buttons as last drawn.
        MainPanel::mInstance->UpdatePanelInfo();
        return State()["buyItems"][0];
    }
    /// The bot on a hub that shows the team offer, for long enough that a video would play and pay. It starts
    /// the battle only after that: it has no gold to spend and aims first.
    static int BotFreeOffers(bool videos) {
        app::AutoPlaySettings settings;
        settings.videos = videos;
        // Declared before the bot, which is given this stream to write to, so that it is destroyed
        // after it.
        std::ostringstream lines;
        app::AutoPlayer bot(settings, lines);
        // The video's length in frames at 30 a second, plus 60 frames, or two seconds, for the
        // press before it and the payment after it.
        for (int i = 0; i < static_cast<int>(platform::AdService::kVideoSeconds * 30) + 60; ++i) {
            bot.BeforeFrame();
            Frames(1);
        }
        return bot.freeOffers();
    }
};

TEST_F(FreeOffer, AfterAnOoopsTheTeamIsFreeOnlyOnceTheCoolDownHasPassedAndTheDrawRestartsIt) {
    const float cool_down = ConfigManager::mInstance->mAdCDInSecond;
    // One second short of the end. No free video has been taken yet, and the results show that the
    // cool-down then counts from Day0.
    SetNow(Day0().AddSeconds(static_cast<int64_t>(cool_down) - 1));
    EXPECT_FALSE(TeamItem()["freeButton"].get<bool>());
    EXPECT_TRUE(TeamItem()["buyButton"].get<bool>());

    // The exact second of the end already counts as over.
    const platform::DateTime now = Day0().AddSeconds(static_cast<int64_t>(cool_down));
    SetNow(now);
    nlohmann::json item = TeamItem();
    ASSERT_TRUE(item["freeButton"].get<bool>());
    EXPECT_FALSE(item["buyButton"].get<bool>());
    EXPECT_TRUE(item["iconColoured"].get<bool>());
    EXPECT_EQ(item["buttonSprite"], "ui/button_green");

    Click("MainUI/MainPanel/BuyTeam/FreeButton");
    // Two frames beyond the video's length leave room for its end to be noticed and the reward to
    // be paid.
    Frames(static_cast<int>(platform::AdService::kVideoSeconds * 30) + 2);
    Settle();
    const nlohmann::json state = State();
    EXPECT_TRUE(state["reveal"]["open"].get<bool>());
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(Value(AccountConfig::kBugTeamNumber), "1");
    // The moment of the draw is kept twice, as text in the saved account and as a time in the ad
    // manager, and both must agree.
    EXPECT_EQ(Value(AccountConfig::kLastFreeVideoDate), now.ToString("yyyyMMddHHmmss"));
    EXPECT_EQ(MainPanel::mInstance->mMainPanelItemVideoCount, 1);
    EXPECT_EQ(AdManager::mInstance->mLastFreeVideoTime, now);
    const std::vector<std::string>& sent = AnalyticsLog::Sent();
    const auto rw = std::find(sent.begin(), sent.end(), "RW_FREE level=5");
    ASSERT_NE(rw, sent.end());
    // Guards the read of the following entry in case RW_FREE is the last one logged. The two
    // events must stand directly next to each other.
    ASSERT_NE(rw + 1, sent.end());
    EXPECT_EQ(*(rw + 1), "ADimpression level=5");
    // The cool-down starts again with the free draw.
    TakeCard1();
    // A video must be ready again here, or its absence would hide the offer and the check would
    // say nothing about the cool-down.
    for (int i = 0; i < 300 && !AdManager::IsVideoReady(); ++i)
        Frames(1);
    EXPECT_FALSE(TeamItem()["freeButton"].get<bool>());
}

TEST_F(FreeOffer, WithNoVideoToShowTheBuyButtonComesBack) {
    SetNow(Day0().AddSeconds(static_cast<int64_t>(ConfigManager::mInstance->mAdCDInSecond)));
    ASSERT_TRUE(TeamItem()["freeButton"].get<bool>());
    // The video goes (shown elsewhere) before the press.
    AdManager::mInstance->ShowRewardVideo(AdPurpose::For_WhatEver, [] {});
    // Calls the handler without refreshing the panel, so the press happens on an offer that was
    // valid when drawn but has lost its video.
    MainPanel::mInstance->mMainPanelVideoItemList.at(0)->OnClickFreeButton();
    // Read directly and not through TeamItem, whose refresh would redraw the buttons itself; the
    // failed press alone has to swap them.
    const nlohmann::json item = State()["buyItems"][0];
    EXPECT_TRUE(item["buyButton"].get<bool>());
    EXPECT_FALSE(item["freeButton"].get<bool>());
    EXPECT_EQ(Value(AccountConfig::kBugTeamNumber), "0");
}

TEST_F(FreeOffer, WithVideosOnTheBotTakesAShownOfferAndWaitsForItsVideoToPay) {
    SetNow(Day0().AddSeconds(static_cast<int64_t>(ConfigManager::mInstance->mAdCDInSecond)));
    ASSERT_TRUE(TeamItem()["freeButton"].get<bool>());
    // The bot's own count, the draw counter and the panel's video count must all come to one,
    // which ties the press to a payment that really arrived.
    EXPECT_EQ(BotFreeOffers(true), 1);
    EXPECT_EQ(Value(AccountConfig::kBugTeamNumber), "1");
    EXPECT_EQ(MainPanel::mInstance->mMainPanelItemVideoCount, 1);
    EXPECT_EQ(Money(), 0);
}

TEST_F(FreeOffer, WithVideosOffTheBotLeavesTheOffer) {
    SetNow(Day0().AddSeconds(static_cast<int64_t>(ConfigManager::mInstance->mAdCDInSecond)));
    ASSERT_TRUE(TeamItem()["freeButton"].get<bool>());
    // The bot runs for as many frames as in the test with videos, so a zero means that it declined
    // and not that it ran out of time.
    EXPECT_EQ(BotFreeOffers(false), 0);
    EXPECT_EQ(Value(AccountConfig::kBugTeamNumber), "0");
    EXPECT_EQ(MainPanel::mInstance->mMainPanelItemVideoCount, 0);
}

}  // namespace
