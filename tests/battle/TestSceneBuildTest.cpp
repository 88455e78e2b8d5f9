/*
 * Boots the game, adds a TestSceneBuild to a new object and steps frames through one release and
 * rebuild of the enemy formation. Waits are measured on the game clock, so the time scale is set
 * to 1 after booting. The enemy team count taken at the start is what the rebuilt battle must
 * reach again.
 */
#include "support/GameHarness.h"

#include "battle/BattleBuilder.h"
#include "battle/TestSceneBuild.h"
#include "grid/RobotTeamManager.h"
#include "platform/kernel/DateTime.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Time.h"

using namespace Vantor;

TEST_F(GameHarness, TheSoakTestRebuildsTheBattleEveryFiveSeconds) {
    platform::DateTime::SetNowOverride(platform::DateTime(2026, 3, 10, 10, 0, 0));
    Boot();
    BattleBuilder* builder = BattleBuilder::mInstance;
    RobotTeamManager* roster = RobotTeamManager::mInstance;
    ASSERT_TRUE(builder && roster && builder->mEnemyObject);
    platform::Time::SetTimeScale(1);
    const size_t enemy_teams = roster->mEnemyTeamInBattleList.size();
    // Never reassigned, so it can turn false only when the formation itself is destroyed.
    const platform::Ref<platform::GameObject> first_formation = builder->mEnemyObject;

    auto& soak = platform::GameObject::Create("Soak")->AddComponent<TestSceneBuild>();
    const double start = platform::Time::time();
    while (platform::Time::time() - start < 4.9)
        Frames(1);
    EXPECT_TRUE(first_formation) << "nothing happens before five seconds";
    // At 0.03 s a frame this adds 0.18 s, from 4.9 s to past 5 s.
    Frames(6);
    EXPECT_FALSE(first_formation) << "released";
    EXPECT_FALSE(builder->mEnemyObject);
    EXPECT_TRUE(roster->mEnemyTeamInBattleList.empty());
    EXPECT_GT(soak.mCurrentTime, 4.5f) << "the countdown starts again";

    Frames(70);  // 2.1 s after the release
    ASSERT_TRUE(builder->mEnemyObject) << "built again";
    EXPECT_EQ(roster->mEnemyTeamInBattleList.size(), enemy_teams);
    platform::DateTime::SetNowOverride(std::nullopt);
}
