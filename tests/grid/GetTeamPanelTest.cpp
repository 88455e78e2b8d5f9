/*
 * Drives the reveal panel in its two forms, one that hands out teams and one that hands out gold.
 * A reveal is opened, given time to appear, and then taken through a button or through the reward
 * call of a video, and an offer may be granted once. A card can stand for a roster template, which
 * is placed on the grid when taken, or for a team already placed, which is hidden during the
 * reveal and merely activated when taken. Grid, money and saved record are compared afterwards.
 */
#include "GetTeamPanelFixture.h"
#include "grid/GetTeamPanel.h"

#include <functional>

namespace Vantor::testing {
namespace {

// The last part of both paths is the name given to Build in the fixtures below; the two have to
// change together.
constexpr const char* kTeam = "MainUI/GetTeamPanel/";
constexpr const char* kGold = "MainUI/GetGoldPanel/";

std::string At(const char* panel, const std::string& part) {
    return panel + part;
}

class TeamReveal : public RevealTest {
protected:
    void SetUp() override {
        RevealTest::SetUp();
        if (HasFatalFailure()) return;
        mPanel = &GetTeamPanel::Build(Canvas(), "GetTeamPanel");
    }

public:
    // The second card needs a level above 2, so tests that use it set 5 and the boundary is tested
    // on its own.
    static void GivenLevel(int level) { AccountConfig::SetInt(AccountConfig::kLevel, level); }
    /// A team draw's two cards, as the main panel's buy item opens them.
    void Draw(int card1, int card2) {
        mPanel->GetTeam(mRoster->GetBlockTeam(card1), false, mRoster->GetBlockTeam(card2), false, false);
        // A card that is still faded out does not count as shown, so the draw waits for the
        // opening to finish.
        Seconds(0.5f);
    }
    // Four objects make up the second card's offer and must appear and vanish together. The answer
    // follows the reroll button; one of the others that disagrees fails the test here.
    bool SecondCardShown() {
        const bool shown = Shown(At(kTeam, "Card2/RerollButton"));
        EXPECT_EQ(Shown(At(kTeam, "Card2/BlockLight")), shown);
        EXPECT_EQ(Shown(At(kTeam, "Card2/BlockGetR")), shown);
        EXPECT_EQ(Shown(At(kTeam, "TextOR")), shown);
        return shown;
    }

    GetTeamPanel* mPanel = nullptr;
};

TEST(GetTeamPanelGold, OfferRoundsDownToItsLeadingDigitBetweenTheFloorAndTheCap) {
    // Pairs of input and expected amount. 56789 keeps its leading 5 and becomes 50000, 99 and -40
    // are raised to 100, and 1000001 is held at 1000000. Values just below, on and just above both
    // limits are included.
    const std::pair<int, int> cases[] = {
        {-40, 100},       {0, 100},         {99, 100},          {100, 100},         {101, 100},
        {999, 900},       {1000, 1000},     {1234, 1000},       {10000, 10000},     {56789, 50000},
        {100001, 100000}, {999999, 900000}, {1000000, 1000000}, {1000001, 1000000}, {87654321, 1000000},
    };
    for (const auto& [gold, shown] : cases)
        EXPECT_EQ(GetTeamPanel::RoundGoldNumber(gold), shown) << gold;
}

TEST_F(TeamReveal, DrawShowsALevelOneCardAndAnUpgradeCardEachWithItsType) {
    GivenLevel(5);
    // Read before the draw for comparison: GetTeam hides a team that stands on the grid, but the
    // roster's template must keep its state.
    const bool template_active = mRoster->GetBlockTeam(101)->gameObject().activeSelf();
    Draw(101, 102);
    EXPECT_TRUE(Shown("MainUI/GetTeamPanel"));
    EXPECT_EQ(SpriteOf(At(kTeam, "Card1/Bg")), "ui/card_bg_normal");
    EXPECT_EQ(SpriteOf(At(kTeam, "Card1/Icon")), "Team_Officer");
    EXPECT_EQ(TextOf(At(kTeam, "Card1/Name")), "Officer");
    EXPECT_EQ(TextOf(At(kTeam, "Card1/Level")), "LEVLE 1");
    EXPECT_EQ(SpriteOf(At(kTeam, "Card1/LevelBadge")), "ui/level_1");
    EXPECT_EQ(SpriteOf(At(kTeam, "Card2/BlockGetR/Bg")), "ui/card_bg_up");
    EXPECT_EQ(SpriteOf(At(kTeam, "Card2/BlockGetR/Icon")), "Team_Officer_Up");
    EXPECT_EQ(TextOf(At(kTeam, "Card2/BlockGetR/Level")), "LEVLE 2");
    EXPECT_TRUE(SecondCardShown());
    EXPECT_TRUE(mPanel->IsBackdropShown()) << "the grid takes no input under the reveal";
    EXPECT_EQ(mRoster->GetBlockTeam(101)->gameObject().activeSelf(), template_active)
        << "a template is neither hidden nor shown";
}

TEST_F(TeamReveal, TakingCardOnePlacesItsIdByForcedPlacementAndSavesOnce) {
    GivenLevel(5);
    int closes = 0;
    mPanel->mPanelClose = [&] { ++closes; };
    Draw(201, 102);
    // The placement check below relies on slot 103 being free, so the test stops here if it is
    // not.
    ASSERT_EQ(TeamOn(103), 0);

    EXPECT_EQ(Click(At(kTeam, "Card1/TakeButton")), "");
    EXPECT_EQ(TeamOn(103), 201) << "the first free slot of a fresh account";
    EXPECT_TRUE(Slot(103).team()->gameObject().activeSelf());
    EXPECT_NE(mGrid->GridSaveText().find("201:103,"), std::string::npos);
    EXPECT_EQ(Saved(AccountConfig::kRobotTeamGrid), mGrid->GridSaveText());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(mPanel->mGetTeam, nullptr);

    // Closing: a second press finds nothing to take.
    Click(At(kTeam, "Card1/TakeButton"));
    // The press above may be refused while the panel closes, so its answer is ignored and the
    // handler is called as well.
    mPanel->OnClickGet();
    Seconds(0.5f);
    EXPECT_FALSE(mPanel->IsShown());
    EXPECT_EQ(CountOnGrid(201), 1);
    // The one 102 counted here is the team a fresh account starts with on slot 104.
    EXPECT_EQ(CountOnGrid(102), 1) << "card 2 is not granted by taking card 1";
    EXPECT_EQ(closes, 1);
}

TEST_F(TeamReveal, ATeamAlreadyOnTheGridIsOnlyRevealedWhenTaken) {
    GivenLevel(5);
    RobotTeam* placed = mGrid->AddRobotTeamToGridFroce(103);
    ASSERT_NE(placed, nullptr);
    // Taken after the forced placement, so it already contains team 103; taking the card must
    // leave the text as it is.
    const std::string save = Saved(AccountConfig::kRobotTeamGrid);

    mPanel->GetTeam(placed, false, nullptr, false, false);
    EXPECT_FALSE(placed->gameObject().activeSelf()) << "it stays invisible until taken";
    Seconds(0.5f);
    EXPECT_EQ(TextOf(At(kTeam, "Card1/Level")), "LEVLE 3");
    // The background goes by level and not by card: Card1 had the normal one for a level 1 team
    // and gets the upgrade one for level 3.
    EXPECT_EQ(SpriteOf(At(kTeam, "Card1/Bg")), "ui/card_bg_up");
    EXPECT_FALSE(SecondCardShown()) << "a single-card reveal offers no second card";

    EXPECT_EQ(Click(At(kTeam, "Card1/TakeButton")), "");
    EXPECT_TRUE(placed->gameObject().activeSelf());
    EXPECT_TRUE(placed->mAnimator->IsTriggerSet("ShowUp") || placed->mAnimator->IsInState("ShowUp"));
    EXPECT_EQ(CountOnGrid(103), 1) << "no second team of its id";
    EXPECT_EQ(Saved(AccountConfig::kRobotTeamGrid), save);
}

TEST_F(TeamReveal, APanelCloseActionChainsTheNextRevealWhichStaysOpen) {
    RobotTeam* first = mGrid->AddRobotTeamToGridFroce(104);
    RobotTeam* second = mGrid->AddRobotTeamToGridFroce(204);
    ASSERT_TRUE(first && second);
    // A shop bundle shows its teams one after another.
    mPanel->mPanelClose = [&] { mPanel->GetTeam(second, false, nullptr, false, false); };
    mPanel->GetTeam(first, false, nullptr, false, false);
    Seconds(0.5f);

    // This click runs the close action, which calls GetTeam while the first reveal is still
    // closing. The half second after it covers the time in which that closing could still hide the
    // panel.
    EXPECT_EQ(Click(At(kTeam, "Card1/TakeButton")), "");
    Seconds(0.5f);
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_TRUE(mPanel->IsOpen()) << "the chained reveal is not closed by the first one's hiding";
    EXPECT_EQ(mPanel->mGetTeam, second);
    EXPECT_EQ(TextOf(At(kTeam, "Card1/Level")), "LEVLE 4");
    // A close action that ran again here would call GetTeam on `second` and hide it, so the next
    // check also guards against a repeated action.
    EXPECT_EQ(Click(At(kTeam, "Card1/TakeButton")), "");
    EXPECT_TRUE(second->gameObject().activeSelf());
    EXPECT_EQ(CountOnGrid(204), 1);
}

TEST_F(TeamReveal, SecondCardControlsShowOnlyAboveLevelTwoEveryFrame) {
    // Levels 2 and 3 are the two sides of the limit, and level 40 with one card shows that the
    // level alone is not enough. The cases reuse one panel without taking anything, so a new
    // GetTeam also has to replace the offer before it.
    struct Case {
        int level;
        bool two_cards;
        bool shown;
    };
    for (const Case& c : {Case{1, true, false}, Case{2, true, false}, Case{3, true, true},
                          Case{40, true, true}, Case{40, false, false}}) {
        GivenLevel(c.level);
        mPanel->GetTeam(mRoster->GetBlockTeam(101), false,
                        c.two_cards ? mRoster->GetBlockTeam(102) : nullptr);
        Frames(2);
        EXPECT_EQ(SecondCardShown(), c.shown)
            << "level " << c.level << (c.two_cards ? ", two cards" : ", one card");
    }
    GivenLevel(3);
    mPanel->GetTeam(mRoster->GetBlockTeam(101), false, mRoster->GetBlockTeam(102));
    Frames(1);
    ASSERT_TRUE(SecondCardShown());
    // GetTeam is not called again after this change, so the controls have to follow the account
    // level by themselves.
    GivenLevel(2);
    Frames(1);
    EXPECT_FALSE(SecondCardShown()) << "checked every frame";
}

TEST_F(TeamReveal, WithoutAnAdServiceTheVideoButtonWaitsAndGrantsNothing) {
    GivenLevel(5);
    Draw(101, 102);
    const std::string button = At(kTeam, "Card2/RerollButton");
    EXPECT_FALSE(Interactable(button));
    EXPECT_TRUE(Shown(button + "/WaitingCircle"));
    EXPECT_EQ(ColorOf(button + "/Text"), GetTeamPanel::kVideoFalseColor);
    EXPECT_EQ(ColorOf(button + "/PlayIcon"), GetTeamPanel::kVideoFalseColor);
    // Click answers with the reason when a button cannot be pressed, so a non-empty text is the
    // expected refusal.
    EXPECT_NE(Click(button), "");
    // Both handlers are called directly to reach the code behind the disabled button. The count of
    // 102 must stay at the one starting team.
    mPanel->OnClickReroll();
    mPanel->OnClickClaimUp();
    Frames(2);
    EXPECT_EQ(CountOnGrid(102), 1);
    EXPECT_TRUE(mPanel->IsOpen());
}

TEST_F(TeamReveal, TheVideosRewardPlacesCardTwoOnce) {
    GivenLevel(5);
    Draw(101, 102);
    // Stands in for a finished video. With the starting 102 on slot 104, the reward brings the
    // count to 2.
    mPanel->PlayVideoSuccess();
    EXPECT_EQ(CountOnGrid(102), 2);
    EXPECT_EQ(CountOnGrid(101), 1) << "card 1 is not granted with card 2";
    EXPECT_EQ(Saved(AccountConfig::kRobotTeamGrid), mGrid->GridSaveText());
    // The panel is still closing at this point; a second reward would make the count 3.
    mPanel->PlayVideoSuccess();
    Seconds(0.5f);
    EXPECT_EQ(CountOnGrid(102), 2);
    EXPECT_FALSE(mPanel->IsShown());
}

TEST_F(TeamReveal, BossWonTeamIsPreviewedThenHandedOverAndClaimed) {
    GivenLevel(5);
    // The form with two numbers takes the kind and the star, here 2 and 1 as in id 201. It shows a
    // card without having a team, so there is nothing to take or claim yet.
    mPanel->GetTeam(2, 1);
    Seconds(0.5f);
    EXPECT_EQ(SpriteOf(At(kTeam, "Card1/Bg")), "ui/card_bg_boss");
    EXPECT_EQ(SpriteOf(At(kTeam, "Card1/Icon")), "Team_ChairThrower_Boss");
    EXPECT_EQ(TextOf(At(kTeam, "Card1/Level")), "LEVLE 1");
    EXPECT_FALSE(mPanel->mReroolable);
    EXPECT_FALSE(Shown(At(kTeam, "Card1/TakeButton")));
    EXPECT_FALSE(Shown(At(kTeam, "ClaimButton")));
    EXPECT_FALSE(SecondCardShown());
    EXPECT_EQ(CountOnGrid(201), 0) << "a preview places nothing";

    // Hands the panel its real team, which goes to the first free slot and stays hidden until it
    // is claimed. The claim button is looked for after one more frame.
    mPanel->CreateBossWinTeam(201);
    ASSERT_EQ(TeamOn(103), 201);
    RobotTeam* won = Slot(103).team();
    EXPECT_FALSE(won->gameObject().activeSelf());
    Frames(1);
    EXPECT_TRUE(Shown(At(kTeam, "ClaimButton")));
    EXPECT_EQ(Click(At(kTeam, "ClaimButton")), "");
    EXPECT_TRUE(won->gameObject().activeSelf());
    EXPECT_EQ(CountOnGrid(201), 1);

    // A higher star shows the upgrade card.
    mPanel->GetTeam(3, 4);
    EXPECT_EQ(SpriteOf(At(kTeam, "Card1/Bg")), "ui/card_bg_up");
    EXPECT_EQ(TextOf(At(kTeam, "Card1/Level")), "LEVLE 4");
}

class GoldReveal : public TeamReveal {
protected:
    void SetUp() override {
        // Skips TeamReveal's SetUp on purpose: that one would build the team form, while `mPanel`
        // has to be the gold form here. The helpers are still inherited.
        RevealTest::SetUp();
        if (HasFatalFailure()) return;
        mPanel = &GetTeamPanel::Build(Canvas(), "GetGoldPanel", true);
        // Level 30 after ten team draws: 1.1 x (0.01 + 1.4 + 11 x 0.15 / 6 + 9 x 0.15) x 100 = 333 gold.
        GivenLevel(30);
        AccountConfig::SetInt(AccountConfig::kBugTeamNumber, 10);
        // SavedMoney reads the record on disk, so the account has to be written before the
        // starting amount is taken.
        AccountConfig::SaveAccount();
        mBefore = SavedMoney();
        // The daily gift shows the panel and asks for the amounts 0.1 s later.
        mPanel->ShowPanel();
        Seconds(0.1f);
        mPanel->GetGoldNumber();
        Seconds(0.4f);
    }

public:
    int mBefore = 0;
};

TEST_F(GoldReveal, ShowsTheStagesRoundedAmountAndPaysItOnce) {
    // 333 is rounded down to its leading digit, giving 300. The second card doubles the rounded
    // amount, 2 x 300 = 600, and not the 333 behind it.
    EXPECT_EQ(mPanel->goldNumber(), 300);
    EXPECT_EQ(TextOf(At(kGold, "Card1/Level")), "GET 300 GOLD");
    EXPECT_EQ(TextOf(At(kGold, "Card2/BlockGetR/Level")), "GET 600 GOLD");
    EXPECT_TRUE(Shown(At(kGold, "Card2/RerollButton")));
    EXPECT_FALSE(Interactable(At(kGold, "Card2/RerollButton"))) << "no video is ready";

    int closes = 0;
    mPanel->mPanelClose = [&] { ++closes; };
    EXPECT_EQ(Click(At(kGold, "Card1/TakeButton")), "");
    EXPECT_EQ(SavedMoney(), mBefore + 300);
    // Tries both ways of being paid once more during the closing. If either still paid, the total
    // would rise by another 300 or 600.
    mPanel->OnClickGetGold();
    mPanel->PlayVideoGetGold();
    Seconds(0.5f);
    EXPECT_EQ(SavedMoney(), mBefore + 300) << "taken once";
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(mPanel->IsShown());
    // The two teams counted are the 101 and the 102 of a fresh account.
    EXPECT_EQ(CountOnGrid(101) + CountOnGrid(102), 2) << "gold places no team";
}

TEST_F(GoldReveal, DoubleGoldAddsExactlyTwiceTheSingleAmount) {
    mPanel->OnClickClaimGoldUp();
    Frames(1);
    EXPECT_EQ(SavedMoney(), mBefore) << "no video, no gold";
    mPanel->PlayVideoGetGold();
    // This check ties the payment to the amount on offer, and the next one fixes it at 600, so an
    // amount of zero could not pass both.
    EXPECT_EQ(SavedMoney(), mBefore + 2 * mPanel->goldNumber());
    EXPECT_EQ(SavedMoney(), mBefore + 600);
}

TEST_F(GoldReveal, AnUnreadableGoldValueIsLeftAlone) {
    // "12x" is not a whole number. AddMoney must answer false and keep the text, and not take the
    // leading 12 or start again from zero.
    AccountConfig::SetValue(AccountConfig::kMoney, "12x");
    EXPECT_FALSE(GetTeamPanel::AddMoney(300));
    EXPECT_EQ(AccountConfig::GetString(AccountConfig::kMoney), "12x");
    AccountConfig::SetValue(AccountConfig::kMoney, "2147483000");
    // 2147483000 + 5000 is 2147488000, above the largest 32-bit int, 2147483647. The sum is held
    // there and does not wrap to a negative amount, and the call still counts as a success.
    EXPECT_TRUE(GetTeamPanel::AddMoney(5000));
    EXPECT_EQ(AccountConfig::GetString(AccountConfig::kMoney), "2147483647") << "held at the largest amount";
}

}  // namespace
}  // namespace Vantor::testing
