// Physics and navigation at battle sizes (200, 1000, 2000 units): two crowds of upright capsules on two
// layers walking into each other in the middle of a stage. One fixed step, a battle's structural moments,
// the per-frame queries, one frame of nav agents alone, and one frame of agents driving bodies.
#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/LayerMask.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace platform;

namespace {

class ContactCounter : public ComponentT<ContactCounter> {
public:
    void OnCollisionEnter(const Contact&) override { ++touches; }
    void OnCollisionExit(const Contact&) override { --touches; }
    int touches = 0;
};

void Ground() {
    GameObject* ground = GameObject::Create("ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>().SetSize({120, 1, 120});
}

void BuildNavMesh() {
    NavMeshBuildSettings s;
    s.agentRadius = 0.3f;
    s.cellSize = 0.3f;
    const std::vector<NavMeshObstacle> rocks = {
        {{-12, 1, 0}, {4, 2, 4}, {}}, {{12, 1, 0}, {4, 2, 4}, {}}, {{0, 1, 14}, {10, 2, 1}, {}}};
    NavMesh::Build(s, NavMeshGround::Rectangle({0, 0, 0}, 60, 60), rocks);
}

// Unit i of n: the two sides face each other across z = 0, in blocks 0.7 m apart.
Vector3 StartOf(int i, int n) {
    const int side = i % 2, k = i / 2;
    const int columns = static_cast<int>(std::ceil(std::sqrt(n / 2.0)));
    const float x = (k % columns - columns / 2) * 0.7f;
    const float z = 3.0f + (k / columns) * 0.7f;
    return {x, 0.0f, side == 0 ? -z : z};
}

GameObject* Unit(int i, int n, bool body) {
    GameObject* go = GameObject::Create("unit");
    go->SetLayer(i % 2 == 0 ? 8 : 9);
    go->transform().SetPosition(StartOf(i, n));
    if (body) {
        auto& rb = go->AddComponent<Rigidbody>();
        rb.SetConstraints(kFreezeRotationX | kFreezeRotationZ);
        auto& c = go->AddComponent<CapsuleCollider>();
        c.SetRadius(0.3f);
        c.SetHeight(1.0f);
        c.SetCenter({0, 0.5f, 0});
        go->AddComponent<ContactCounter>();
    }
    return go;
}

// Each unit walks at 3 m/s towards the other side's centre line.
void Walk(const std::vector<Rigidbody*>& bodies) {
    for (size_t i = 0; i < bodies.size(); ++i) {
        Rigidbody& rb = *bodies[i];
        const Vector3 v = rb.velocity();
        const float z = rb.transform().position().z;
        const float toward = i % 2 == 0 ? (z < 2.0f ? 3.0f : 0.0f) : (z > -2.0f ? -3.0f : 0.0f);
        rb.SetVelocity({v.x, v.y, toward});
    }
}

// A fresh world of n bodies on the ground after two seconds of marching: the fronts have met and pile up
// against each other.
std::vector<Rigidbody*> PiledUpCrowd(int n) {
    Engine::Reset();
    Physics::SetAutoSimulation(false);
    Ground();
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < n; ++i)
        bodies.push_back(Unit(i, n, true)->GetComponent<Rigidbody>());
    for (int s = 0; s < 300; ++s) {
        Walk(bodies);
        Physics::Simulate(0.02f);
    }
    return bodies;
}

// n agents at 2..5 m/s on the stage's nav mesh, with bodies or without.
std::vector<NavMeshAgent*> Agents(int n, bool bodies) {
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < n; ++i) {
        auto& a = Unit(i, n, bodies)->AddComponent<NavMeshAgent>();
        a.SetSpeed(2.0f + (i % 4));
        agents.push_back(&a);
    }
    return agents;
}

// One frame of every agent chasing a moving unit of the other side (SetDestination every frame, as the
// battle does).
void ChaseFrame(const std::vector<NavMeshAgent*>& agents) {
    for (size_t i = 0; i < agents.size(); ++i)
        agents[i]->SetDestination(agents[(i * 7 + 1) % agents.size()]->transform().position());
    Engine::Tick(1.0f / 30.0f);
}

void BM_PhysicsStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<Rigidbody*> bodies = PiledUpCrowd(n);
    for (auto _ : state) {
        Walk(bodies);
        Physics::Simulate(0.02f);
    }
    int touching = 0;
    for (Rigidbody* rb : bodies)
        touching += rb->GetComponent<ContactCounter>()->touches;
    state.counters["touches_per_unit"] = static_cast<double>(touching) / n;
    Engine::Reset();
}

// A battle's structural moments: its units appear (kinematic, in their teams), all turn dynamic at the
// start, and all go at the release. Reported per battle.
void BM_BattleLifecycle(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine::Reset();
    Physics::SetAutoSimulation(false);
    Ground();
    std::vector<GameObject*> units;
    for (auto _ : state) {
        units.clear();
        for (int i = 0; i < n; ++i) {
            GameObject* u = Unit(i, n, true);
            u->GetComponent<Rigidbody>()->SetIsKinematic(true);
            units.push_back(u);
        }
        Physics::Simulate(0.02f);
        for (GameObject* u : units)
            u->GetComponent<Rigidbody>()->SetIsKinematic(false);
        Physics::Simulate(0.02f);
        for (GameObject* u : units)
            Object::DestroyImmediate(u);
        Engine::Tick(0.0f);  // frees them
    }
    Engine::Reset();
}

// The game's per-frame queries in the middle of the piled-up crowd: a bomb's sphere and a probe ray.
void BM_Queries(benchmark::State& state) {
    PiledUpCrowd(static_cast<int>(state.range(0)));
    std::vector<Collider*> found;
    RaycastHit hit;
    const uint32_t enemies = LayerMask::Bit(9);
    int total = 0;
    for (auto _ : state) {
        if (state.range(1) == 0)
            total += Physics::OverlapSphere({0, 0.5f, 0}, 5.0f, enemies, found);
        else
            total += Physics::Raycast(Ray({0, 0.5f, -20}, {0, 0, 1}), 30.0f, enemies, hit) ? 1 : 0;
    }
    state.counters["found"] = static_cast<double>(total) / static_cast<double>(state.iterations());
    Engine::Reset();
}

// Agents without bodies: the cost of path upkeep and steering alone.
void BM_NavAgentsFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine::Reset();
    BuildNavMesh();
    const std::vector<NavMeshAgent*> agents = Agents(n, false);
    for (int f = 0; f < 30; ++f)
        ChaseFrame(agents);
    for (auto _ : state)
        ChaseFrame(agents);
    Engine::Reset();
}

// The whole of a battle's movement: agents steering dynamic bodies plus the physics steps of the frame.
void BM_UnitsFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine::Reset();
    BuildNavMesh();
    Ground();
    const std::vector<NavMeshAgent*> agents = Agents(n, true);
    for (int f = 0; f < 60; ++f)
        ChaseFrame(agents);
    for (auto _ : state)
        ChaseFrame(agents);
    Engine::Reset();
}

}  // namespace

BENCHMARK(BM_PhysicsStep)->Arg(200)->Arg(1000)->Arg(2000)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleLifecycle)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
// Second argument: 0 = OverlapSphere of radius 5 at the front, 1 = a 30 m ray into the enemy crowd.
BENCHMARK(BM_Queries)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NavAgentsFrame)->Arg(200)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnitsFrame)->Arg(200)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
