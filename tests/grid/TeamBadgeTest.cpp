/*
 * Drives the fixture's badge through its update, merge and delayed-hide calls and reads back
 * sprites, animator triggers, position and visibility. The star row is reduced to a short string
 * so that one comparison covers all of it. Triggers that a call sets are read before time moves
 * on, and a test resets a trigger it has already seen. The hide delay is checked by stepping time
 * with Seconds to both sides of its expected end.
 */
#include "grid/GridFixture.h"
#include "platform/render/Screen.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Vantor::testing {
namespace {

class TeamBadge : public GridTest {
protected:
    // The first matching sprite decides the character. A sprite that is none of the three becomes
    // '?', so a wrong image shows up in the failed comparison instead of passing as a known star.
    std::string Stars() const {
        std::string row;
        for (const auto& star : mBadge->mStarIcon) {
            const std::string& s = star->sprite();
            row += s == mBadge->mStarNormal      ? '*'
                   : s == mBadge->mStarEmpty     ? '.'
                   : s == mBadge->mUpgradeSprite ? 'R'
                                                 : '?';
        }
        return row;
    }
    bool Fired(int star, const char* trigger) const {
        return mBadge->mStarAnimator[star]->IsTriggerSet(trigger);
    }
};

TEST_F(TeamBadge, StarsShowTheLevelWithRedStarsAboveFive) {
    struct Case {
        int level;
        const char* stars;
    } cases[] = {{1, "*...."}, {3, "***.."}, {5, "*****"}, {6, "R****"}, {7, "RR***"}};
    // Red stars fill from the left and number level - 5: level 7 gives 7 - 5 = 2 red and 3 normal
    // stars. The same badge runs through the levels in order, so what one level left behind must
    // be overwritten by the next.
    for (const Case& c : cases) {
        mBadge->UpdateUI(Slot(104).GroundPosition(), c.level);
        EXPECT_EQ(Stars(), c.stars) << "level " << c.level;
        EXPECT_TRUE(mBadge->IsShown());
    }
    EXPECT_TRUE(Fired(0, "Red"));
    EXPECT_TRUE(Fired(1, "Red"));
    mBadge->mStarAnimator[1]->ResetTrigger("Red");
    // Going from level 7 down to 6 takes the red from the second star, so it needs the Normal
    // trigger to leave its red look.
    mBadge->UpdateUI(Slot(104).GroundPosition(), 6);
    EXPECT_TRUE(Fired(1, "Normal"));
}

TEST_F(TeamBadge, IconAndStatusFollowTheTeamAndTheDrop) {
    const RobotTeam& team = *Slot(104).team();
    // The last two rows show that a possible upgrade wins over the move result, whichever way that
    // went.
    struct Case {
        bool move_ok, upgrade_ok;
        std::string sprite;
    } cases[] = {{true, false, mBadge->mOKSprite},
                 {false, false, mBadge->mErrorSprite},
                 {true, true, mBadge->mUpgradeSprite},
                 {false, true, mBadge->mUpgradeSprite}};
    for (const Case& c : cases) {
        mBadge->UpdateUI(Slot(104).GroundPosition(), team, c.move_ok, c.upgrade_ok);
        EXPECT_EQ(mBadge->mMoveOKIcon->sprite(), c.sprite);
        EXPECT_EQ(mBadge->mTeamIcon->sprite(), team.mTeamIconSprite.at(0));
        // This overload takes the level from the team itself; the one in slot 104 is at level 2.
        EXPECT_EQ(Stars(), "**...");
    }
}

TEST_F(TeamBadge, FloatsAboveTheSlotsScreenPoint) {
    const platform::Vector3 ground = Slot(104).GroundPosition();
    mBadge->UpdateUI(ground, 2);
    const platform::Vector3 screen = mCamera->WorldToScreenPoint(ground);
    const float w = static_cast<float>(platform::Screen::width());
    const float h = static_cast<float>(platform::Screen::height());
    const platform::Vector2 placed = mBadge->mRect->anchoredPosition();
    EXPECT_NEAR(placed.x, screen.x - w / 2, 0.01f);
    // The screen point is shifted by half the screen because the badge is placed relative to the
    // centre, then raised by 15% of the height: 150 pixels on a screen 1000 high.
    EXPECT_NEAR(placed.y, screen.y - h / 2 + 0.15f * h, 0.01f);
}

TEST_F(TeamBadge, MergeAnimatesTheNewStarThenHides) {
    struct Case {
        int level, star;
        const char* trigger;
    } cases[] = {{2, 1, "Upgrade"}, {5, 4, "Upgrade"}, {6, 0, "Upgrade_Red"}, {7, 1, "Upgrade_Red"}};
    for (const Case& c : cases) {
        mBadge->MergeTeam(Slot(105).GroundPosition(), c.level);
        EXPECT_TRUE(Fired(c.star, c.trigger)) << "level " << c.level;
        // Cleared so that a later case cannot pass on a trigger left over from this one.
        mBadge->mStarAnimator[c.star]->ResetTrigger(c.trigger);
    }
    EXPECT_EQ(Stars(), "RR***");
    // No time passes between the merges, so the hide must fall between 0.9 and 1.1 seconds after
    // the last of them.
    Seconds(0.9f);
    EXPECT_TRUE(mBadge->IsShown());
    Seconds(0.2f);
    EXPECT_FALSE(mBadge->IsShown());
}

TEST_F(TeamBadge, ShowingAgainCancelsAPendingHide) {
    mBadge->UpdateUI(Slot(104).GroundPosition(), 1);
    mBadge->HideDelay(0.3f);
    EXPECT_TRUE(platform::Tween::IsTweening(RobotTeamUI::kHideDelayId));
    Seconds(0.1f);
    mBadge->UpdateUI(Slot(105).GroundPosition(), 2);
    EXPECT_FALSE(platform::Tween::IsTweening(RobotTeamUI::kHideDelayId));
    // The hide had 0.2 s left when it was cancelled; a full second is long enough for it to show
    // if it were still pending.
    Seconds(1.0f);
    EXPECT_TRUE(mBadge->IsShown());
}

}  // namespace
}  // namespace Vantor::testing
