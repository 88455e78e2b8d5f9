/*
 * Boots the whole game as a new account and checks that the first battle stands ready: the stage
 * and wave chosen by the table, the objects made by the builder, the enemy teams, the navigation
 * mesh and the camera. It reads the singletons after the boot and starts no fight.
 */
#include "support/GameHarness.h"

#include "battle/BattleBuilder.h"
#include "battle/BattleTable.h"
#include "battle/RobotTeamEnemy.h"
#include "battle/StageBattleScene.h"
#include "grid/RobotTeamManager.h"
#include "platform/anim/Animator.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Scene.h"
#include "platform/kernel/SceneManager.h"
#include "platform/nav/NavMesh.h"
#include "presentation/CameraManager.h"
#include "presentation/CameraTargetGroup.h"

using namespace Vantor;

TEST_F(GameHarness, TheFirstBattleOfANewAccountStandsReadyInTheBattleScene) {
    Boot();
    Frames(20);  // the camera gets ready half a second after the build
    ASSERT_NE(platform::SceneManager::GetSceneByName(StageBattleScene::kName), nullptr);
    BattleTable* table = BattleTable::mInstance;
    BattleBuilder* builder = BattleBuilder::mInstance;
    CameraManager* camera = CameraManager::mInstance;
    // Stops the test here if one of the singletons is missing, since the lines below dereference
    // all three.
    ASSERT_TRUE(table && builder && camera);
    EXPECT_EQ(table->mStageName, "Grass");
    EXPECT_EQ(table->mEnemyName, "Wave01");
    EXPECT_EQ(table->mEnemyColor, 0);
    ASSERT_TRUE(builder->mSceneObject && builder->mEnemyObject);
    // The enemy has to belong to the battle scene itself, not merely exist in some loaded scene.
    EXPECT_EQ(builder->mEnemyObject->scene(),
              platform::SceneManager::GetSceneByName(StageBattleScene::kName));

    ASSERT_NE(RobotTeamManager::mInstance, nullptr);
    EXPECT_EQ(RobotTeamManager::mInstance->mEnemyTeamInBattleList.size(), 3u);
    EXPECT_EQ(RobotTeamManager::mInstance->GetEnemyNumber(), 15);
    EXPECT_EQ(table->GetStageMoney(), 150);
    EXPECT_TRUE(platform::NavMesh::IsBuilt());
    EXPECT_TRUE(camera->mAnimator->IsInState("ReadyToFight"));
    // One target for each of the three enemy teams and one more besides them.
    EXPECT_EQ(camera->mReadyFightingTargetGroup->mTargets.size(), 3u + 1u);
}
