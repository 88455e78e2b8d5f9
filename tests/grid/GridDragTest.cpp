/*
 * Plays drags on the grid, either with the console's drag command or step by step with Press,
 * MoveTo and Release. Depending on the target slot and the two team ids, a drop swaps, merges,
 * moves or sends the team home. The outcome is read from the command's JSON answer or from
 * mLastDrop, and the layout from the slots and the saved text. Static hooks of the grid manager
 * let the tests record events and block input. Several tests continue from the layout their
 * previous drag left, so the order of their steps matters.
 */
#include "grid/GridFixture.h"
#include "grid/GridMarker.h"
#include "platform/console/CommandJson.h"
#include "platform/ui/Image.h"

#include <nlohmann/json.hpp>

namespace Vantor::testing {
namespace {

using platform::PointerAction;

class GridDrag : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        // The hook captures this fixture, so it must not be called once the test object is gone.
        RobotGridManager::sHooks.mSendEvent = [this](const std::string& event) { mEvents.push_back(event); };
    }
    nlohmann::json Answer(const std::string& line) {
        const platform::CommandResult r = Command(line);
        EXPECT_TRUE(r.ok) << line << ": " << r.error;
        EXPECT_FALSE(r.pending()) << line;
        // The command returns its members without the outer braces, so they are added before
        // parsing. The answer is read at once, which is why a pending one fails above.
        return nlohmann::json::parse("{" + r.members + "}");
    }
    std::string StatusSprite() const { return mBadge->mMoveOKIcon->sprite(); }
    std::vector<std::string> mEvents;
};

TEST_F(GridDrag, DragOntoAnotherTeamSwapsBothAndSaves) {
    // Team 102 on slot 104 meets team 101 on slot 105. The ids differ, so they trade places and do
    // not merge.
    const nlohmann::json answer = Answer("drag 104 105");
    EXPECT_EQ(answer["result"], "swapped");
    EXPECT_EQ(answer["to"], 105);
    EXPECT_EQ(answer["save"], "101:104,102:105,");
    EXPECT_EQ(TeamOn(104), 101);
    EXPECT_EQ(TeamOn(105), 102);
    EXPECT_EQ(Saved(AccountConfig::kRobotTeamGrid), "101:104,102:105,");
    // Both teams stand on their new slots.
    EXPECT_FLOAT_EQ(Slot(105).team()->transform().position().x, Slot(105).transform().position().x);
    EXPECT_FLOAT_EQ(Slot(104).team()->transform().position().x, Slot(104).transform().position().x);
    EXPECT_TRUE(mEvents.empty());
}

TEST_F(GridDrag, TwinsMergeIntoTheNextLevelOnTheTarget) {
    // Makes a twin for the 101 on slot 105; forced placement puts it on 103, the first free slot.
    ASSERT_NE(mGrid->AddRobotTeamToGridFroce(101), nullptr);
    ASSERT_EQ(TeamOn(103), 101);
    const nlohmann::json answer = Answer("drag 103 105");
    EXPECT_EQ(answer["result"], "merged into 102");
    EXPECT_EQ(TeamOn(103), 0);
    EXPECT_EQ(TeamOn(105), 102);
    EXPECT_EQ(Saved(AccountConfig::kRobotTeamGrid), "102:104,102:105,");
    // Three teams stood here before: 102 and two of 101. The merge removes two and adds one, which
    // leaves two.
    EXPECT_EQ(mRoster->mTeamInBattleList.size(), 2u) << "both old teams are gone";
    EXPECT_TRUE(Slot(105).team()->mAnimator->IsTriggerSet("ShowUp") ||
                Slot(105).team()->mAnimator->currentStateName() == "ShowUp");

    // The first merge of the account completes the tutorial step once.
    EXPECT_EQ(Saved(AccountConfig::kFirstMergeRobot), "True");
    EXPECT_EQ(mEvents, std::vector<std::string>{"GUIDE_FRISTUP"});

    // The merged twins merge again; a later merge sends nothing.
    EXPECT_EQ(Answer("drag 104 105")["result"], "merged into 103");
    // The 102 on slot 104 and the 102 just made on slot 105 become a single 103, so one entry
    // remains.
    EXPECT_EQ(Saved(AccountConfig::kRobotTeamGrid), "103:105,");
    EXPECT_EQ(mEvents.size(), 1u);
}

TEST_F(GridDrag, DropsOnEmptySlotsMoveTheTeam) {
    // This move also empties slot 105, which the second half of the test needs as its open target.
    EXPECT_EQ(Answer("drag 105 103")["result"], "moved");
    EXPECT_EQ(TeamOn(103), 101);
    EXPECT_EQ(TeamOn(105), 0);
    EXPECT_EQ(Saved(AccountConfig::kRobotTeamGrid), "101:103,102:104,");

    // A drop outside the grid after passing over an empty open slot moves there too.
    Press(104);
    MoveTo(105);
    Pointer(PointerAction::Move, {540, 1900});
    Pointer(PointerAction::Release, {540, 1900});
    EXPECT_EQ(mGrid->mLastDrop.mOutcome, GridDropOutcome::Moved);
    EXPECT_EQ(TeamOn(105), 102);
    EXPECT_EQ(Saved(AccountConfig::kRobotTeamGrid), "101:103,102:105,");
}

TEST_F(GridDrag, LockedSlotsNeitherGiveNorTakeTeams) {
    // Passing over a locked slot to drop there: the last open slot passed over is the target.
    Press(105);
    MoveTo(103);
    MoveTo(102);
    Release(102);
    // The pointer passed the open slot 103 before it reached the locked 102, so the team from slot
    // 105 ends on 103.
    EXPECT_EQ(TeamOn(103), 101);
    EXPECT_EQ(TeamOn(102), 0);

    // Dragging straight onto a locked slot (the row behind) sends the team home.
    EXPECT_EQ(Answer("drag 104 204")["result"], "sent home");
    EXPECT_EQ(TeamOn(104), 102);
    // A press on a locked or an empty slot picks nothing up.
    EXPECT_EQ(Answer("drag 101 104")["result"], "nothing picked up");
    // Slot 105 has been empty since the first drag of this test.
    EXPECT_EQ(Answer("drag 105 104")["result"], "nothing picked up");
}

TEST_F(GridDrag, LevelFiveTwinsSwapAndShowTheCross) {
    // Equal ids normally merge, but two teams of level five do not, so the drop is treated like
    // one between different teams.
    GivenSave("105:103,105:105,");
    Press(103);
    MoveTo(104);
    EXPECT_EQ(StatusSprite(), mBadge->mOKSprite);
    MoveTo(105);
    EXPECT_EQ(StatusSprite(), mBadge->mErrorSprite);
    Release(105);
    // Both ids are 105, so the layout looks the same before and after; the recorded outcome is the
    // only sign of the swap.
    EXPECT_EQ(mGrid->mLastDrop.mOutcome, GridDropOutcome::Swapped);
    EXPECT_EQ(mRoster->mTeamInBattleList.size(), 2u);
    EXPECT_TRUE(mEvents.empty());

    // Lower twins show the upgrade icon instead.
    GivenSave("203:103,203:105,201:104,");
    Press(103);
    MoveTo(105);
    EXPECT_EQ(StatusSprite(), mBadge->mUpgradeSprite);
    MoveTo(104);
    // The cross marks a target that will not merge, not a forbidden one: the release below still
    // swaps 203 and 201.
    EXPECT_EQ(StatusSprite(), mBadge->mErrorSprite);
    Release(104);
    // The save is written by slot, 103, 104, 105, although the text loaded above named slot 104
    // last.
    EXPECT_EQ(Saved(AccountConfig::kRobotTeamGrid), "201:103,203:104,203:105,");
}

TEST_F(GridDrag, PressAndReleaseInPlaceShowsTheLevelBriefly) {
    Press(104);
    EXPECT_TRUE(mBadge->IsShown());
    Release(104);
    EXPECT_EQ(mGrid->mLastDrop.mOutcome, GridDropOutcome::SentHome);
    EXPECT_EQ(TeamOn(104), 102);
    EXPECT_TRUE(mBadge->IsShown());
    // The held team is 102, level 2. The star icons count from 0, so index 1 is the last filled
    // one and index 2 is the first empty one.
    EXPECT_EQ(mBadge->mStarIcon[1]->sprite(), mBadge->mStarNormal);
    EXPECT_EQ(mBadge->mStarIcon[2]->sprite(), mBadge->mStarEmpty);
    // The badge must outlast the release but not stay: it is still there after 0.2 s and gone
    // after 0.4 s.
    Seconds(0.2f);
    EXPECT_TRUE(mBadge->IsShown());
    Seconds(0.2f);
    EXPECT_FALSE(mBadge->IsShown());
    EXPECT_TRUE(Slot(104).team()->mAnimator->IsTriggerSet("Idle") ||
                Slot(104).team()->mAnimator->currentStateName() == "Idle");
}

TEST_F(GridDrag, HoldingDimsTeamsOfOtherIdsOnly) {
    // Two teams of id 101 with a 102 between them, so that one press shows both what stays lit and
    // what is dimmed.
    GivenSave("101:103,102:104,101:105,");
    auto dimmed = [](const RobotTeam& team) {
        // A team without units counts as not dimmed, so a check for dimming cannot pass on an
        // empty list.
        for (const RobotBase* unit : team.Units())
            if (!unit->mRenderer->IsDimmed()) return false;
        return !team.Units().empty();
    };
    // A copy of the materials from before the press. Comparing with it later shows that the exact
    // look comes back, not just some undimmed one.
    const std::vector<UnitMaterial> own = Slot(104).team()->Units()[0]->mRenderer->materials();
    Press(103);
    RobotTeam& held = *Slot(103).team();
    EXPECT_TRUE(held.Units()[0]->mDogZhuaqu);
    EXPECT_TRUE(held.Units()[0]->mMeshAnimator->IsTriggerSet("catch") ||
                held.Units()[0]->mMeshAnimator->currentStateName() == "catch");
    EXPECT_TRUE(dimmed(*Slot(104).team()));
    EXPECT_FALSE(dimmed(*Slot(105).team())) << "the twin stays lit";
    EXPECT_FALSE(dimmed(held));
    EXPECT_EQ(Slot(103).mUI->sprite(), mGrid->mGridSelectedColor);
    // The twin's slot also shows its particle, which marks it as a place to merge.
    EXPECT_TRUE(Slot(105).IsCompoundParticleShown());
    MoveTo(103);
    Release(103);
    EXPECT_FALSE(dimmed(*Slot(104).team()));
    EXPECT_EQ(Slot(104).team()->Units()[0]->mRenderer->materials(), own);
    EXPECT_FALSE(held.Units()[0]->mDogZhuaqu);
    EXPECT_EQ(Slot(104).mUI->sprite(), mGrid->mGridUnLockColor);

    // The trade panel's dimming and its undoing.
    mGrid->mMaterialsTm(held);
    EXPECT_TRUE(dimmed(*Slot(104).team()));
    // No pointer is down at this point, so this call alone has to bring the materials back,
    // without a release to do it.
    mGrid->mMaterialsTmShot(held);
    EXPECT_EQ(Slot(104).team()->Units()[0]->mRenderer->materials(), own);
}

TEST_F(GridDrag, NoInputWhileTheHubBlocksItOrTheGridIsOff) {
    bool blocked = true;
    // `blocked` is captured by reference, so changing the variable later opens the same hook
    // again.
    RobotGridManager::sHooks.mIsInputBlocked = [&] { return blocked; };
    const platform::CommandResult refused = Command("drag 104 105");
    EXPECT_FALSE(refused.ok);
    // The command reports a refusal, while a plain pointer press is dropped silently; that nothing
    // is held is the only sign of it.
    Press(104);
    EXPECT_EQ(mGrid->HeldTeam(), nullptr);
    Release(104);

    blocked = false;
    // With the hook open again, the disabled manager is now the one thing that stops the press.
    mGrid->SetEnabled(false);
    Press(104);
    EXPECT_EQ(mGrid->HeldTeam(), nullptr);
    Release(104);
    mGrid->SetEnabled(true);
    // A normal drag at the end shows that the ignored presses and releases left no half-finished
    // hold behind.
    EXPECT_EQ(Answer("drag 104 105")["result"], "swapped");
}

TEST_F(GridDrag, GridCommandListsEverySlotWhereATapFindsIt) {
    const nlohmann::json answer = Answer("grid");
    ASSERT_EQ(answer["slots"].size(), 40u);
    EXPECT_EQ(answer["save"], "102:104,101:105,");
    std::vector<int> ids;
    for (const auto& slot : answer["slots"])
        ids.push_back(slot["id"].get<int>());
    // Compares the order as well as the ids, which the fixed indexes 0 and 3 below depend on.
    EXPECT_EQ(StringManager::JoinNumbers(ids), AllSlotIds());
    for (const auto& slot : answer["slots"]) {
        const int id = slot["id"];
        // On a fresh account just slots 103 to 105 are open.
        EXPECT_EQ(slot["unlocked"], id >= 103 && id <= 105) << id;
        const float x = slot["screen"][0];
        const float y = slot["screen"][1];
        EXPECT_TRUE(x > 0 && x < 1080 && y > 0 && y < 1920) << "slot " << id << " is off the screen";
    }
    const nlohmann::json s104 = answer["slots"][3];
    ASSERT_EQ(s104["id"], 104);
    EXPECT_EQ(s104["team"], 102);
    // A slot without a team answers null here, whereas TeamOn answers 0.
    EXPECT_TRUE(answer["slots"][0]["team"].is_null());

    // The listed point is where the console's own press picks the slot.
    const std::string at =
        std::to_string(s104["screen"][0].get<float>()) + " " + std::to_string(s104["screen"][1].get<float>());
    const platform::CommandResult pressed = Command("press " + at);
    ASSERT_TRUE(pressed.ok) << pressed.error;
    // The answer names the slot that was pressed, 104, and not the team on it, 102.
    EXPECT_EQ(Answer("grid")["held"], 104);
    ASSERT_TRUE(Command("release " + at).ok);
}

TEST_F(GridDrag, DragRefusesWhatItCannotDo) {
    // In order: no slots, one slot, no numbers, an unknown target and an unknown source.
    for (const char* line : {"drag", "drag 104", "drag a b", "drag 104 999", "drag 999 104"})
        EXPECT_FALSE(Command(line).ok) << line;
    // The camera goes first while the grid still exists, so the refused drag is due to the camera
    // alone. After the grid is destroyed too, `mGrid` dangles, and just the command may be used.
    platform::Object::DestroyImmediate(&mCamera->gameObject());
    EXPECT_FALSE(Command("drag 104 105").ok);
    platform::Object::DestroyImmediate(&mGrid->gameObject());
    EXPECT_FALSE(Command("grid").ok);
}

}  // namespace
}  // namespace Vantor::testing
