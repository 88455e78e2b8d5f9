#include "platform/kernel/Engine.h"

#include "platform/kernel/Component.h"
#include "platform/kernel/FrameSystem.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/MainThreadDispatcher.h"
#include "platform/kernel/RoutineScheduler.h"
#include "platform/kernel/SceneManager.h"
#include "platform/kernel/TimeState.h"

#include <algorithm>
#include <memory>

namespace platform {
namespace {

// A frame may not run more fixed steps than this; the rest of the backlog is dropped, as a phone
// engine caps its maximum delta time.
constexpr int kMaxFixedStepsPerFrame = 8;

struct EngineState {
    std::vector<std::unique_ptr<GameObject>> owned;
    std::vector<GameObject*> objects;  // same order as `owned`
    std::vector<Ref<Object>> pendingDestroy;
    std::vector<FrameSystem*> systems;
    bool quit = false;
    int exitCode = 0;
    float headlessStep = 1.0f / 30.0f;
};

EngineState& E() {
    static EngineState state;
    return state;
}

template <class F>
void ForEachSystem(F&& f) {
    const std::vector<FrameSystem*> systems = E().systems;  // a system may add or remove others
    for (FrameSystem* s : systems)
        f(*s);
}

template <class F>
void ForEachRunningComponent(F&& f) {
    auto& objects = E().objects;
    const size_t count = objects.size();
    for (size_t i = 0; i < count; ++i) {
        GameObject* go = objects[i];
        if (!go->activeInHierarchy()) continue;
        const auto& comps = go->components();
        const size_t n = comps.size();
        for (size_t j = 0; j < n && j < comps.size(); ++j) {
            Component& c = *comps[j];
            if (!c.started() || !c.live() || !c.enabled() || !c.IsAlive()) continue;
            f(c);
            if (!go->activeInHierarchy()) break;
        }
    }
}

}  // namespace

void Object::Destroy(Object* object) {
    if (!object || !object->IsAlive() || object->mDestroyPending) return;
    object->mDestroyPending = true;
    E().pendingDestroy.push_back(Ref<Object>(object));
}

void Object::DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive()) return;
    object->DestroyNow();
}

void Engine::Adopt(GameObject* object) {
    E().owned.emplace_back(object);
    E().objects.push_back(object);
}

const std::vector<GameObject*>& Engine::Objects() {
    return E().objects;
}

size_t Engine::ObjectCount() {
    return static_cast<size_t>(std::count_if(E().objects.begin(), E().objects.end(),
                                             [](const GameObject* go) { return go->IsAlive(); }));
}

void Engine::AddSystem(FrameSystem* system) {
    auto& v = E().systems;
    if (std::find(v.begin(), v.end(), system) != v.end()) return;
    v.push_back(system);
    std::stable_sort(v.begin(), v.end(),
                     [](FrameSystem* a, FrameSystem* b) { return a->Order() < b->Order(); });
}

void Engine::RemoveSystem(FrameSystem* system) {
    std::erase(E().systems, system);
}

void Engine::RunUpdate() {
    const int frame = TimeState::Get().frameCount;
    auto& objects = E().objects;
    const size_t count = objects.size();
    // Every pending Start of this frame runs before any Update.
    for (size_t i = 0; i < count; ++i) {
        GameObject* go = objects[i];
        if (!go->activeInHierarchy()) continue;
        const auto& comps = go->components();
        const size_t n = comps.size();
        for (size_t j = 0; j < n && j < comps.size(); ++j) {
            Component& c = *comps[j];
            if (!c.IsAlive() || !c.ReadyToStart(frame)) continue;
            c.mStarted = true;
            c.Start();
            if (!go->activeInHierarchy()) break;
        }
    }
    ForEachRunningComponent([](Component& c) { c.Update(); });
}

void Engine::RunFixedSteps() {
    TimeState& t = TimeState::Get();
    t.accumulator += t.deltaTime;
    int steps = 0;
    while (t.accumulator >= t.fixedDeltaTime - 1e-7) {
        t.accumulator -= t.fixedDeltaTime;
        if (steps++ >= kMaxFixedStepsPerFrame) {
            t.accumulator = 0.0;
            break;
        }
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        ForEachRunningComponent([](Component& c) { c.FixedUpdate(); });
        const float step = t.fixedDeltaTime;
        ForEachSystem([step](FrameSystem& s) { s.FixedStep(step); });
        t.inFixedStep = false;
    }
}

void Engine::RunLateUpdate() {
    ForEachRunningComponent([](Component& c) { c.LateUpdate(); });
}

void Engine::FlushDestroyed() {
    EngineState& e = E();
    // OnDestroy may ask for more destruction; those go in the same flush.
    while (!e.pendingDestroy.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(e.pendingDestroy);
        for (const Ref<Object>& r : batch)
            if (Object* o = r.get()) o->DestroyNow();
    }
    for (GameObject* go : e.objects)
        if (go->IsAlive()) go->CompactComponents();
    std::erase_if(e.objects, [](const GameObject* go) { return !go->IsAlive(); });
    std::erase_if(e.owned, [](const std::unique_ptr<GameObject>& go) { return !go->IsAlive(); });
}

void Engine::Tick(float unscaled_dt) {
    TimeState& t = TimeState::Get();
    t.frameCount += 1;
    t.unscaledDeltaTime = unscaled_dt;
    t.deltaTime = unscaled_dt * t.timeScale;
    t.unscaledTime += unscaled_dt;
    t.time += t.deltaTime;

    MainThreadDispatcher::Drain();
    SceneManager::ProcessPending();
    ForEachSystem([](FrameSystem& s) { s.PreUpdate(); });
    RunUpdate();
    RoutineScheduler::Get().RunFramePhase();
    ForEachSystem([](FrameSystem& s) { s.PostUpdate(); });
    RunFixedSteps();
    RunLateUpdate();
    ForEachSystem([](FrameSystem& s) { s.Render(); });
    RoutineScheduler::Get().RunEndOfFramePhase();
    ForEachSystem([](FrameSystem& s) { s.EndOfFrame(); });
    FlushDestroyed();
}

void Engine::Reset() {
    EngineState& e = E();
    RoutineScheduler::Get().Clear();
    e.pendingDestroy.clear();
    // Roots first; DestroyNow takes the children with it.
    const std::vector<GameObject*> objects = e.objects;
    for (GameObject* go : objects)
        if (go->IsAlive() && !go->transform().parent()) go->DestroyNow();
    RoutineScheduler::Get().Clear();
    e.objects.clear();
    e.owned.clear();
    SceneManager::Reset();
    MainThreadDispatcher::Clear();
    TimeState& t = TimeState::Get();
    const int target = t.targetFrameRate;
    t = TimeState{};
    t.targetFrameRate = target;
    e.quit = false;
    e.exitCode = 0;
    ForEachSystem([](FrameSystem& s) { s.OnEngineReset(); });
}

void Engine::Quit(int exit_code) {
    E().quit = true;
    E().exitCode = exit_code;
}
bool Engine::QuitRequested() {
    return E().quit;
}
int Engine::ExitCode() {
    return E().exitCode;
}
float Engine::HeadlessStep() {
    return E().headlessStep;
}
void Engine::SetHeadlessStep(float step) {
    if (step > 0.0f) E().headlessStep = step;
}

}  // namespace platform
