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
#include <array>
#include <memory>

namespace platform {
namespace {

// A frame may not run more fixed steps than this; the rest of the backlog is dropped, as a phone
// engine caps its maximum delta time.
constexpr int kMaxFixedStepsPerFrame = 8;

constexpr size_t kPhaseCount = 3;

struct EngineState {
    std::vector<std::unique_ptr<GameObject>> owned;
    std::vector<GameObject*> objects;  // same order as `owned`
    std::vector<Ref<Object>> pendingDestroy;
    uint64_t nextSequence = 1;
    // Per phase (Update, FixedUpdate, LateUpdate), the objects with a component that overrides it, in
    // creation order, so that a frame does not visit the many components that do nothing each frame.
    // Objects join between phases (from `phasePending`), never while a list is walked.
    std::array<std::vector<GameObject*>, kPhaseCount> phaseLists;
    std::vector<GameObject*> phasePending;
    // Objects with a component enabled and not started yet, in creation order (joining from
    // `startPending` at the next Start pass).
    std::vector<GameObject*> starting;
    std::vector<GameObject*> startPending;
    bool destroyedSinceFlush = false;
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

bool EarlierBorn(const GameObject* a, const GameObject* b);

/// Merges `batch` (any order) into `list` (creation order).
void MergeByBirth(std::vector<GameObject*>& list, std::vector<GameObject*>& batch) {
    if (batch.empty()) return;
    std::sort(batch.begin(), batch.end(), EarlierBorn);
    const bool after = list.empty() || EarlierBorn(list.back(), batch.front());
    const auto middle = static_cast<std::ptrdiff_t>(list.size());
    list.insert(list.end(), batch.begin(), batch.end());
    if (!after) std::inplace_merge(list.begin(), list.begin() + middle, list.end(), EarlierBorn);
    batch.clear();
}

}  // namespace

// Reaches GameObject's private bookkeeping for the helpers above.
struct EngineAccess {
    static uint64_t Sequence(const GameObject& go) { return go.mSequence; }
    static void MergePhasePending() {
        EngineState& e = E();
        if (e.phasePending.empty()) return;
        std::vector<GameObject*> pending;
        pending.swap(e.phasePending);
        std::array<std::vector<GameObject*>, kPhaseCount> batches;
        for (GameObject* go : pending) {
            if (!go->IsAlive()) continue;
            const uint8_t fresh = go->mPhases & ~go->mListedPhases;
            for (size_t p = 0; p < kPhaseCount; ++p)
                if (fresh & (1u << p)) batches[p].push_back(go);
            go->mListedPhases = go->mPhases;
        }
        for (size_t p = 0; p < kPhaseCount; ++p)
            MergeByBirth(e.phaseLists[p], batches[p]);
    }
    static bool StartPending(const GameObject& go) {
        for (const auto& c : go.components())
            if (c->IsAlive() && c->live() && !c->started()) return true;
        return false;
    }
    static void ClearStartListed(GameObject& go) { go.mStartListed = false; }
    static uint8_t PhasesOf(const Component& c) { return c.mPhases; }
    static const std::vector<uint8_t>& ComponentPhases(const GameObject& go) { return go.mComponentPhases; }
};

namespace {

bool EarlierBorn(const GameObject* a, const GameObject* b) {
    return EngineAccess::Sequence(*a) < EngineAccess::Sequence(*b);
}

template <class F>
void ForEachRunningComponent(size_t phase, F&& f) {
    EngineAccess::MergePhasePending();
    const std::vector<GameObject*>& objects = E().phaseLists[phase];
    const uint8_t bit = static_cast<uint8_t>(1u << phase);
    const size_t count = objects.size();
    for (size_t i = 0; i < count; ++i) {
        GameObject* go = objects[i];
        if (!go->activeInHierarchy()) continue;
        const auto& comps = go->components();
        const std::vector<uint8_t>& phases = EngineAccess::ComponentPhases(*go);
        const size_t n = comps.size();
        for (size_t j = 0; j < n && j < comps.size(); ++j) {
            if (!(phases[j] & bit)) continue;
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
    EngineState& e = E();
    object->mSequence = e.nextSequence++;
    e.owned.emplace_back(object);
    e.objects.push_back(object);
}

void Engine::ListPhases(GameObject& object, uint8_t phases) {
    const uint8_t fresh = phases & ~object.mPhases;
    if (!fresh) return;
    if (object.mPhases == object.mListedPhases) E().phasePending.push_back(&object);
    object.mPhases |= fresh;
}

void Engine::ListStart(GameObject& object) {
    if (object.mStartListed) return;
    object.mStartListed = true;
    E().startPending.push_back(&object);
}

void Engine::NoteDestroyed() {
    E().destroyedSinceFlush = true;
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

void Engine::RunStarts() {
    EngineState& e = E();
    MergeByBirth(e.starting, e.startPending);
    const int frame = TimeState::Get().frameCount;
    const size_t count = e.starting.size();
    for (size_t i = 0; i < count; ++i) {
        GameObject* go = e.starting[i];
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
    std::erase_if(e.starting, [](GameObject* go) {
        if (go->IsAlive() && EngineAccess::StartPending(*go)) return false;
        EngineAccess::ClearStartListed(*go);
        return true;
    });
}

void Engine::RunUpdate() {
    // Every pending Start of this frame runs before any Update.
    RunStarts();
    ForEachRunningComponent(0, [](Component& c) { c.Update(); });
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
        ForEachRunningComponent(1, [](Component& c) { c.FixedUpdate(); });
        const float step = t.fixedDeltaTime;
        ForEachSystem([step](FrameSystem& s) { s.FixedStep(step); });
        t.inFixedStep = false;
    }
}

void Engine::RunLateUpdate() {
    ForEachRunningComponent(2, [](Component& c) { c.LateUpdate(); });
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
    if (!e.destroyedSinceFlush) return;
    e.destroyedSinceFlush = false;
    for (GameObject* go : e.objects)
        if (go->IsAlive()) go->CompactComponents();
    const auto dead = [](const GameObject* go) { return !go->IsAlive(); };
    for (auto& list : e.phaseLists)
        std::erase_if(list, dead);
    std::erase_if(e.phasePending, dead);
    std::erase_if(e.starting, dead);
    std::erase_if(e.startPending, dead);
    std::erase_if(e.objects, dead);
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
    for (auto& list : e.phaseLists)
        list.clear();
    e.phasePending.clear();
    e.starting.clear();
    e.startPending.clear();
    e.destroyedSinceFlush = false;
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
