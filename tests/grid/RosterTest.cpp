/*
 * Exercises the roster: team templates and their copies, the random draws, kind unlocks, trade
 * offers, and the start and end of a battle for both sides. Enemy adds opponents to an enemy list
 * that starts empty, while player teams come from the fixture's board or from GivenSave. Draws
 * repeats a random call and counts the ids, so exact maps are used where one result is possible
 * and tolerances where chance decides. The unlock list, the enemy list and the config weights are
 * set directly before drawing, because the draws depend on them.
 */
#include "grid/GridFixture.h"
#include "platform/kernel/Time.h"

#include <algorithm>
#include <map>

namespace Vantor::testing {
namespace {

class Roster : public GridTest {
protected:
    /// An enemy team of the current formation, registered as it would register itself.
    RobotTeam& Enemy(int team_id) {
        // A bare object with just an id is enough for the draws, which look at kinds and levels.
        // It has no unit children, so the counting and cheering test uses a real template copy
        // instead.
        platform::GameObject* go = platform::GameObject::Create("Enemy_" + std::to_string(team_id));
        RobotTeam& team = go->AddComponent<RobotTeam>();
        team.mTeamID = team_id;
        mRoster->EnemyTeamRegist(team);
        return team;
    }
    template <class F>
    std::map<int, int> Draws(int n, F&& draw) {
        // An id gets an entry only once it is drawn, so the size of the map is the number of
        // different results, and at() throws for one that never came up.
        std::map<int, int> counts;
        for (int i = 0; i < n; ++i)
            ++counts[draw()];
        return counts;
    }
};

TEST_F(Roster, HoldsOneTemplatePerTeamIdAndCopiesThem) {
    for (int id : RobotTeamManager::RequiredTeamIds()) {
        RobotTeam* block = mRoster->GetBlockTeam(id);
        ASSERT_NE(block, nullptr) << id;
        EXPECT_EQ(block->mTeamID, id);
        EXPECT_FALSE(block->gameObject().activeInHierarchy()) << "a template is never placed";
    }
    EXPECT_EQ(mRoster->GetBlockTeam(999), nullptr);
    EXPECT_EQ(mRoster->GetRobotTeam(999), nullptr);

    const size_t before = mRoster->mTeamInBattleList.size();
    RobotTeam* copy = mRoster->GetRobotTeam(203);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, mRoster->GetBlockTeam(203));
    EXPECT_EQ(copy->transform().parent(), &mRoster->transform());
    // GetRobotTeam puts the copy on the player's list by itself, even though it stands on no slot.
    EXPECT_EQ(mRoster->mTeamInBattleList.size(), before + 1);
    EXPECT_FALSE(copy->Units().empty());
    for (RobotBase* unit : copy->Units())
        EXPECT_TRUE(unit->transform().IsChildOf(copy->transform()));

    // Freeing unused assets between battles drops the templates; the roster loads them again.
    platform::Resources::UnloadUnusedAssets();
    EXPECT_NE(mRoster->GetRobotTeam(101), nullptr);
}

TEST_F(Roster, LevelOneDrawAvoidsKindsTheEnemyFields) {
    mRoster->mUnlockTeam = {101, 201};
    Enemy(101);
    Enemy(102);
    // Both enemies are kind 1, which rules out 101, so all 200 draws must give 201.
    EXPECT_EQ(Draws(200, [&] { return mRoster->GetUnlockRobotTeam_oc(); }), (std::map<int, int>{{201, 200}}));

    // Nothing else to draw: the fallback, and the draw ends.
    mRoster->mUnlockTeam = {101};
    EXPECT_EQ(mRoster->GetUnlockRobotTeam_oc(), 101);

    // Without a formation every unlocked level-1 kind comes up.
    mRoster->mUnlockTeam = {101, 201, 301};
    mRoster->mEnemyTeamInBattleList.clear();
    EXPECT_EQ(Draws(300, [&] { return mRoster->GetUnlockRobotTeam_oc(); }).size(), 3u);
}

// The flag decides how the formation is used. With false, both the level-1 and the level-2 enemy
// ids can come up; with true, only the level-2 ones. If the formation has neither, both ways fall
// back to level 2 of an unlocked kind, so 101 leads to 102.
TEST_F(Roster, UpgradeDrawFollowsTheFormation) {
    // No level-1 or level-2 enemy: the level-2 id of an unlocked kind.
    Enemy(305);
    EXPECT_EQ(Draws(100, [&] { return mRoster->GetUnlickRobotTeam_ocUp(false); }),
              (std::map<int, int>{{102, 100}}));
    mRoster->mUnlockTeam = {101, 201};
    // Two unlocked kinds give two results, 102 and 202.
    EXPECT_EQ(Draws(200, [&] { return mRoster->GetUnlickRobotTeam_ocUp(true); }).size(), 2u);

    // Half the time one of the enemy's level-1 ids, else one of its level-2 ids.
    Enemy(401);
    Enemy(502);
    const std::map<int, int> mixed = Draws(2000, [&] { return mRoster->GetUnlickRobotTeam_ocUp(false); });
    EXPECT_EQ(mixed.size(), 2u);
    // An even split of 2000 draws is 1000 each with a standard deviation of about 22, so 120
    // leaves ample room for chance.
    EXPECT_NEAR(mixed.at(401), 1000, 120);
    EXPECT_EQ(Draws(100, [&] { return mRoster->GetUnlickRobotTeam_ocUp(true); }),
              (std::map<int, int>{{502, 100}}));
}

TEST_F(Roster, WeightedDrawReachesAKindOnceTheRunningSumDoes) {
    mRoster->mUnlockTeam = {101, 201};
    // Weights pair with unlocked kinds by position. The draw runs from 0 to the sum, both ends
    // included, here 0 to 10. A kind wins as soon as the running sum reaches the draw, so even
    // weight 0 can win for the first kind.
    mConfig->mUnitGetPercent = {0, 10};
    const std::map<int, int> counts = Draws(11000, [&] { return mRoster->GetUnlockRobotTeam(); });
    // The first kind only when the draw is 0: one chance in 11.
    EXPECT_NEAR(counts.at(101), 1000, 150);
    EXPECT_NEAR(counts.at(201), 10000, 150);

    // The shipped weights, five kinds: each comes up in proportion.
    mConfig->mUnitGetPercent = {30, 25, 20, 18, 15};
    // These weights add up to 108, not 100. Over 10800 draws a kind gets about a hundred times its
    // weight, so 301 with weight 20 comes near 2000.
    mRoster->mUnlockTeam = {101, 201, 301, 401, 501};
    const std::map<int, int> shipped = Draws(10800, [&] { return mRoster->GetUnlockRobotTeam(); });
    EXPECT_GT(shipped.at(101), shipped.at(501));
    EXPECT_NEAR(shipped.at(301), 2000, 250);
}

TEST_F(Roster, UnlocksAreReadWrittenAndGrownByWins) {
    EXPECT_EQ(mRoster->mUnlockTeam, std::vector<int>{101});
    EXPECT_EQ(mRoster->UnlockTeamsForLevel(2), std::vector<int>{});
    // The returned list holds only what this call added: the second call for level 7 gives
    // nothing, though 201 and 301 stay unlocked.
    EXPECT_EQ(mRoster->UnlockTeamsForLevel(7), (std::vector<int>{201, 301}));
    EXPECT_EQ(mRoster->UnlockTeamsForLevel(7), std::vector<int>{});
    EXPECT_EQ(Saved(AccountConfig::kUnLockTeam), "101,201,301");
    EXPECT_FALSE(mRoster->IsAllUnlock());

    mRoster->UnLockRobotTeam(601);
    mRoster->UnLockRobotTeam(601);
    EXPECT_EQ(Saved(AccountConfig::kUnLockTeam), "101,201,301,601");
    // Memory is cut back so that the full list can come only from the save.
    mRoster->mUnlockTeam = {101};
    mRoster->ReadUnlockRobotTeam();
    EXPECT_EQ(mRoster->GetUnlockTeamString(), "101,201,301,601");
    mRoster->UnlockTeamsForLevel(100);
    EXPECT_TRUE(mRoster->IsAllUnlock());
    // Team 601 was unlocked by hand before, and reaching level 100 must not add it twice.
    EXPECT_EQ(mRoster->mUnlockTeam.size(), 7u);
}

TEST_F(Roster, TradeOfferDropsTwinsAndOffersTheWeakest) {
    // Set before the offers so that the check after the loop can show that making an offer clears
    // it.
    mRoster->mIsTeamRemplacement = true;
    GivenSave("101:103,101:104,201:105,");
    // The cast drops any fraction of the halved price.
    const int half_price = static_cast<int>(mConfig->GetBuyCardMoneyPrice(0) * 0.5);
    bool saw_gold = false;
    bool saw_team = false;
    std::vector<TeamTradeOffer> shown;
    mRoster->mShowTradeOffer = [&](const TeamTradeOffer& offer) { shown.push_back(offer); };
    // Each offer is either gold or a team by chance, so forty rounds are run to see both kinds.
    for (int i = 0; i < 40; ++i) {
        const std::optional<TeamTradeOffer> offer = mRoster->OfficeReplacement(true);
        ASSERT_TRUE(offer);
        EXPECT_EQ(offer->mTeam->mTeamID, 201) << "the two 101 teams could merge: no candidates";
        if (offer->mKind == TeamTradeOffer::Kind::Gold) {
            saw_gold = true;
            EXPECT_EQ(offer->mGoldNumber, half_price);
        } else {
            saw_team = true;
            // 201 is the best and the first candidate: u + 1, u being the level-2 draw of kind 1.
            EXPECT_EQ(offer->mOfferedTeamID, 103);
            ASSERT_TRUE(offer->mOfferedTemplate);
            // The offer points at the shared template and not at a copy, so showing it adds no
            // team to the roster.
            EXPECT_EQ(offer->mOfferedTemplate.get(), mRoster->GetBlockTeam(103));
        }
    }
    EXPECT_TRUE(saw_gold && saw_team);
    EXPECT_EQ(shown.size(), 40u);
    EXPECT_FALSE(mRoster->mIsTeamRemplacement);
    EXPECT_FALSE(mRoster->OfficeReplacement(false));
}

TEST_F(Roster, TradeOfferWeighsChainsOfHigherLevels) {
    // A chain counts the next levels of the same kind that are on the board without a gap. In the
    // first case 101 is followed by 102 and 103, giving 2, while 201 has no 202 and gives 0. The
    // shortest chain is traded away and the longest is the best.
    struct Case {
        const char* board;
        int chain_101, chain_201;
        int worst;
        int offered_when_best_is_not_first;  // 0: the best is the first candidate
    } cases[] = {
        {"101:103,201:104,102:105,103:106,", 2, 0, 201, 0},
        {"101:103,201:104,202:105,", 0, 1, 101, 201},
    };
    // The first board uses slot 106, which is closed on a fresh account. Without this unlock its
    // 103 would be skipped and the chain of 101 would be 1 instead of 2.
    mGrid->UnLockAGrid();
    for (const Case& c : cases) {
        GivenSave(c.board);
        EXPECT_EQ(mRoster->ChainLength(101), c.chain_101) << c.board;
        EXPECT_EQ(mRoster->ChainLength(201), c.chain_201) << c.board;
        for (int i = 0; i < 20; ++i) {
            const std::optional<TeamTradeOffer> offer = mRoster->OfficeReplacement(true);
            ASSERT_TRUE(offer);
            EXPECT_EQ(offer->mTeam->mTeamID, c.worst) << c.board;
            // Gold offers carry no team to compare, and chance decides which kind comes up.
            if (offer->mKind != TeamTradeOffer::Kind::Team) continue;
            // The best first: u + 1 (u = 102, the only kind's level 2); otherwise the best's own id.
            const int expected = c.offered_when_best_is_not_first ? c.offered_when_best_is_not_first : 103;
            EXPECT_EQ(offer->mOfferedTeamID, expected) << c.board;
        }
    }
}

TEST_F(Roster, TradeOfferWithoutLevelOneTeamsStaysPending) {
    GivenSave("102:104,203:105,");
    // Marks a trade as due. The mark goes away only when an offer is made, so with no level-1 team
    // to give up it stays set for a later try.
    mRoster->OfficeRemplacementTime();
    EXPECT_FALSE(mRoster->OfficeReplacement(mRoster->mIsTeamRemplacement));
    EXPECT_TRUE(mRoster->mIsTeamRemplacement);
    // Only twins: pending as well.
    GivenSave("101:104,101:105,");
    EXPECT_FALSE(mRoster->OfficeReplacement(true));
    EXPECT_TRUE(mRoster->mIsTeamRemplacement);
}

TEST_F(Roster, StartingHandsTheLaunchToBothSides) {
    RobotTeam& enemy = Enemy(101);
    mRoster->StartBattle(ArrowResult::perfect);
    for (const auto& ref : mRoster->mTeamInBattleList) {
        // The arrow rating picks the power factor for the player's teams, while the enemy gets the
        // launch speed from the config.
        EXPECT_FLOAT_EQ(ref->mPowerUpRate, mConfig->mUnitPowerFactor[4]);
        EXPECT_EQ(ref->mArrowResult, ArrowResult::perfect);
    }
    EXPECT_FLOAT_EQ(enemy.mForceFator, mConfig->mUnitSpeed);
    // A second start overwrites the factor set by the first.
    mRoster->StartBattle(static_cast<ArrowResult>(9));
    EXPECT_FLOAT_EQ(mRoster->mTeamInBattleList[0]->mPowerUpRate, 1.0f)
        << "an unknown rating gives the factor 1";
}

TEST_F(Roster, CountsCheersAndReleasesBothSides) {
    RobotTeam* enemy = mRoster->GetRobotTeam(301);
    ASSERT_NE(enemy, nullptr);
    // The copy was just added at the end of the player's list. It is taken out before joining the
    // enemy side, or its units would be counted for both.
    mRoster->mTeamInBattleList.pop_back();
    mRoster->EnemyTeamRegist(*enemy);
    const int player_units =
        static_cast<int>(Slot(104).team()->Units().size() + Slot(105).team()->Units().size());
    EXPECT_EQ(mRoster->GetTeamNumber(), player_units);
    EXPECT_EQ(mRoster->GetEnemyNumber(), static_cast<int>(enemy->Units().size()));

    RobotBase* fallen = enemy->Units()[0];
    // A dead unit must stay out of the cheer, so each check expects true for everyone but this
    // one.
    fallen->mIsDead = true;
    mRoster->ShowBlockTeamCheer();
    for (RobotBase* unit : enemy->Units()) {
        EXPECT_EQ(unit->mIsWin, unit != fallen);
        EXPECT_EQ(unit->mMeshAnimator->GetBool("cheer2"), unit != fallen);
    }
    EXPECT_FALSE(Slot(104).team()->Units()[0]->mIsWin) << "the player's side does not cheer here";

    // Both references are taken while the teams still stand, since the slot forgets its team on
    // release. They turn false once the objects are destroyed.
    const platform::Ref<RobotTeam> enemy_ref(enemy);
    const platform::Ref<RobotTeam> player_ref(Slot(104).team());
    mGrid->ReleaseBattle();
    mRoster->ReleaseBattle();
    // One frame lets the released objects go before the references are checked, the same wait
    // GivenSave makes before rebuilding.
    Frames(1);
    EXPECT_FALSE(enemy_ref);
    EXPECT_FALSE(player_ref);
    EXPECT_TRUE(mRoster->mTeamInBattleList.empty());
    EXPECT_TRUE(mRoster->mEnemyTeamInBattleList.empty());
}

TEST_F(Roster, DestroyedTeamsLeaveTheLists) {
    RobotTeam& a = Enemy(101);
    Enemy(201);
    // The team goes at once, without a frame passing, and the reference a must not be used
    // afterwards. By the time 301 is registered, the dead entry has to be gone, leaving 201 first.
    platform::Object::DestroyImmediate(&a.gameObject());
    Enemy(301);
    ASSERT_EQ(mRoster->mEnemyTeamInBattleList.size(), 2u);
    EXPECT_EQ(mRoster->mEnemyTeamInBattleList[0]->mTeamID, 201);

    platform::Object::DestroyImmediate(&Slot(104).team()->gameObject());
    EXPECT_EQ(TeamOn(104), 0) << "a destroyed team is absent from its slot";
    // Saving has to pass over the slot whose team was destroyed and write only 101:105.
    mGrid->SaveGridRobotTeam();
    EXPECT_EQ(mRoster->mTeamInBattleList.size(), 1u);
    EXPECT_EQ(Saved(AccountConfig::kRobotTeamGrid), "101:105,");
}

}  // namespace
}  // namespace Vantor::testing
