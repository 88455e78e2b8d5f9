/*
 * Kills units directly during a battle and compares two views of the living counts. The state must
 * reflect deaths at once, while the HUD texts only have to be right once the frame has ended.
 */
#include "hub/HubFixture.h"

#include "battle/RobotBase.h"
#include "battle/RobotTeam.h"
#include "grid/RobotTeamManager.h"
#include "hub/GamingPanel.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

using namespace Vantor;
using Vantor::testing::HubTest;

namespace {

using GamingPanelCounts = HubTest;

// Refs that resolve to null are skipped. The result is a snapshot: a unit that dies later stays in
// it, so its size still gives the count from before.
std::vector<RobotBase*> LivingUnits(const std::vector<platform::Ref<RobotTeam>>& teams) {
    std::vector<RobotBase*> units;
    for (const auto& ref : teams)
        if (RobotTeam* team = ref.get())
            for (RobotBase* unit : team->Units())
                if (unit->IsLiving()) units.push_back(unit);
    return units;
}

TEST_F(GamingPanelCounts, DeathsOfAFrameShowInTheCountsByItsEndAndInTheStateAtOnce) {
    Boot();
    TakeCard1();
    Click("MainUI/MainPanel/StartBut");
    GamingPanel* hud = GamingPanel::Current();
    ASSERT_NE(hud, nullptr);
    const RobotTeamManager& roster = *RobotTeamManager::mInstance;
    std::vector<RobotBase*> enemies = LivingUnits(roster.mEnemyTeamInBattleList);
    std::vector<RobotBase*> allies = LivingUnits(roster.mTeamInBattleList);
    ASSERT_GE(enemies.size(), 3u);
    // One ally is killed below, so two are needed for that side to stay in the fight.
    ASSERT_GE(allies.size(), 2u);
    const int enemy = static_cast<int>(enemies.size());
    const int ally = static_cast<int>(allies.size());
    ASSERT_EQ(hud->mEnemyText->text(), std::to_string(enemy));

    // Several deaths on both sides within one frame.
    enemies[0]->IAmDead();
    enemies[1]->IAmDead();
    allies[0]->IAmDead();
    const nlohmann::json state = State()["hud"];
    EXPECT_EQ(state["enemy"], std::to_string(enemy - 2)) << "the state reads the counts as they are";
    EXPECT_EQ(state["ally"], std::to_string(ally - 1));

    enemies[2]->IAmDead();
    Frames(1);
    EXPECT_EQ(hud->mEnemyText->text(), std::to_string(roster.LivingEnemyUnits()));
    EXPECT_EQ(hud->mAllyText->text(), std::to_string(roster.LivingTeamUnits()));
    // The battle goes on during the frame and may claim more units, so the texts are compared with
    // the roster and this is only an upper limit: from 8 enemies, at most 5 remain.
    EXPECT_LE(roster.LivingEnemyUnits(), enemy - 3);
}

}  // namespace
