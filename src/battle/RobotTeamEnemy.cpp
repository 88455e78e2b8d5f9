#include "battle/RobotTeamEnemy.h"

#include "battle/RobotEnemyPlaceholder.h"
#include "grid/RobotTeamManager.h"
#include "hub/MainUI.h"
#include "platform/kernel/GameObject.h"

namespace Vantor {

void RobotTeamEnemy::Awake() {
    RobotTeam::Awake();
    mRobotResourceObjList.clear();
    for (RobotEnemyPlaceholder* placeholder :
         gameObject().GetComponentsInChildren<RobotEnemyPlaceholder>(true))
        mRobotResourceObjList.emplace_back(&placeholder->gameObject());
}

void RobotTeamEnemy::Start() {
    // The hidden placeholders are not units; the copies that replaced them are.
    mRobotList.clear();
    for (RobotBase* robot : gameObject().GetComponentsInChildren<RobotBase>()) {
        mRobotList.emplace_back(robot);
        robot->mRobotTeam = this;
    }
    if (RobotTeamManager* roster = RobotTeamManager::mInstance) roster->EnemyTeamRegist(*this);
    // The hub's enemy count is complete once the last team has registered.
    if (MainUI* hub = MainUI::mInstance) hub->BuildBattleFinish();
}

void RobotTeamEnemy::StartBattle() {
    RobotTeam::StartBattle();
    // An enemy team fights the player's side whatever layer its object is on.
    if (const RobotTeamManager* roster = RobotTeamManager::mInstance)
        mEnemyTeamList = roster->mTeamInBattleList;
}

bool RobotTeamEnemy::IsRunOver() {
    return RobotTeam::IsRunOver();
}

void RobotTeamEnemy::DropLinks() {
    RobotTeam::DropLinks();
    mRobotResourceObjList.clear();
}

}  // namespace Vantor
