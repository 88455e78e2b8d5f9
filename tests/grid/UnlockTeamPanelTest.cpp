/*
 * Builds the unlock panel on the canvas, opens it for several ids and inspects the gallery by
 * widget path: tints, outlines, new tags and the title. UnlockTeam starts an animation that needs
 * time before the cards can be judged, and closing also takes a moment before the panel counts as
 * hidden.
 */
#include "GetTeamPanelFixture.h"
#include "grid/UnlockTeamPanel.h"

namespace Vantor::testing {
namespace {

constexpr const char* kPanel = "MainUI/UnlockTeamPanel/";

class UnlockGallery : public RevealTest {
protected:
    void SetUp() override {
        RevealTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so without this
        // check the panel would be built on an unfinished scene.
        if (HasFatalFailure()) return;
        mPanel = &UnlockTeamPanel::Build(Canvas(), "UnlockTeamPanel");
    }

public:
    static std::string Card(int i, const std::string& part) {
        return std::string(kPanel) + "Cards/Card" + std::to_string(i) + "/" + part;
    }
    // A path without a text widget also gives false, so only a true result proves that the card's
    // text exists.
    static bool Outlined(const std::string& path) {
        const auto* text = Widget<platform::Text>(path);
        return text && text->outline();
    }
    UnlockTeamPanel* mPanel = nullptr;
};

TEST_F(UnlockGallery, AfterUnlockingKindThreeKindsOneToThreeAreLitAndTheRestTinted) {
    // Cards count from 0 and kinds from 1, so unlocking 301, of kind three, lights cards 0 to 2
    // and puts the new tag on card 2 alone.
    mRoster->mUnlockTeam = {101, 201, 301};
    mPanel->UnlockTeam(301);
    // The animator uses up the trigger when it enters the state, so either sign proves that the
    // animation was started.
    EXPECT_TRUE(mPanel->animator()->IsTriggerSet("301") || mPanel->animator()->IsInState("Unlocking"));
    Seconds(1.0f);
    EXPECT_TRUE(mPanel->IsBackdropShown());
    for (int i = 0; i < UnlockTeamPanel::kCardCount; ++i)
        EXPECT_EQ(mPanel->IsCardLit(i), i < 3) << "card " << i;
    EXPECT_EQ(SpriteOf(Card(2, "Icon")), "Team_Giant") << "its kind's first icon";
    for (const char* part : {"Mask", "Icon", "Name", "Star"}) {
        EXPECT_EQ(ColorOf(Card(1, part)), platform::Color::white()) << part;
        EXPECT_EQ(ColorOf(Card(4, part)), UnlockTeamPanel::kLockColor) << part;
    }
    for (const char* part : {"Mask", "Icon", "Name"})
        EXPECT_EQ(ColorOf(Card(8, part)), UnlockTeamPanel::kLockColor);
    EXPECT_TRUE(Outlined(Card(2, "Name")));
    EXPECT_FALSE(Outlined(Card(3, "Name")));
    EXPECT_FALSE(Outlined(Card(7, "Name")));
    EXPECT_TRUE(Shown(Card(2, "NewTag")));
    EXPECT_FALSE(Shown(Card(1, "NewTag")));

    EXPECT_EQ(Click(std::string(kPanel) + "BackButton"), "");
    Seconds(0.4f);
    EXPECT_FALSE(mPanel->IsShown());
}

TEST_F(UnlockGallery, TheSecondChapterAndUnknownIdsStillShowTheGallery) {
    mPanel->UnlockTeam(UnlockTeamPanel::kSecondChapterId);
    EXPECT_TRUE(mPanel->animator()->IsTriggerSet("10000"));
    Seconds(1.0f);
    EXPECT_EQ(TextOf(std::string(kPanel) + "Title"), "CHAPTER 2 UNLOCKED!");
    EXPECT_TRUE(Shown("MainUI/UnlockTeamPanel/Cards"));
    // Closed and given time to hide, so that the cards seen next were shown by id 801 and not left
    // from the chapter.
    mPanel->OnClickBack();
    Seconds(0.4f);

    mPanel->UnlockTeam(801);
    Seconds(0.5f);
    EXPECT_TRUE(Shown("MainUI/UnlockTeamPanel/Cards")) << "an id without its own animation shows as \"Show\"";
}

}  // namespace
}  // namespace Vantor::testing
