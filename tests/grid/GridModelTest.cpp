/*
 * Exercises the player's forty-slot grid on a fresh account: which slots are open, how a board
 * travels between the save text and the slots, and how teams are placed, replaced, hinted at and
 * released. The fixture starts with team 102 on slot 104, team 101 on slot 105 and slot 103 free,
 * and the expected numbers build on that. Tests call mGrid directly or rebuild the board with
 * GivenSave, then look at slots through Slot and TeamOn. Saved opens the save file with its own
 * DataManager, so those checks prove that a change reached the disk and not just memory.
 */
#include "grid/GridFixture.h"
#include "grid/GridLayout.h"
#include "grid/GridMarker.h"
#include "grid/GridParticle.h"

#include <algorithm>
#include <set>

namespace Vantor::testing {
namespace {

using GridModel = GridTest;

TEST_F(GridModel, FreshAccountHoldsTwoTeamsOnThreeOpenSlots) {
    ASSERT_EQ(mGrid->mGridList.size(), 40u);
    for (const auto& ref : mGrid->mGridList) {
        const bool open = ref->mGridID >= 103 && ref->mGridID <= 105;
        EXPECT_EQ(ref->mIsUnlock, open) << ref->mGridID;
        EXPECT_EQ(ref->mUI->sprite(), open ? mGrid->mGridUnLockColor : mGrid->mGridLockColor) << ref->mGridID;
    }
    EXPECT_EQ(TeamOn(104), 102);
    EXPECT_EQ(TeamOn(105), 101);
    // Three open slots less two teams leaves one; the 37 locked slots are empty too but do not
    // count.
    EXPECT_EQ(mGrid->GetEmptyGrid(), 1);
    // The opening slots are usable without any stored list; the key appears in the save once a
    // slot is unlocked.
    EXPECT_FALSE(AccountConfig::HasKey(AccountConfig::kUnLockGrid));

    // The teams stand on their slots at ground height and are the roster's player teams.
    const platform::Vector3 slot = Slot(104).transform().position();
    const platform::Vector3 team = Slot(104).team()->transform().position();
    EXPECT_FLOAT_EQ(team.x, slot.x);
    EXPECT_FLOAT_EQ(team.z, slot.z);
    EXPECT_FLOAT_EQ(team.y, 0.0f);
    ASSERT_EQ(mRoster->mTeamInBattleList.size(), 2u);

    mGrid->SaveGridRobotTeam();
    // Each entry is team:slot with a comma after it, the last one included, and entries follow
    // grid order rather than team order.
    EXPECT_EQ(Saved(AccountConfig::kRobotTeamGrid), "102:104,101:105,");
}

TEST_F(GridModel, LayoutHoldsTheOpeningSlotsAndTheUnlockOrderNearestFirst) {
    std::set<int> ids;
    for (const auto& ref : mGrid->mGridList)
        ids.insert(ref->mGridID);
    // The set collapses duplicates, so a repeated id would leave it smaller than the forty slots.
    ASSERT_EQ(ids.size(), 40u) << "slot ids must be unique";

    std::vector<int> order = mConfig->mUnitUnLockOrder;
    std::set<int> listed(order.begin(), order.end());
    // Compared before the three opening ids are added, since they would change the size of the
    // set.
    EXPECT_EQ(listed.size(), order.size()) << "the unlock order repeats a slot";
    listed.insert({103, 104, 105});
    EXPECT_EQ(listed, ids) << "the unlock order must list exactly the slots that are not open at the start";

    // Nearest the camera first: the order never steps back to a row closer to the player.
    float last_z = -1e9f;
    for (int id : order) {
        const float z = Slot(id).transform().position().z;
        // A camera at z -25 makes a smaller z nearer. Equal values pass because slots of one row
        // share their z, and the huge negative start lets the first slot through.
        EXPECT_GE(z, last_z) << "slot " << id;
        last_z = z;
    }
    // On the player's half of the field, in front of the enemy formation.
    for (const auto& ref : mGrid->mGridList) {
        const platform::Vector3 p = ref->transform().position();
        EXPECT_TRUE(p.x >= -8 && p.x <= 8 && p.z >= -14 && p.z < 0) << ref->mGridID;
    }
}

TEST_F(GridModel, LayoutFileErrorsNameTheEntry) {
    // Each text breaks one rule, and the expected part is the path of the offending entry with
    // indexes counted from zero: the second use of id 101 is reported at /slots/1/id, not at the
    // first.
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {R"({"slots": [{"id": 101, "position": [0,0,0]}, {"id": 101, "position": [1,0,0]}]})",
         "/slots/1/id: slot id 101 is used twice"},
        {R"({"slots": [{"id": 0, "position": [0,0,0]}]})", "/slots/0/id"},
        {R"({"slots": [{"id": 5, "position": [0,0]}]})", "/slots/0/position"},
        {R"({"slots": []})", "/slots"},
        {R"({"tile": [1, 0, 1], "slots": [{"id": 5, "position": [0,0,0]}]})", "/tile"},
        {R"({"slot": []})", "/slot: unknown member"},
        {"not json", "not a JSON object"},
    };
    for (const Case& c : cases) {
        GridLayout layout;
        std::string error;
        EXPECT_FALSE(GridLayout::Parse(c.text, "Grid.json", layout, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // Searching backwards from position 0 can match only at the start, so this requires the
        // message to open with the file name given to Parse.
        EXPECT_EQ(error.rfind("Grid.json: ", 0), 0u) << error;
    }
}

TEST_F(GridModel, UnlockingAppendsTheNextSlotOfTheOrderAndBurstsIt) {
    const int next = mConfig->mUnitUnLockOrder.front();
    ASSERT_TRUE(mGrid->UnLockAGrid());
    // The first unlock stores the three opening slots along with the new one, so from then on the
    // list in the save is complete by itself.
    EXPECT_EQ(Saved(AccountConfig::kUnLockGrid), "103,104,105," + std::to_string(next));
    EXPECT_TRUE(Slot(next).mIsUnlock);
    EXPECT_EQ(Slot(next).mUI->sprite(), mGrid->mGridUnLockColor);
    const GridParticle& burst = *Slot(next).mUnParticleSystem;
    EXPECT_TRUE(burst.gameObject().activeSelf());
    EXPECT_EQ(burst.playCount(), 1);
    // Slot 103 was open already, so it must not burst again when another slot unlocks.
    EXPECT_EQ(Slot(103).mUnParticleSystem->playCount(), 0);

    // Unlocking an id twice keeps one entry; the whole order used up unlocks nothing more.
    mGrid->UnLockGrid(next);
    EXPECT_EQ(std::count(mGrid->mUnLockGrid.begin(), mGrid->mUnLockGrid.end(), next), 1);
    // The loop needs no body: each call opens one slot and the first false means the order is used
    // up. That ends with 3 + 37 = 40 open slots, 38 of them free beside the two teams.
    while (mGrid->UnLockAGrid()) {
    }
    EXPECT_EQ(mGrid->mUnLockGrid.size(), 40u);
    EXPECT_EQ(mGrid->GetEmptyGrid(), 38);

    // The next build reads the list back.
    mGrid->mUnLockGrid = {103};
    // The list in memory was just cut to one id, so the forty can come only from the save.
    mGrid->ReadUnlockGrid();
    EXPECT_EQ(mGrid->mUnLockGrid.size(), 40u);
}

TEST_F(GridModel, EmptyBoardSavesTheEmptyTextAndReadsBackEmpty) {
    GivenSave("");
    // GivenSave leaves the unlock list alone when no second argument is given, so the three
    // opening slots stay open and all are free.
    EXPECT_EQ(mGrid->GetEmptyGrid(), 3);
    EXPECT_TRUE(mRoster->mTeamInBattleList.empty());
    mGrid->SaveGridRobotTeam();
    EXPECT_EQ(Saved(AccountConfig::kRobotTeamGrid), "");
}

TEST_F(GridModel, ReadingSkipsBadEntriesAndStopsAtAnUnparsableOne) {
    // Locked slot 101, unknown slot 999, no template 901, slot 103 taken twice, then garbage.
    GivenSave("105:103,101:101,102:999,901:104,101:103,203:104,x:105,101:105,");
    EXPECT_EQ(TeamOn(103), 105);
    EXPECT_EQ(TeamOn(104), 203);
    // Entry 101:105 is valid, but it comes after x:105, where reading ends, so slot 105 stays
    // empty.
    EXPECT_EQ(TeamOn(105), 0);
    EXPECT_EQ(TeamOn(101), 0);
    EXPECT_EQ(mRoster->mTeamInBattleList.size(), 2u);
    // GivenSave stored the raw text and nothing here saves again, so the rebuild itself has
    // written back the two teams that survived.
    EXPECT_EQ(Saved(AccountConfig::kRobotTeamGrid), "105:103,203:104,");
}

// Full means that no unlocked slot is free. Plain placement and the random draw then give null
// without opening a slot, and the roster stays at three, so a refused team leaves no stray copy
// behind.
TEST_F(GridModel, IsGridFullCountsOnlyUnlockedSlots) {
    EXPECT_FALSE(mGrid->IsGridFull());
    ASSERT_NE(mGrid->AddRobotTeamToGrid(301), nullptr);
    EXPECT_EQ(TeamOn(103), 301);
    EXPECT_TRUE(mGrid->IsGridFull());
    EXPECT_EQ(mGrid->GetEmptyGrid(), 0);
    EXPECT_EQ(mGrid->AddRobotTeamToGrid(101), nullptr);
    EXPECT_EQ(mGrid->GetARobotTeam(), nullptr);
    EXPECT_EQ(mRoster->mTeamInBattleList.size(), 3u);

    mGrid->mUnLockGrid.clear();
    mGrid->UpdateGrid(false);
    EXPECT_TRUE(mGrid->IsGridFull()) << "no unlocked slot at all is full too";
}

// Unlike AddRobotTeamToGrid, the forced call opens a slot when none is free. Team 201 takes slot
// 103, which fills the board, so 301 lands on the first slot of the unlock order.
TEST_F(GridModel, ForcedPlacementTakesTheFirstFreeSlotThenUnlocks) {
    RobotTeam* first = mGrid->AddRobotTeamToGridFroce(201);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TeamOn(103), 201);
    EXPECT_TRUE(first->mAnimator->IsTriggerSet("ShowUp"));

    const int next = mConfig->mUnitUnLockOrder.front();
    ASSERT_NE(mGrid->AddRobotTeamToGridFroce(301), nullptr);
    EXPECT_EQ(TeamOn(next), 301);
    EXPECT_EQ(Saved(AccountConfig::kUnLockGrid), "103,104,105," + std::to_string(next));
    EXPECT_EQ(Saved(AccountConfig::kRobotTeamGrid),
              "201:103,102:104,101:105,301:" + std::to_string(next) + ",")
        << "grid order: row 1 from left to right";
}

// Every slot unlocked and taken: 40 teams, the unlock order used up.
class FullGrid : public GridTest {
protected:
    // Builds one entry for each slot and hands GivenSave every slot id as the unlock list, because
    // entries for locked slots are skipped on reading. In a team id the hundreds are the kind and
    // the rest is the level, so 504 is kind 5 at level 4.
    void SetUp() override {
        GridTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the code below could use a null mGrid.
        if (HasFatalFailure()) return;
        std::string board;
        for (const auto& ref : mGrid->mGridList) {
            const int id = ref->mGridID;
            // Kind 1 level 1 before kind 2 level 2 in grid order; the rest level 4 of kind 5.
            const int team = id == 101 ? 101 : id == 102 ? 202 : 504;
            board += std::to_string(team) + ":" + std::to_string(id) + ",";
        }
        GivenSave(board, AllSlotIds());
        ASSERT_TRUE(mGrid->IsGridFull());
        ASSERT_EQ(mRoster->mTeamInBattleList.size(), 40u);
    }
};

TEST_F(FullGrid, ForcedPlacementReplacesALowerTeamOfTheSameKindFirst) {
    // Team 203 displaces 202 on slot 102 although 101 comes earlier and is weaker: the same kind
    // wins over grid order.
    RobotTeam* team = mGrid->AddRobotTeamToGridFroce(203);
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(TeamOn(101), 101);
    EXPECT_EQ(TeamOn(102), 203);
    EXPECT_TRUE(team->mAnimator->IsTriggerSet("ShowUp"));
    EXPECT_EQ(Saved(AccountConfig::kRobotTeamGrid).rfind("101:101,203:102,504:103,", 0), 0u);

    // Then any lower team, the first in grid order.
    ASSERT_NE(mGrid->AddRobotTeamToGridFroce(402), nullptr);
    EXPECT_EQ(TeamOn(101), 402);
    EXPECT_EQ(mRoster->mTeamInBattleList.size(), 40u) << "each replaced team is gone from the roster";
}

TEST_F(FullGrid, ForcedPlacementOfATeamNoHigherThanAnyIsLost) {
    mGrid->AddRobotTeamToGridFroce(203);
    mGrid->AddRobotTeamToGridFroce(302);
    // Read after 203 and 302 have replaced the two weak teams. The lowest level left is then 2, so
    // level-1 team 201 can displace nobody, and neither the save nor the roster may change.
    const std::string before = Saved(AccountConfig::kRobotTeamGrid);
    ASSERT_EQ(TeamOn(101), 302);
    EXPECT_EQ(mGrid->AddRobotTeamToGridFroce(201), nullptr);
    EXPECT_EQ(Saved(AccountConfig::kRobotTeamGrid), before);
    EXPECT_EQ(mRoster->mTeamInBattleList.size(), 40u);
}

TEST_F(GridModel, ChangingATeamKeepsItsSlotAndNeedsATemplate) {
    RobotTeam* old = Slot(105).team();
    RobotTeam* fresh = mGrid->ChangeARobotTeam(old, 305);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(TeamOn(105), 305);
    EXPECT_FALSE(Slot(105).mRobotTeam == old);
    EXPECT_EQ(Saved(AccountConfig::kRobotTeamGrid), "102:104,305:105,");

    // No template: the old team stays where it was.
    EXPECT_EQ(mGrid->ChangeARobotTeam(fresh, 999), nullptr);
    EXPECT_EQ(TeamOn(105), 305);
    // A team on no slot changes nothing.
    EXPECT_EQ(mGrid->ChangeARobotTeam(nullptr, 101), nullptr);
}

// A hint needs the same team id on another slot and a level below five: twins 105 show none, a
// lone 203 shows none, and three 302 light all three slots. The cases share one grid, so hints
// from an earlier board must also be gone.
TEST_F(GridModel, MergeHintsShowUnderTwinsBelowLevelFive) {
    struct Case {
        const char* board;
        bool hint103, hint104, hint105;
    } cases[] = {
        {"101:103,101:104,102:105,", true, true, false},
        {"105:103,105:104,", false, false, false},
        {"203:104,", false, false, false},
        {"302:103,302:104,302:105,", true, true, true},
    };
    for (const Case& c : cases) {
        GivenSave(c.board);
        mGrid->mBlueEffOpen();
        EXPECT_EQ(Slot(103).IsCompoundParticleShown(), c.hint103) << c.board;
        EXPECT_EQ(Slot(104).IsCompoundParticleShown(), c.hint104) << c.board;
        EXPECT_EQ(Slot(105).IsCompoundParticleShown(), c.hint105) << c.board;
    }
    // Denser for higher teams: 5, 10, then 20 a second.
    GivenSave("101:103,101:104,");
    mGrid->mBlueEffOpen();
    // The rate follows the level and not the kind: 101 gives 5, 102 gives 10 and 404 gives 20.
    EXPECT_FLOAT_EQ(Slot(103).mCompoundParticle->emissionRate(), 5.0f);
    GivenSave("102:103,102:104,");
    mGrid->mBlueEffOpen();
    EXPECT_FLOAT_EQ(Slot(103).mCompoundParticle->emissionRate(), 10.0f);
    GivenSave("404:103,404:104,");
    mGrid->mBlueEffOpen();
    EXPECT_FLOAT_EQ(Slot(103).mCompoundParticle->emissionRate(), 20.0f);
}

TEST_F(GridModel, HintLoopReplaysEveryEightTenthsUntilStopped) {
    mGrid->mErgodicGrid();
    // The loop plays the same particle that bursts on an unlock, so its play count is measured
    // from a starting value.
    const GridParticle& hint = *Slot(104).mUnParticleSystem;
    EXPECT_TRUE(hint.gameObject().activeSelf());
    EXPECT_EQ(Slot(103).mUnParticleSystem->playCount(), 0) << "an empty slot has no hint";
    const int started = hint.playCount();
    Seconds(2.0f);
    // With replays 0.8 seconds apart, two seconds hold those at 0.8 and 1.6, hence at least two.
    EXPECT_GE(hint.playCount() - started, 2);
    mGrid->mErgodicGridShot();
    EXPECT_FALSE(hint.gameObject().activeSelf());
    const int stopped = hint.playCount();
    Seconds(2.0f);
    // Hiding the particle is not enough; a steady count over two more seconds shows that the
    // repeat has ended.
    EXPECT_EQ(hint.playCount(), stopped);
}

TEST_F(GridModel, GridTeamsCheerAndReleaseForgetsThem) {
    mGrid->ShowBlockTeamCheer();
    for (RobotBase* unit : Slot(104).team()->Units()) {
        EXPECT_TRUE(unit->mIsWin);
        EXPECT_FALSE(unit->mIsMoveBySelf);
        EXPECT_TRUE(unit->mMeshAnimator->GetBool("cheer2"));
    }
    // Release empties the slots but keeps them unlocked and must not save the empty board, or
    // ReadSave below would find no teams.
    mGrid->ReleaseBattle();
    mRoster->ReleaseBattle();
    EXPECT_EQ(TeamOn(104), 0);
    EXPECT_EQ(mGrid->GetEmptyGrid(), 3);
    EXPECT_TRUE(mRoster->mTeamInBattleList.empty());
    // The save is the lasting record: the next build brings the same board back.
    GridSceneBuilder::ReadSave();
    EXPECT_EQ(TeamOn(104), 102);
    EXPECT_EQ(TeamOn(105), 101);
}

TEST_F(GridModel, DrawnTeamGoesToTheFirstFreeSlot) {
    RobotTeam* team = mGrid->GetARobotTeam();
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->mTeamID, 101) << "only kind 1 is unlocked in a new account";
    EXPECT_EQ(TeamOn(103), 101);
    EXPECT_EQ(Saved(AccountConfig::kRobotTeamGrid), "101:103,102:104,101:105,");
}

}  // namespace
}  // namespace Vantor::testing
