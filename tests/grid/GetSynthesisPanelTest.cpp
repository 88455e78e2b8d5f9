/*
 * Checks the trade panel, where a team on the grid is offered for gold or for another team.
 * Opening an offer puts the offered team in the held pose and dims teams of other ids.
 * PlayVideoSuccess accepts the offer and the close button declines it, and both must restore the
 * looks. Results are read from the grid and from the saved record, so a change that was not saved
 * is noticed too.
 */
#include "GetTeamPanelFixture.h"
#include "grid/GetSynthesisPanel.h"

namespace Vantor::testing {
namespace {

constexpr const char* kPanel = "MainUI/GetSynthesisPanel/";

class TradeOffer : public RevealTest {
protected:
    void SetUp() override {
        RevealTest::SetUp();
        if (HasFatalFailure()) return;
        mPanel = &GetSynthesisPanel::Build(Canvas(), "GetSynthesisPanel");
        // A fresh account has team 102 on slot 104 and team 101 on slot 105. The tests offer the
        // second and use the first to see the dimming.
        mOffered = Slot(105).team();
        ASSERT_NE(mOffered, nullptr);
        ASSERT_EQ(mOffered->mTeamID, 101);
        mBefore = SavedMoney();
    }

public:
    static std::string At(const std::string& part) { return kPanel + part; }
    static bool Dimmed(const RobotTeam& team) {
        // One lit unit makes the whole team count as lit, and a team without units is not dimmed,
        // so an empty list cannot satisfy the check.
        for (const RobotBase* unit : team.Units())
            if (!unit->mRenderer->IsDimmed()) return false;
        return !team.Units().empty();
    }
    static bool Held(const RobotTeam& team) { return !team.Units().empty() && team.Units()[0]->mDogZhuaqu; }

    GetSynthesisPanel* mPanel = nullptr;
    RobotTeam* mOffered = nullptr;
    int mBefore = 0;
};

TEST_F(TradeOffer, GoldTradeGivesTheTeamAwayForTheAmountShown) {
    mPanel->GetSynthesis(mOffered, 250);
    Seconds(0.4f);
    EXPECT_TRUE(Shown(At("Card2/GlodShow")));
    EXPECT_FALSE(Shown(At("Card2/TeamShow")));
    EXPECT_EQ(TextOf(At("Card2/GlodShow/GoldNumber")), "250");
    EXPECT_EQ(SpriteOf(At("Card1/Icon")), "Team_Officer");
    EXPECT_TRUE(Held(*mOffered)) << "the offered team dangles";
    EXPECT_TRUE(Dimmed(*Slot(104).team())) << "teams of another id are dimmed";

    // Called directly, because no video is ready in these tests and the trade button stays
    // disabled.
    mPanel->PlayVideoSuccess();
    EXPECT_EQ(TeamOn(105), 0);
    EXPECT_EQ(Saved(AccountConfig::kRobotTeamGrid), "102:104,");
    EXPECT_EQ(SavedMoney(), mBefore + 250);
    EXPECT_FALSE(Dimmed(*Slot(104).team()));
    // This second call arrives while the panel is still closing and must not pay another 250.
    mPanel->PlayVideoSuccess();
    Seconds(0.4f);
    EXPECT_EQ(SavedMoney(), mBefore + 250) << "accepted once";
    EXPECT_FALSE(mPanel->IsShown());
}

TEST_F(TradeOffer, TeamTradeCreatesTheOfferedTeamOnlyOnAcceptance) {
    // The roster's 202 just describes what is offered: the card takes its icon and level from it,
    // and the grid has no 202 until the trade is accepted.
    mPanel->GetSynthesis2(mOffered, mRoster->GetBlockTeam(202));
    Seconds(0.4f);
    EXPECT_TRUE(Shown(At("Card2/TeamShow")));
    EXPECT_FALSE(Shown(At("Card2/GlodShow")));
    EXPECT_EQ(SpriteOf(At("Card2/TeamShow/Icon")), "Team_ChairThrower");
    EXPECT_EQ(SpriteOf(At("Card2/TeamShow/LevelBadge")), "ui/level_2");
    EXPECT_EQ(CountOnGrid(202), 0);

    mPanel->PlayVideoSuccess();
    EXPECT_EQ(CountOnGrid(101), 0);
    EXPECT_EQ(CountOnGrid(202), 1);
    EXPECT_EQ(Saved(AccountConfig::kRobotTeamGrid), mGrid->GridSaveText());
    EXPECT_EQ(SavedMoney(), mBefore);
}

TEST_F(TradeOffer, DecliningLeavesTheGridAsItWas) {
    const std::string save = Saved(AccountConfig::kRobotTeamGrid);
    mPanel->GetSynthesis(mOffered, 250);
    Seconds(0.4f);
    EXPECT_FALSE(Interactable(At("TradeButton"))) << "no video is ready";
    EXPECT_TRUE(Shown(At("TradeButton/WaitingCircle")));
    EXPECT_EQ(ColorOf(At("TradeButton/Text")), GetTeamPanel::kVideoFalseColor);
    // Goes past the disabled button straight to its handler, which must change nothing without a
    // video and must leave the offer open to be declined.
    mPanel->OnClickTrade();
    EXPECT_EQ(Click(At("CloseButton")), "");
    Seconds(0.4f);
    EXPECT_FALSE(mPanel->IsShown());
    EXPECT_FALSE(Held(*mOffered));
    EXPECT_FALSE(Dimmed(*Slot(104).team()));
    EXPECT_EQ(Saved(AccountConfig::kRobotTeamGrid), save);
    EXPECT_EQ(SavedMoney(), mBefore);
}

TEST_F(TradeOffer, AnOfferedTeamGoneMeanwhileIsNotPaidFor) {
    mPanel->GetSynthesis(mOffered, 250);
    // `mOffered` dangles from here on, so the checks below look at money and at slot 104. The
    // panel has to notice the loss by itself.
    platform::Object::DestroyImmediate(&mOffered->gameObject());
    mPanel->PlayVideoSuccess();
    EXPECT_EQ(SavedMoney(), mBefore);
    EXPECT_FALSE(Dimmed(*Slot(104).team())) << "the others' looks come back";
    Seconds(0.4f);
    EXPECT_FALSE(mPanel->IsShown());
}

TEST_F(TradeOffer, TheRostersOfferOpensThePanel) {
    const std::optional<TeamTradeOffer> offer = mRoster->OfficeReplacement(true);
    ASSERT_TRUE(offer.has_value());
    EXPECT_TRUE(mPanel->IsOpen());
    EXPECT_EQ(mPanel->mTeam, mOffered) << "the only level-1 team";
    // The test does not fix whether the roster offers gold or a team, so the panel is compared
    // with the returned offer.
    EXPECT_EQ(mPanel->mIsTradeGold, offer->mKind == TeamTradeOffer::Kind::Gold);
}

}  // namespace
}  // namespace Vantor::testing
