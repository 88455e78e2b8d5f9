/*
 * Counts game time down and, at zero, queues a release and rebuild of the battle as one tween
 * sequence.
 */
#include "battle/TestSceneBuild.h"

#include "battle/BattleBuilder.h"
#include "battle/BattleManager.h"
#include "platform/kernel/Resources.h"
#include "platform/kernel/Time.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace Vantor {

void TestSceneBuild::Update() {
    mCurrentTime -= platform::Time::deltaTime();
    if (mCurrentTime > 0) return;
    mCurrentTime = kPeriod;
    ReloadStage();
}

void TestSceneBuild::ReloadStage() {
    // Must come before the new sequence is created, or it would be stopped along with the rest.
    platform::Tween::KillAll();
    platform::Sequence reload = platform::Sequence::Create();
    reload.SetId(kReloadId).SetLink(*this);
    reload.AppendCallback([] {
        // The instances are looked up when each step runs, and a missing one skips that step.
        if (BattleManager* battle = BattleManager::mInstance) battle->ReleaseBattle();
    });
    reload.AppendInterval(kRebuildDelay);
    reload.AppendCallback([] { platform::Resources::UnloadUnusedAssets(); });
    reload.AppendCallback([] {
        if (BattleBuilder* builder = BattleBuilder::mInstance) builder->BuildBattle();
    });
}

}  // namespace Vantor
