// Per-frame cost of the tween and animator systems at battle sizes.
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/kernel/Engine.h"
#include "platform/kernel/GameObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

#include <benchmark/benchmark.h>

using namespace platform;

namespace {

// Units fighting: every one plays the shared unit controller in its attack loop, with a handler.
void BM_AnimatorsInBattle(benchmark::State& state) {
    Engine::Reset();
    auto controller = AnimatorController::Load("Unit");
    if (!controller) {
        state.SkipWithError("data/animators/Unit.json did not load");
        return;
    }
    int hits = 0;
    for (int64_t i = 0; i < state.range(0); ++i) {
        GameObject* go = GameObject::Create("unit");
        Animator& a = go->AddComponent<Animator>(controller);
        a.AddEventHandler("AddAttackEffect", a, [&hits] { ++hits; });
        a.SetTrigger("attack");
    }
    Engine::Tick(1.0f / 30.0f);
    for (auto _ : state)
        Engine::Tick(1.0f / 30.0f);
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Reset();
}
BENCHMARK(BM_AnimatorsInBattle)->Arg(200)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Projectiles in flight: jump tweens restarted as they land, plus a few UI sequences.
void BM_TweensInFlight(benchmark::State& state) {
    Engine::Reset();
    std::vector<Transform*> shots;
    for (int64_t i = 0; i < state.range(0); ++i)
        shots.push_back(&GameObject::Create("shot")->transform());
    auto launch = [](Transform& t) { Tween::Jump(t, {5, 0, 10}, 2.0f, 1, 0.8f).SetEase(Ease::Linear); };
    for (Transform* t : shots)
        launch(*t);
    for (int i = 0; i < 20; ++i) {
        Sequence s = Sequence::Create();
        s.Append(Tween::Scale(*shots[static_cast<size_t>(i)], 1.2f, 0.1f))
            .AppendInterval(0.2f)
            .AppendCallback([] {});
        s.SetLoops(-1);
    }
    int64_t frame = 0;
    for (auto _ : state) {
        // A new volley every 24 frames, as shots land.
        if (++frame % 24 == 0)
            for (Transform* t : shots)
                launch(*t);
        Engine::Tick(1.0f / 30.0f);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Reset();
}
BENCHMARK(BM_TweensInFlight)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
