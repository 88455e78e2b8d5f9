/*
 * Plays ranged units inside the whole booted game, driven by text commands instead of direct calls
 * on units. One test checks that the effects manager sits in the battle scene with its pools
 * already filled. The other builds a squad, starts the battle, lets it run to its end, and
 * compares the emission counts of two effects from before and after.
 */
#include "support/GameHarness.h"

#include "battle/RobotArcher.h"
#include "battle/RobotBomber.h"
#include "grid/RobotGridManager.h"
#include "grid/RobotTeamManager.h"
#include "hub/MainUI.h"
#include "platform/kernel/DateTime.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Scene.h"
#include "platform/render/ParticleEmitter.h"
#include "presentation/EffectManager.h"

#include <nlohmann/json.hpp>

#include <string>

using namespace Vantor;

namespace {

class RangedBattle : public GameHarness {
protected:
    void SetUp() override {
        // The override is set before the harness starts and cleared only after its teardown, so
        // both run under the pinned clock.
        platform::DateTime::SetNowOverride(platform::DateTime(2026, 3, 10, 10, 0, 0));
        GameHarness::SetUp();
    }
    void TearDown() override {
        GameHarness::TearDown();
        platform::DateTime::SetNowOverride(std::nullopt);
    }
    static void Settle() {
        // Waits at most 120 frames, and not at all without a MainUI; running out of frames is not
        // reported here.
        for (int i = 0; i < 120 && MainUI::mInstance && !MainUI::mInstance->IsSettled(); ++i)
            Frames(1);
    }
    static void Run(const std::string& line, int max_frames = 3000) {
        Settle();
        const platform::CommandResult r = Command(line, max_frames);
        // A failed ASSERT leaves only this helper, so the test body still goes on with its next
        // line.
        ASSERT_TRUE(r.ok) << line << ": " << r.error;
    }
    static int Emitted(const std::vector<EffectManager::Emitter>& list) { return list.at(0)->emittedCount(); }
};

}  // namespace

TEST_F(RangedBattle, TheBattleScenePreparesTheEffectsWithWarmPools) {
    Boot();
    EffectManager* effects = EffectManager::mInstance;
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->gameObject().scene()->name(), "Stage_Battle");
    EXPECT_EQ(effects->mArcherArrowList_White.size(), 61u);
    EXPECT_EQ(effects->mDeadDotList.size(), 101u);
}

TEST_F(RangedBattle, ChairThrowersAndBombersThrowInARealBattle) {
    Boot();
    Run("click MainUI/GetTeamPanel/Card1/TakeButton");
    ASSERT_NE(RobotGridManager::mInstance, nullptr);
    // The fresh account's free slots take a chair-thrower and a bomber squad.
    for (int team : {201, 601})
        ASSERT_NE(RobotGridManager::mInstance->AddRobotTeamToGridFroce(team), nullptr);
    Settle();
    Run("arrow 0");
    Run("click MainUI/MainPanel/StartBut");

    EffectManager* effects = EffectManager::mInstance;
    ASSERT_NE(effects, nullptr);
    const int chairs = Emitted(effects->mArcherMeleeParticle);
    const int bombs = Emitted(effects->mBombExplosion);
    const platform::CommandResult run = Command("run-battle 240", 20000);
    ASSERT_TRUE(run.ok) << run.error;
    // The command returns the inside of a JSON object, so the braces are added before parsing.
    const nlohmann::json answer = nlohmann::json::parse("{" + run.members + "}");
    EXPECT_EQ(answer["finished"], true) << answer.dump();
    EXPECT_EQ(answer["outcome"], "win") << answer.dump();
    EXPECT_GT(Emitted(effects->mArcherMeleeParticle), chairs) << "thrown chairs landed";
    EXPECT_GT(Emitted(effects->mBombExplosion), bombs) << "bombs went off";
}
