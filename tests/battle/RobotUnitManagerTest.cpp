/*
 * Checks that unlocked unit ids survive a round trip through the saved record, and that unit
 * instances are made from the matching template. The fixture registers three templates with the
 * manager: one Officer and two ChairThrowers that differ in level.
 */
#include "BattleSetupFixture.h"

#include "battle/RobotUnit.h"
#include "battle/RobotUnitManager.h"
#include "platform/kernel/Random.h"

#include <set>

using namespace Vantor;
using platform::GameObject;
using Vantor::testing::BattleSetupTest;

namespace {

class RobotUnitManagerTest : public BattleSetupTest {
protected:
    void SetUp() override {
        BattleSetupTest::SetUp();
        mManager = &GameObject::Create("RobotUnitManager")->AddComponent<RobotUnitManager>();
        for (auto [id, type] :
             {std::pair{101, RobotUnitType::Officer}, std::pair{201, RobotUnitType::ChairThrower},
              std::pair{202, RobotUnitType::ChairThrower}}) {
            GameObject* t = platform::Resources::CreateTemplate("Unit/" + std::to_string(id));
            RobotUnit& unit = t->AddComponent<RobotUnit>();
            unit.mUnitID = id;
            unit.mRobotUnitType = type;
            // The level is the last two digits of the id: 201 gives 1 and 202 gives 2.
            unit.mLevel = id % 100;
            mManager->mUnitDBList.emplace_back(&unit);
        }
    }
    RobotUnitManager* mManager = nullptr;
};

}  // namespace

TEST_F(RobotUnitManagerTest, UnlockedIdsAreSavedOnceEachInUnlockOrderAndReadBack) {
    GivenRecord({{"Level", "1"}});
    mManager->ReadUnlockRobotUnit();
    EXPECT_EQ(mManager->mUnlockUnit, (std::vector<int>{101}));  // no saved list: the default stays

    mManager->UnLockRobotUnit(201);
    mManager->UnLockRobotUnit(201);
    mManager->UnLockRobotUnit(101);
    // The repeated 201 and the 101 unlocked by default add nothing, so each id is saved once.
    EXPECT_EQ(SavedValue("UnLockUnit"), "101,201");

    // A wrong value in memory proves that the read replaces the list instead of adding to it.
    mManager->mUnlockUnit = {999};
    mManager->ReadUnlockRobotUnit();
    EXPECT_EQ(mManager->mUnlockUnit, (std::vector<int>{101, 201}));
}

TEST_F(RobotUnitManagerTest, InstancesComeFromTheFirstMatchingTemplateAndStayListed) {
    RobotUnit* by_id = mManager->GetRobotUnit(202);
    ASSERT_NE(by_id, nullptr);
    EXPECT_EQ(by_id->mUnitID, 202);
    EXPECT_EQ(by_id->gameObject().ParentObject(), &mManager->gameObject());
    RobotUnit* by_kind = mManager->GetRobotUnit(RobotUnitType::ChairThrower, 1);
    ASSERT_NE(by_kind, nullptr);
    // Both 201 and 202 are ChairThrowers; level 1 decides for 201.
    EXPECT_EQ(by_kind->mUnitID, 201);
    EXPECT_EQ(mManager->GetRobotUnit(305), nullptr);
    EXPECT_EQ(mManager->GetRobotUnit(RobotUnitType::Officer, 2), nullptr);
    // The two failed requests leave no entry behind.
    EXPECT_EQ(mManager->mBattleUnit.size(), 2u);

    mManager->mUnlockUnit = {101, 202, 707};  // 707 has no template
    std::set<int> drawn;
    // A draw that lands on 707 gives null and is skipped; sixty draws leave ample room for both
    // other ids to appear.
    for (int i = 0; i < 60; ++i)
        if (RobotUnit* unit = mManager->GetARobotUnit()) drawn.insert(unit->mUnitID);
    EXPECT_EQ(drawn, (std::set<int>{101, 202}));
    mManager->mUnlockUnit.clear();
    EXPECT_EQ(mManager->GetARobotUnit(), nullptr);
}
