/*
 * Boots the game on Day0, checks that the weekly team 106 is granted at once, then moves the clock
 * to seven days and to one second more, restarting after each move, and claims the team again from
 * the panel.
 */
#include "hub/HubFixture.h"

using namespace Vantor;
using Vantor::testing::HubTest;

using WeekPanelHub = HubTest;

TEST_F(WeekPanelHub, TheWeeklyTeamIsGrantedAtOnceThenOfferedAfterSevenDays) {
    Boot();
    EXPECT_EQ(Value(AccountConfig::kSubLevel6LastTime), Day0().ToString("yyyyMMddHHmmss"));
    EXPECT_NE(Value(AccountConfig::kRobotTeamGrid).find("106:"), std::string::npos);
    TakeCard1();

    SetNow(Day0().AddDays(7));
    Restart();
    EXPECT_FALSE(State()["panels"]["WeekPanel"].get<bool>()) << "exactly seven days is not later than that";

    const platform::DateTime later = Day0().AddDays(7).AddSeconds(1);
    SetNow(later);
    Restart();
    ASSERT_TRUE(State()["panels"]["WeekPanel"].get<bool>());
    // The day changed as well: the daily offer shows over the week panel; take it first.
    if (State()["reveal"]["open"].get<bool>()) TakeCard1();
    Click("MainUI/WeekPanel/ClaimBut");
    Settle();
    const nlohmann::json state = State();
    EXPECT_FALSE(state["panels"]["WeekPanel"].get<bool>());
    EXPECT_EQ(state["reveal"]["card1"]["team"], 106);
    // The claim stores its own time, one second past Day0 plus seven days, not the rounded week.
    EXPECT_EQ(Value(AccountConfig::kSubLevel6LastTime), later.ToString("yyyyMMddHHmmss"));
}
