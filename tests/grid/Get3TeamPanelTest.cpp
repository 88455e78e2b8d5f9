/*
 * Follows a three-team pack from the grant to the reveal. GetTeams places and saves the teams at
 * once but leaves them inactive; opening the pack shows their cards, and the back button then
 * activates the teams one after another. Grid and save are therefore checked apart from what is
 * visible.
 */
#include "GetTeamPanelFixture.h"
#include "grid/Get3TeamPanel.h"

#include <vector>

namespace Vantor::testing {
namespace {

constexpr const char* kPanel = "MainUI/Get3TeamPanel/";

class ThreeTeamPack : public RevealTest {
protected:
    void SetUp() override {
        RevealTest::SetUp();
        // A fatal assertion in the base SetUp ends just that function, so this one has to stop by
        // itself before it uses the canvas.
        if (HasFatalFailure()) return;
        mPanel = &Get3TeamPanel::Build(Canvas(), "Get3TeamPanel");
    }

public:
    static std::string At(const std::string& part) { return kPanel + part; }
    Get3TeamPanel* mPanel = nullptr;
};

TEST_F(ThreeTeamPack, PlacesItsTeamsHiddenOpensThenShowsThemOneByOne) {
    mPanel->GetTeams({103, 202, 301}, "ui/pack_gold");
    ASSERT_EQ(mPanel->mTeamList.size(), 3u);
    std::vector<RobotTeam*> teams;
    for (const auto& ref : mPanel->mTeamList) {
        teams.push_back(ref.get());
        EXPECT_FALSE(teams.back()->gameObject().activeSelf()) << teams.back()->mTeamID;
    }
    EXPECT_EQ(teams[0]->mTeamID, 103);
    EXPECT_EQ(teams[2]->mTeamID, 301);
    const std::string save = mGrid->GridSaveText();
    // A save entry is the team id, a colon, the slot id and a comma, so "103:" cannot match a team
    // that stands on slot 103.
    for (const char* entry : {"103:", "202:", "301:"})
        EXPECT_NE(save.find(entry), std::string::npos) << entry;
    EXPECT_EQ(Saved(AccountConfig::kRobotTeamGrid), save);

    Seconds(0.4f);
    EXPECT_TRUE(mPanel->IsBackdropShown());
    EXPECT_EQ(SpriteOf(At("Pack")), "ui/pack_gold");
    EXPECT_FALSE(Shown(At("Cards"))) << "a closed pack";
    EXPECT_FALSE(Shown(At("BackButton")));
    EXPECT_EQ(Click(At("Pack/OpenButton")), "");
    Seconds(0.4f);
    EXPECT_FALSE(Shown(At("Pack")));
    EXPECT_EQ(TextOf(At("Cards/Card0/Level")), "LEVEL 3");
    EXPECT_EQ(TextOf(At("Cards/Card1/Level")), "LEVEL 2");
    EXPECT_EQ(SpriteOf(At("Cards/Card1/Icon")), "Team_ChairThrower");
    EXPECT_EQ(TextOf(At("Cards/Card2/Level")), "LEVEL 1");

    EXPECT_EQ(Click(At("BackButton")), "");
    // Holds the frame in which each team was first seen active, -1 until then. Forty frames are
    // about 1.3 s, enough for the 0.4 s between the first and the third team.
    std::vector<int> shown_at(teams.size(), -1);
    for (int frame = 0; frame < 40; ++frame) {
        for (size_t i = 0; i < teams.size(); ++i)
            if (shown_at[i] < 0 && teams[i]->gameObject().activeSelf()) shown_at[i] = frame;
        Frames(1);
    }
    for (size_t i = 0; i < teams.size(); ++i) {
        ASSERT_GE(shown_at[i], 0) << "team " << i << " never appeared";
        // When the loop ends the trigger may still be set, its state may be playing, or it may
        // have run out into Idle, so all three count.
        EXPECT_TRUE(teams[i]->mAnimator->IsTriggerSet("ShowUp") || teams[i]->mAnimator->IsInState("ShowUp") ||
                    teams[i]->mAnimator->IsInState("Idle"));
    }
    // 0.2 s apart at 30 frames a second.
    EXPECT_NEAR(shown_at[1] - shown_at[0], 6, 1);
    EXPECT_NEAR(shown_at[2] - shown_at[1], 6, 1);
    EXPECT_TRUE(mPanel->mTeamList.empty());
    EXPECT_FALSE(mPanel->IsShown());
}

TEST_F(ThreeTeamPack, IdsWithoutRoomYieldFewerTeamsAndNoCardForThem) {
    // Every slot open and holding a level-4 team of kind 5, the unlock order used up.
    std::string board;
    for (const auto& ref : mGrid->mGridList)
        board += "504:" + std::to_string(ref->mGridID) + ",";
    GivenSave(board, AllSlotIds());
    ASSERT_TRUE(mGrid->IsGridFull());

    mPanel->GetTeams({201, 505, 302}, "ui/pack");
    // Of the three ids just 505 finds a place on a board full of 504 teams; 201 and 302 leave no
    // empty entry in the list.
    ASSERT_EQ(mPanel->mTeamList.size(), 1u);
    EXPECT_EQ(mPanel->mTeamList[0]->mTeamID, 505);
    EXPECT_EQ(CountOnGrid(505), 1);
    EXPECT_EQ(CountOnGrid(201) + CountOnGrid(302), 0);
    mPanel->Open3Pack();
    Seconds(0.4f);
    // Cards keep the position of the requested id, not of the placed team: 505 was asked for
    // second, so Card1 is the one shown.
    EXPECT_FALSE(Shown(At("Cards/Card0")));
    EXPECT_TRUE(Shown(At("Cards/Card1")));
    EXPECT_FALSE(Shown(At("Cards/Card2")));
}

TEST_F(ThreeTeamPack, ANewPackFirstBringsOutTheTeamsOfTheLastOne) {
    mPanel->GetTeams({103}, "ui/pack");
    RobotTeam* first = mPanel->mTeamList.at(0).get();
    // The first pack was never opened, and its team is about to leave mTeamList, so this call has
    // to activate it.
    mPanel->GetTeams({203}, "ui/pack");
    EXPECT_TRUE(first->gameObject().activeSelf()) << "never left hidden on the grid";
    EXPECT_EQ(mPanel->mTeamList.size(), 1u);
    EXPECT_FALSE(mPanel->mTeamList[0]->gameObject().activeSelf());
}

}  // namespace
}  // namespace Vantor::testing
