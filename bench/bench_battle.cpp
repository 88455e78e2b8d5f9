// A whole battle, simulated headless from the start button to the finish, with N units a side (N = 50, 200,
// 1000) in formations made for the benchmark: a mix of every team kind at level 2, in rows over each side's
// half of the Grass stage, no two bodies overlapping. The real game runs (boot, hub, battle scene, effects,
// camera, real Bullet and Detour); the player's arrow stops perfect. Reported per battle: wall time per frame
// (median, p95, worst, mean) and per simulated second, the same on this thread's CPU clock, and the time of
// each frame spent inside Bullet's own step (`stepSimulation`), in navigation and in everything else (our own
// code: game logic, animators, tweens, UI, and the physics world's transform syncs and contact callbacks,
// also reported apart as "physics glue"). The split is taken on the monotonic clock: a read of the thread's
// CPU clock is a system call of about a microsecond, and the dozen reads a frame's split needs would add
// several per cent to the smaller battles' own code. Run it pinned to one idle core (taskset) so that wall
// time is the battle's.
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
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"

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
/// programs held the core; the frame's CPU time is reported beside its wall time.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

/// Seconds on the monotonic clock (a cheap read, unlike the thread's CPU clock).
double WallSeconds() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

/// Frame-system probes around the physics world (fixed step, order 100) and the navigation agents
/// (post-update and fixed step, order 50): the time between a pair of probes is that system's.
struct Stopwatch {
    double physics = 0;
    double nav = 0;
    double mark = 0;
};
Stopwatch gWatch;
/// The formation step each side was arranged with (player, enemy), for the report.
std::array<float, 2> gStep{};

/// The ground footprint of a solid on the stage (a rock), in world x and z.
struct Footprint {
    float xMin, xMax, zMin, zMax;
};
std::vector<Footprint> gObstacles;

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
        const double now = WallSeconds();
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
/// Each side stands on its own half of the stage, from just clear of the death zone behind it towards the
/// middle (13.5 m deep). Rows fill from the back; every unit keeps a cell of at least its own body (capsule
/// footprint after scaling) plus a hand's breadth, overlapping neither another unit nor a rock. Armies that
/// fit stand 13 m across at the game's own 0.8 m; larger ones spread over the ground's whole width (22.6 of
/// its 24 m), the widest bodies in the back rows, at the loosest step that fits.
constexpr float kNarrowWidth = 13.0f;
constexpr float kWideWidth = 22.6f;
constexpr float kFormationDepth = 13.5f;
constexpr float kPlayerBackRow = -14.3f;
constexpr float kEnemyBackRow = 16.3f;
constexpr float kLooseStep = 0.8f;
constexpr float kBodyGap = 0.05f;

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
    // Solid boxes standing on the ground (not the ground itself, nor the death zones) keep formations off.
    gObstacles.clear();
    for (const platform::BoxCollider* box :
         builder.mSceneObject->GetComponentsInChildren<platform::BoxCollider>(true)) {
        if (box->isTrigger()) continue;
        const platform::Transform& t = box->transform();
        const platform::Vector3 scale = t.lossyScale();
        const platform::Vector3 centre = t.TransformPoint(box->center());
        const platform::Vector3 size = platform::Vector3::Scale(box->size(), scale);
        if (centre.y + size.y / 2.0f <= 0.05f) continue;  // the ground's top is at 0
        // Rotation is ignored: the footprint is the box's horizontal half-diagonal around its centre.
        const float reach = 0.5f * std::sqrt(size.x * size.x + size.z * size.z);
        gObstacles.push_back({centre.x - reach, centre.x + reach, centre.z - reach, centre.z + reach});
    }
}

/// The side of the square a unit's body covers on the ground: its capsule's diameter, or its length when the
/// capsule lies down, after scaling, plus a gap.
float BodyCell(const Vantor::RobotBase& unit) {
    const auto* capsule = unit.gameObject().GetComponent<platform::CapsuleCollider>();
    if (!capsule) return kLooseStep;
    const platform::Vector3 scale = unit.transform().lossyScale();
    float extent = 2.0f * capsule->radius();
    if (capsule->direction() != 1) extent = std::max(extent, capsule->height());
    return extent * std::max(scale.x, scale.z) + kBodyGap;
}

/// Rows of cells from the side's back row towards the middle, from the left edge rightwards, stepping past
/// the stage's obstacles; a row is as deep as its widest cell. The points, or empty when the rows run past
/// the formation's depth.
std::vector<platform::Vector3> Formation(const std::vector<float>& cells, float width, bool player) {
    auto world_z = [player](float depth) { return player ? kPlayerBackRow + depth : kEnemyBackRow - depth; };
    // The obstacle a cell would stand on, nullptr when none.
    auto blocking = [&](float x, float depth, float cell) -> const Footprint* {
        const float z0 = std::min(world_z(depth), world_z(depth + cell));
        const float z1 = std::max(world_z(depth), world_z(depth + cell));
        for (const Footprint& f : gObstacles)
            if (x < f.xMax + kBodyGap && x + cell > f.xMin - kBodyGap && z0 < f.zMax + kBodyGap &&
                z1 > f.zMin - kBodyGap)
                return &f;
        return nullptr;
    };
    std::vector<platform::Vector3> points;
    float row_start = 0;
    float row_depth = 0;
    float x = -width / 2.0f;
    for (float cell : cells) {
        for (;;) {
            if (x + cell > width / 2.0f) {
                row_start += row_depth;
                row_depth = 0;
                x = -width / 2.0f;
            }
            if (row_start + cell > kFormationDepth) return {};
            const Footprint* obstacle = blocking(x, row_start, cell);
            if (!obstacle) break;
            x = obstacle->xMax + kBodyGap;
        }
        points.push_back({x + cell / 2.0f, 0, world_z(row_start + cell / 2.0f)});
        row_depth = std::max(row_depth, cell);
        x += cell;
    }
    return points;
}

/// Places one side's units (see the formation constants); aborts when even the densest one does not fit.
void Arrange(std::vector<Vantor::RobotBase*> units, bool player) {
    std::vector<float> bodies;
    for (const Vantor::RobotBase* unit : units)
        bodies.push_back(BodyCell(*unit));
    auto place = [&](float step, float width) {
        std::vector<float> cells;
        for (float body : bodies)
            cells.push_back(std::max(step, body));
        const std::vector<platform::Vector3> points = Formation(cells, width, player);
        for (size_t i = 0; i < points.size(); ++i)
            units[i]->transform().SetPosition(points[i]);
        if (!points.empty()) gStep[player ? 0 : 1] = step;
        return !points.empty();
    };
    if (place(kLooseStep, kNarrowWidth)) return;
    std::vector<size_t> order(units.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return bodies[a] > bodies[b]; });
    std::vector<Vantor::RobotBase*> sorted_units;
    std::vector<float> sorted_bodies;
    for (size_t i : order) {
        sorted_units.push_back(units[i]);
        sorted_bodies.push_back(bodies[i]);
    }
    units = std::move(sorted_units);
    bodies = std::move(sorted_bodies);
    for (float step = kLooseStep; step > 0.2f; step -= 0.01f)
        if (place(step, kWideWidth)) return;
    platform::Log::SetEnabled(true);
    platform::Log::Error("bench_battle: {} units do not fit on a side", units.size());
    std::abort();
}

/// Moves each team to the middle of its units, which keep their places: a team's block collider then stands
/// among its units, as on the grid, instead of every team's block overlapping every other one at the side's
/// origin (which made hundreds of thousands of pairs that no battle has).
void CentreTeams(const std::vector<Vantor::RobotTeam*>& teams) {
    for (Vantor::RobotTeam* team : teams) {
        std::vector<Vantor::RobotBase*> members =
            team->gameObject().GetComponentsInChildren<Vantor::RobotBase>(true);
        if (members.empty()) continue;
        std::vector<platform::Vector3> places;
        platform::Vector3 sum;
        for (const Vantor::RobotBase* unit : members) {
            places.push_back(unit->transform().position());
            sum = sum + places.back();
        }
        team->transform().SetPosition(sum / static_cast<float>(members.size()));
        for (size_t i = 0; i < members.size(); ++i)
            members[i]->transform().SetPosition(places[i]);
    }
}

/// N units of one side (whole teams of the mix, so the last team may add a few), arranged in rows.
void Spawn(int n, bool player, platform::Transform* holder) {
    Vantor::RobotTeamManager& roster = *Vantor::RobotTeamManager::mInstance;
    std::vector<Vantor::RobotBase*> units;
    std::vector<Vantor::RobotTeam*> teams;
    for (int t = 0; static_cast<int>(units.size()) < n; ++t) {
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
        teams.push_back(team);
        // An enemy copy has not awoken yet (its holder is inactive): its units are found among its children.
        for (Vantor::RobotBase* unit : team->gameObject().GetComponentsInChildren<Vantor::RobotBase>(true))
            units.push_back(unit);
        if (!player) roster.EnemyTeamRegist(*team);
    }
    Arrange(units, player);
    CentreTeams(teams);
}

struct BattleRun {
    std::vector<double> frameSeconds;     // wall time
    std::vector<double> frameCpuSeconds;  // this thread's CPU time
    double gameSeconds = 0;
    double bulletSeconds = 0;  // inside Bullet's own step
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
    platform::PhysicsWorld::Get().SetStepClock(&WallSeconds);
    const double start = platform::Time::time();
    while (!battle.mIsBattleFinish && platform::Time::time() - start < kMaxGameSeconds) {
        const double cpu_begin = ThreadSeconds();
        const double begin = WallSeconds();
        gWatch.mark = begin;
        Tick();
        run.frameSeconds.push_back(WallSeconds() - begin);
        run.frameCpuSeconds.push_back(ThreadSeconds() - cpu_begin);
    }
    run.gameSeconds = platform::Time::time() - start;
    run.bulletSeconds = platform::PhysicsWorld::Get().bulletSeconds();
    platform::PhysicsWorld::Get().SetStepClock(nullptr);
    run.finished = battle.mIsBattleFinish;
    run.won = battle.mLastFinish.mEnemyAllDead;
    return run;
}

struct Spread {
    double median = 0;
    double p95 = 0;
    double max = 0;  // the split frame, as a rule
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
    s.max = seconds.back();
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
    const double bullet = run.bulletSeconds;
    const Spread wall = SpreadOf(run.frameSeconds);
    const Spread cpu = SpreadOf(run.frameCpuSeconds);
    const double frames = static_cast<double>(std::max<size_t>(run.frameSeconds.size(), 1));
    const double own = wall.total - bullet - nav;
    state.counters["frames"] = frames;
    state.counters["game_s"] = run.gameSeconds;
    state.counters["finished"] = run.finished ? 1 : 0;
    state.counters["won"] = run.won ? 1 : 0;
    state.counters["step_m"] = std::min(gStep[0], gStep[1]);
    state.counters["frame_ms_median"] = 1e3 * wall.median;
    state.counters["frame_ms_p95"] = 1e3 * wall.p95;
    state.counters["frame_ms_max"] = 1e3 * wall.max;
    state.counters["frame_ms_mean"] = 1e3 * wall.total / frames;
    state.counters["cpu_ms_median"] = 1e3 * cpu.median;
    state.counters["cpu_ms_p95"] = 1e3 * cpu.p95;
    state.counters["cpu_ms_mean"] = 1e3 * cpu.total / frames;
    state.counters["ms_per_game_s"] = run.gameSeconds > 0 ? 1e3 * wall.total / run.gameSeconds : 0;
    state.counters["bullet_ms_frame"] = 1e3 * bullet / frames;
    state.counters["glue_ms_frame"] = 1e3 * (physics - bullet) / frames;
    state.counters["nav_ms_frame"] = 1e3 * nav / frames;
    state.counters["own_ms_frame"] = 1e3 * own / frames;
    state.counters["own_over_bullet"] = bullet > 0 ? own / bullet : 0;
    // Navigation is Detour's queries and our agents' steering together; counted as ours, the share is this.
    state.counters["own_nav_over_bullet"] = bullet > 0 ? (own + nav) / bullet : 0;
    platform::Engine::Reset();
    std::filesystem::remove_all(DataDir());
}

}  // namespace

BENCHMARK(BM_Battle)->Arg(50)->Arg(200)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
