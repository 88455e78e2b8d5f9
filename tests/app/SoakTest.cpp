#include "support/GameHarness.h"

#include "app/AutoPlayer.h"
#include "battle/BattleBuilder.h"
#include "battle/RobotTeam.h"
#include "core/AccountConfig.h"
#include "core/SaveArchive.h"
#include "grid/RobotGrid.h"
#include "grid/RobotGridManager.h"
#include "grid/RobotTeamManager.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Object.h"
#include "platform/kernel/Scene.h"
#include "platform/kernel/Settings.h"

#include <unistd.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

using namespace Vantor;

namespace {

/// Objects (game objects and their components) in `go`'s subtree not yet in `seen`.
size_t CountTree(const platform::GameObject& go, std::set<const platform::GameObject*>& seen) {
    if (!seen.insert(&go).second) return 0;
    size_t n = 1 + go.components().size();
    for (const platform::GameObject* child : go.ChildObjects())
        n += CountTree(*child, seen);
    return n;
}

/// Live objects that do not belong to the battle being offered: everything but the stage scenery, the enemy
/// formation, the teams of both sides and the templates loaded for them. Those differ from level to level;
/// what is left (the hub, the pools, the managers) is the same after every transition unless something leaks.
long long LiveObjectsOutsideTheBattle() {
    std::set<const platform::GameObject*> seen;
    size_t content = 0;
    for (const platform::GameObject* go : platform::Engine::Objects())
        if (go->IsAlive() && go->scene() && !go->scene()->live() && !go->ParentObject())
            content += CountTree(*go, seen);
    if (const BattleBuilder* builder = BattleBuilder::mInstance) {
        if (const platform::GameObject* scenery = builder->mSceneObject.get())
            content += CountTree(*scenery, seen);
        if (const platform::GameObject* enemy = builder->mEnemyObject.get())
            content += CountTree(*enemy, seen);
    }
    if (const RobotTeamManager* roster = RobotTeamManager::mInstance)
        for (const auto* list : {&roster->mTeamInBattleList, &roster->mEnemyTeamInBattleList})
            for (const auto& ref : *list)
                if (const RobotTeam* team = ref.get()) content += CountTree(team->gameObject(), seen);
    if (const RobotGridManager* grid = RobotGridManager::mInstance)
        for (const auto& ref : grid->mGridList)
            if (const RobotGrid* slot = ref.get(); slot && slot->team())
                content += CountTree(slot->team()->gameObject(), seen);
    return static_cast<long long>(platform::Object::LiveCount()) - static_cast<long long>(content);
}

/// Resident memory of this process, from /proc/self/statm.
long long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

class SoakTest : public GameHarness {};

}  // namespace

// Two hundred battles as a player plays them, under the sanitizers of the test build (a sanitizer report
// fails the process). After every battle the save must decode with the real cipher and the hub must hold no
// object more than after the first one; memory must not grow over the last 150 battles.
TEST_F(SoakTest, TwoHundredBattlesLeaveNoTraceBehind) {
    constexpr int kBattles = 200;
    constexpr int kMemoryFrom = 50;
    // ASan keeps freed blocks in quarantine and rarely gives memory back, so the resident size creeps while
    // it settles (about 40 MiB from battle 50 to 200 in a clean run). A battle's own content is about 5000
    // objects (teams, units with bodies, agents, animators): leaking it once a battle would add well over a
    // gigabyte by battle 200. 128 MiB is three times the noise and far below that.
    constexpr long long kMemoryMargin = 128ll << 20;
    constexpr float kFrameStep = 1.0f / 15.0f;

    platform::Log::ResetErrorCount();
    app::AutoPlaySettings settings;
    settings.battles = kBattles;
    settings.skill = 0.6;
    settings.seed = 7;
    settings.pinClock = true;
    // A rare fight where the last units cannot reach each other is left as a player would leave it; the soak
    // is about what 200 transitions leave behind.
    settings.abandonStalledFights = true;
    std::ostringstream lines;
    app::AutoPlayer bot(settings, lines);  // pins the calendar clock before the boot reads it
    Boot();

    const std::string key = platform::Settings::Get("save_cipher_key");
    std::optional<long long> baseline;
    long long first_live = 0, last_live = 0, battle_objects = 0;
    long long memory_at_start = 0, memory_at_end = 0;
    int checked = 0;
    bot.mOnBattle = [&](const app::AutoPlayBattle& battle) {
        ++checked;
        std::ifstream file(SaveFolder() + "/Account.dat", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        SaveArchive::DataItem record;
        ASSERT_EQ(SaveArchive::Decode(key, bytes, record), ArchiveStatus::Ok)
            << "after battle " << battle.index;
        ASSERT_EQ(record.mKey, "Account");
        std::string saved_level;
        for (const SaveArchive::DataItem& item : record.mItemList)
            if (item.mKey == AccountConfig::kLevel || "Account." + item.mKey == AccountConfig::kLevel)
                saved_level = item.mValue;
        EXPECT_EQ(saved_level, std::to_string(AccountConfig::GetInt(AccountConfig::kLevel, 0)))
            << "the file holds the record the game plays with, after battle " << battle.index;

        const long long live = LiveObjectsOutsideTheBattle();
        if (!baseline) first_live = live;
        last_live = live;
        battle_objects = static_cast<long long>(platform::Object::LiveCount()) - live;
        if (!baseline) baseline = live;
        EXPECT_LE(live, *baseline) << "objects left behind by battle " << battle.index;
        // A hub that lost an object for good (a panel destroyed once every kind is unlocked) is the new base.
        baseline = std::min(*baseline, live);

        if (battle.index == kMemoryFrom) memory_at_start = ResidentBytes();
        if (battle.index == kBattles) memory_at_end = ResidentBytes();
    };

    // Headless frames are 1/30 s of game time; the soak runs frames of 1/15 s instead, with the physics still
    // stepping at its fixed 0.02 s (5.3 steps a frame at the battles' 1.6 speed, within the 8 a frame may
    // run): the same simulation and the same presses with half the per-frame work (UI, animators, the bot's
    // looks).
    const float normal_step = platform::Engine::HeadlessStep();
    platform::Engine::SetHeadlessStep(kFrameStep);
    const auto wall_start = std::chrono::steady_clock::now();
    while (!bot.finished()) {
        bot.BeforeFrame();
        if (bot.finished() || ::testing::Test::HasFatalFailure()) break;
        Frames(1);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    platform::Engine::SetHeadlessStep(normal_step);
    std::cout << lines.str() << bot.Summary() << "\nsoak: " << wall
              << " s of wall time; live objects outside the battle " << first_live << " after battle 1, "
              << last_live << " at the end (the last battle's own: " << battle_objects << "); resident "
              << (memory_at_start >> 20) << " MiB at battle " << kMemoryFrom << ", " << (memory_at_end >> 20)
              << " MiB at battle " << kBattles << "\n";

    // A stuck fight shows every unit where it stands.
    EXPECT_FALSE(bot.failed()) << bot.failure() << "\n"
                               << (bot.failed() ? Command("battle units").members : "");
    EXPECT_EQ(checked, kBattles);
    int abandoned = 0;
    for (const app::AutoPlayBattle& b : bot.battles())
        abandoned += b.abandoned ? 1 : 0;
    EXPECT_LE(abandoned, kBattles / 20) << "fights that stalled and were left with the back button";
    EXPECT_EQ(platform::Log::ErrorCount(), 0) << "the game logged errors";
    EXPECT_LE(memory_at_end, memory_at_start + kMemoryMargin)
        << "resident memory at battle " << kMemoryFrom << ": " << (memory_at_start >> 20)
        << " MiB, at battle " << kBattles << ": " << (memory_at_end >> 20) << " MiB";
}
