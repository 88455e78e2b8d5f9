// A whole battle, simulated headless from the start button to the finish, with N units a side (N = 50, 200,
// 1000) in formations made for the benchmark: a mix of every team kind at level 2, packed on a lattice over
// each side's half of the Grass stage. The real game runs (boot, hub, battle scene, effects, camera, real
// Bullet and Detour); the player's arrow stops perfect. Reported per battle: wall time per frame (median,
// p95, mean) and per simulated second, the same on this thread's CPU clock (steadier on a shared machine),
// and the CPU time of each frame spent in Bullet's steps, in navigation and in everything else (our own
// code: game logic, animators, tweens, UI).
//
// Bullet's share is timed around the physics world's fixed step, which also delivers the contact
// callbacks; those run game code, so "own" is if anything under-counted.
#include "app/AppOptions.h"
#include "app/Application.h"
#include "battle/BattleArrow.h"
#include "battle/BattleBuilder.h"
#include "battle/BattleManager.h"
#include "battle/BattleTable.h"
#include "battle/RobotBase.h"
#include "battle/RobotTeam.h"
#include "core/GameLayers.h"
#include "grid/RobotTeamManager.h"
#include "platform/console/CommandRegistry.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/FrameSystem.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Resources.h"
#include "platform/kernel/Time.h"

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

/// Seconds of CPU time this thread has used. On a shared machine the wall clock also counts the time other
/// programs held the core; the split between the systems is taken on this clock.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

/// Frame-system probes around the physics world (fixed step, order 100) and the navigation agents
/// (post-update and fixed step, order 50): the time between a pair of probes is that system's.
struct Stopwatch {
    double physics = 0;
    double nav = 0;
    double mark = 0;
};
Stopwatch gWatch;

class Probe final : public platform::FrameSystem {
public:
    enum class Role { StartNav, StopNav, StartPhysics, StopPhysics };
    Probe(Role role, int order) : mRole(role), mOrder(order) {}
    void PostUpdate() override {
        if (mRole == Role::StartNav || mRole == Role::StopNav) Hit();
    }
    void FixedStep(float) override { Hit(); }
    int Order() const override { return mOrder; }

private:
    void Hit() {
        const double now = ThreadSeconds();
        const double since = now - gWatch.mark;
        if (mRole == Role::StopNav) gWatch.nav += since;
        if (mRole == Role::StopPhysics) gWatch.physics += since;
        gWatch.mark = now;
    }
    Role mRole;
    int mOrder;
};

void InstallProbes() {
    static std::array<Probe, 4> probes{Probe(Probe::Role::StartNav, 49), Probe(Probe::Role::StopNav, 51),
                                       Probe(Probe::Role::StartPhysics, 99),
                                       Probe(Probe::Role::StopPhysics, 101)};
    static bool installed = false;
    if (installed) return;
    for (Probe& p : probes)
        platform::Engine::AddSystem(&p);
    installed = true;
}

constexpr float kFrame = 1.0f / 30.0f;
/// A battle that has not finished after this much game time is cut off (reported as unfinished).
constexpr double kMaxGameSeconds = 180;
/// One cycle of the benchmark's team mix: 25 units of every kind.
constexpr std::array<int, 8> kTeamMix{102, 502, 202, 302, 402, 602, 702, 102};
/// Each side's lattice spans 13 m across (clear of the stage's rocks) and up to 14 m deep: as loose as the
/// game's formations (0.8 m) while that fits, denser for the largest armies.
constexpr float kLatticeWidth = 13.0f;
constexpr float kLatticeDepth = 14.0f;
constexpr float kLooseStep = 0.8f;

float LatticeStep(int n) {
    return std::min(kLooseStep, std::sqrt(kLatticeWidth * kLatticeDepth / static_cast<float>(n)));
}

void Tick() {
    platform::Engine::Tick(kFrame);
}

std::filesystem::path DataDir() {
    return std::filesystem::temp_directory_path() / ("quibbet-bench-battle-" + std::to_string(::getpid()));
}

/// Boots the game on a fresh account and clears the first battle away.
void Boot() {
    platform::Engine::Reset();
    std::filesystem::remove_all(DataDir());
    app::AppOptions options;
    options.headless = true;
    options.dataDir = DataDir().string();
    options.seed = 1;
    app::Application::Initialize(options);
    platform::Log::SetEnabled(false);
    app::Application::LoadFirstScene();
    for (int i = 0; i < 600 && !(platform::Time::frameCount() >= 1 && platform::CommandRegistry::IsReady());
         ++i)
        Tick();
    Vantor::BattleManager::mInstance->ReleaseBattle();
    Tick();
}

/// The Grass stage under the builder's scene root, where the next release removes it. Releasing the first
/// battle took its stage away; without ground the armies would fight in free fall.
void PlaceStage() {
    Vantor::BattleBuilder& builder = *Vantor::BattleBuilder::mInstance;
    const platform::GameObject* source = platform::Resources::TryLoad("Stage/Grass");
    if (!source) {
        platform::Log::SetEnabled(true);
        platform::Log::Error("bench_battle: no Stage/Grass template");
        std::abort();
    }
    builder.mSceneObject = platform::GameObject::Instantiate(*source, builder.mSceneRoot.get());
}

/// The lattice point `k` of one side of `n` units: rows fill from the side's back towards the middle.
platform::Vector3 LatticePoint(int k, int n, bool player) {
    const float step = LatticeStep(n);
    const int columns = static_cast<int>(kLatticeWidth / step) + 1;
    const float x = (static_cast<float>(k % columns) - static_cast<float>(columns - 1) / 2.0f) * step;
    const float row = static_cast<float>(k / columns) * step;
    return {x, 0, player ? -14.0f + row : 15.5f - row};
}

/// N units of one side, whole teams of the mix, every unit on its own lattice point.
void Spawn(int n, bool player, platform::Transform* holder) {
    Vantor::RobotTeamManager& roster = *Vantor::RobotTeamManager::mInstance;
    int placed = 0;
    for (int t = 0; placed < n; ++t) {
        const int id = kTeamMix[static_cast<size_t>(t) % kTeamMix.size()];
        Vantor::RobotTeam* team = nullptr;
        if (player) {
            team = roster.GetRobotTeam(id);
        } else {
            const platform::GameObject* source =
                roster.GetBlockTeam(id) ? &roster.GetBlockTeam(id)->gameObject() : nullptr;
            if (!source) continue;
            platform::GameObject* copy = platform::GameObject::Instantiate(*source, holder);
            copy->SetLayerRecursively(Vantor::GameLayers::AI);
            copy->GetComponent<Vantor::RobotTeam>()->mForceDirection = {0, 0, -1};
            copy->transform().SetRotation(platform::Quaternion::AngleAxis(180, {0, 1, 0}));
            team = copy->GetComponent<Vantor::RobotTeam>();
        }
        if (!team) continue;
        // An enemy copy has not awoken yet (its holder is inactive): its units are found among its children.
        for (Vantor::RobotBase* unit : team->gameObject().GetComponentsInChildren<Vantor::RobotBase>(true))
            unit->transform().SetPosition(LatticePoint(placed++, n, player));
        if (!player) roster.EnemyTeamRegist(*team);
    }
}

struct BattleRun {
    std::vector<double> frameSeconds;     // wall time
    std::vector<double> frameCpuSeconds;  // this thread's CPU time
    double gameSeconds = 0;
    bool finished = false;
    bool won = false;
};

BattleRun RunBattle(int n) {
    Boot();
    PlaceStage();
    // The enemy side is built inactive so that its units take their side from their layer when they awake.
    platform::GameObject* enemy_holder = platform::GameObject::Create("BenchEnemy");
    enemy_holder->SetActive(false);
    Spawn(n, true, nullptr);
    Spawn(n, false, &enemy_holder->transform());
    enemy_holder->SetActive(true);
    Vantor::BattleTable::mInstance->mLevel = 2;  // level 1 makes the player's side immortal
    Tick();

    Vantor::BattleManager& battle = *Vantor::BattleManager::mInstance;
    if (Vantor::BattleArrow* arrow = battle.mBattleArrow.get()) arrow->SetNextStop(0);
    platform::Time::SetTimeScale(1);
    battle.StartBattle();
    BattleRun run;
    gWatch = {};
    const double start = platform::Time::time();
    while (!battle.mIsBattleFinish && platform::Time::time() - start < kMaxGameSeconds) {
        const Clock::time_point begin = Clock::now();
        const double cpu_begin = ThreadSeconds();
        gWatch.mark = cpu_begin;
        Tick();
        run.frameCpuSeconds.push_back(ThreadSeconds() - cpu_begin);
        run.frameSeconds.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
    }
    run.gameSeconds = platform::Time::time() - start;
    run.finished = battle.mIsBattleFinish;
    run.won = battle.mLastFinish.mEnemyAllDead;
    return run;
}

struct Spread {
    double median = 0;
    double p95 = 0;
    double total = 0;
};

Spread SpreadOf(std::vector<double> seconds) {
    Spread s;
    if (seconds.empty()) return s;
    for (double x : seconds)
        s.total += x;
    std::sort(seconds.begin(), seconds.end());
    s.median = seconds[seconds.size() / 2];
    s.p95 = seconds[seconds.size() * 95 / 100];
    return s;
}

void BM_Battle(benchmark::State& state) {
    InstallProbes();
    const int n = static_cast<int>(state.range(0));
    BattleRun run;
    double physics = 0;
    double nav = 0;
    for (auto _ : state) {
        run = RunBattle(n);
        physics = gWatch.physics;
        nav = gWatch.nav;
    }
    const Spread wall = SpreadOf(run.frameSeconds);
    const Spread cpu = SpreadOf(run.frameCpuSeconds);
    const double frames = static_cast<double>(std::max<size_t>(run.frameSeconds.size(), 1));
    const double own = cpu.total - physics - nav;
    state.counters["frames"] = frames;
    state.counters["game_s"] = run.gameSeconds;
    state.counters["finished"] = run.finished ? 1 : 0;
    state.counters["won"] = run.won ? 1 : 0;
    state.counters["frame_ms_median"] = 1e3 * wall.median;
    state.counters["frame_ms_p95"] = 1e3 * wall.p95;
    state.counters["frame_ms_mean"] = 1e3 * wall.total / frames;
    state.counters["cpu_ms_median"] = 1e3 * cpu.median;
    state.counters["cpu_ms_p95"] = 1e3 * cpu.p95;
    state.counters["cpu_ms_mean"] = 1e3 * cpu.total / frames;
    state.counters["ms_per_game_s"] = run.gameSeconds > 0 ? 1e3 * wall.total / run.gameSeconds : 0;
    state.counters["bullet_ms_frame"] = 1e3 * physics / frames;
    state.counters["nav_ms_frame"] = 1e3 * nav / frames;
    state.counters["own_ms_frame"] = 1e3 * own / frames;
    state.counters["own_over_bullet"] = physics > 0 ? own / physics : 0;
    platform::Engine::Reset();
    std::filesystem::remove_all(DataDir());
}

}  // namespace

BENCHMARK(BM_Battle)->Arg(50)->Arg(200)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
