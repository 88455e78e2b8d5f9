// The units' target search against N enemies in teams of five: the indexed search the game uses, and the
// same rule over a freshly built candidate list (the way it reads) for comparison. Three moments of a
// battle: every enemy still free, every enemy already chosen by someone (the random spread), and half of
// them dead.
#include "battle/RobotBase.h"
#include "battle/RobotTeam.h"
#include "battle/TargetCandidates.h"
#include "core/GameLayers.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Random.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using Vantor::RobotBase;
using Vantor::RobotTeam;

enum class Moment { AllFree = 0, AllTaken = 1, HalfDead = 2 };

struct Field {
    std::vector<platform::Ref<RobotTeam>> enemies;
    RobotBase* searcher = nullptr;
};

Field Build(int n, Moment moment) {
    platform::Engine::Reset();
    Vantor::TargetCandidates::Clear();
    Vantor::GameLayers::Define();
    platform::Random::InitState(1);
    Field field;
    for (int t = 0; t * 5 < n; ++t) {
        platform::GameObject* team = platform::GameObject::Create("Team" + std::to_string(t));
        team->SetLayer(Vantor::GameLayers::AI);
        for (int i = 0; i < 5 && t * 5 + i < n; ++i) {
            platform::GameObject* unit = platform::GameObject::Create("Unit", &team->transform());
            unit->SetLayer(Vantor::GameLayers::AI);
            unit->AddComponent<RobotBase>();
        }
        field.enemies.emplace_back(&team->AddComponent<RobotTeam>());
    }
    platform::GameObject* searcher = platform::GameObject::Create("Searcher");
    searcher->SetLayer(Vantor::GameLayers::Player);
    field.searcher = &searcher->AddComponent<RobotBase>();

    int k = 0;
    for (const auto& team : field.enemies)
        for (RobotBase* u : team->Units()) {
            if (moment == Moment::AllTaken) u->mIsAttacked = true;
            if (moment == Moment::HalfDead && (k % 2 == 0 || k < n / 4)) u->IAmDead();
            ++k;
        }
    return field;
}

/// The rule as it reads: list every candidate, then spread.
RobotBase* PlainSearch(const std::vector<platform::Ref<RobotTeam>>& teams, const RobotBase* current) {
    std::vector<RobotBase*> c;
    for (const auto& ref : teams)
        if (const RobotTeam* team = ref.get(); team && !team->mIsAllDead)
            for (const auto& u : team->mRobotList)
                if (RobotBase* robot = u.get(); robot && robot->IsLiving() && robot != current)
                    c.push_back(robot);
    if (c.empty()) return nullptr;
    size_t i = 0;
    while (c[i]->mIsAttacked && c.size() > 3)
        if (++i == c.size())
            return c[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(c.size())))];
    return c[i];
}

void BM_IndexedSearch(benchmark::State& state) {
    Field field = Build(static_cast<int>(state.range(0)), static_cast<Moment>(state.range(1)));
    for (auto _ : state) {
        field.searcher->mAttackTarget.Reset();
        field.searcher->FindAttckTarget(field.enemies);
        benchmark::DoNotOptimize(field.searcher->mAttackTarget);
        // Keep the moment as it was: the choice marks its target taken.
        if (state.range(1) == static_cast<int>(Moment::AllFree) && field.searcher->mAttackTarget)
            field.searcher->mAttackTarget->mIsAttacked = false;
    }
    state.counters["teams"] = static_cast<double>(field.enemies.size());
}

void BM_PlainListSearch(benchmark::State& state) {
    Field field = Build(static_cast<int>(state.range(0)), static_cast<Moment>(state.range(1)));
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainSearch(field.enemies, nullptr));
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int moment = 0; moment < 3; ++moment)
        for (int n : {50, 200, 1000})
            b->Args({n, moment});
    b->ArgNames({"enemies", "moment"});
}

}  // namespace

BENCHMARK(BM_IndexedSearch)->Apply(Sizes);
BENCHMARK(BM_PlainListSearch)->Apply(Sizes);
