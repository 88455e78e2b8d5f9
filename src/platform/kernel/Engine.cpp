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
#include <cassert>
#include <functional>
#include <memory>

namespace platform {
namespace {

// A frame may not run more fixed steps than this; the rest of the backlog is dropped, as a phone
// engine caps its maximum delta time.
constexpr int kMaxFixedStepsPerFrame = 8;

constexpr size_t kPhaseCount = 3;

/// A component in a phase list with its sort key (owner's creation sequence, then order of attaching),
/// kept beside the pointer so that ordering and lookups never touch the component.
struct PhaseEntry {
    uint64_t object = 0;
    uint64_t serial = 0;
    Component* component = nullptr;
    bool operator<(const PhaseEntry& o) const {
        return object != o.object ? object < o.object : serial < o.serial;
    }
};

struct EngineState {
    std::vector<std::unique_ptr<GameObject>> owned;
    std::vector<GameObject*> objects;  // same order as `owned`
    std::vector<Ref<Object>> pendingDestroy;
    uint64_t nextSequence = 1;
    // Per phase (Update, FixedUpdate, LateUpdate), the components that override it and have ever been
    // live, in the frame's order, so that a frame touches neither the many components that do nothing
    // each frame nor their objects. Components join between phases (from `phasePending`), never while a
    // list is walked; a destroyed one leaves a null entry, dropped at the end of the frame.
    std::array<std::vector<PhaseEntry>, kPhaseCount> phaseLists;
    std::vector<Component*> phasePending;
    size_t phaseHoles = 0;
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
void MergeSorted(std::vector<PhaseEntry>& list, std::vector<PhaseEntry>& batch);

/// Merges `batch` (any order) into `list` (ordered by `less`).
template <class T, class Less>
void MergeInto(std::vector<T>& list, std::vector<T>& batch, Less less) {
    if (batch.empty()) return;
    std::sort(batch.begin(), batch.end(), less);
    const bool after = list.empty() || less(list.back(), batch.front());
    const auto middle = static_cast<std::ptrdiff_t>(list.size());
    list.insert(list.end(), batch.begin(), batch.end());
    if (!after) std::inplace_merge(list.begin(), list.begin() + middle, list.end(), less);
    batch.clear();
}

/// Merges `batch` (any order) into `list` (creation order).
void MergeByBirth(std::vector<GameObject*>& list, std::vector<GameObject*>& batch) {
    MergeInto(list, batch, EarlierBorn);
}

void MergeSorted(std::vector<PhaseEntry>& list, std::vector<PhaseEntry>& batch) {
    MergeInto(list, batch, std::less<PhaseEntry>());
}

}  // namespace

// Reaches GameObject's private bookkeeping for the helpers above.
struct EngineAccess {
    static uint64_t Sequence(const GameObject& go) { return go.mSequence; }
    static PhaseEntry EntryOf(Component& c) { return {c.mOrderObject, c.mOrderSerial, &c}; }
    static void MergePhasePending() {
        EngineState& e = E();
        if (e.phasePending.empty()) return;
        std::array<std::vector<PhaseEntry>, kPhaseCount> batches;
        for (Component* c : e.phasePending) {
            c->mListing = Component::Listing::Listed;
            for (size_t p = 0; p < kPhaseCount; ++p)
                if (c->mPhases & (1u << p)) batches[p].push_back(EntryOf(*c));
        }
        e.phasePending.clear();
        for (size_t p = 0; p < kPhaseCount; ++p)
            MergeSorted(e.phaseLists[p], batches[p]);
    }
    static bool StartPending(const GameObject& go) {
        for (const auto& c : go.components())
            if (c->IsAlive() && c->live() && !c->started()) return true;
        return false;
    }
    static void ClearStartListed(GameObject& go) { go.mStartListed = false; }
    static bool Running(const Component& c) { return c.Running(); }
};

namespace {

bool EarlierBorn(const GameObject* a, const GameObject* b) {
    return EngineAccess::Sequence(*a) < EngineAccess::Sequence(*b);
}

constexpr size_t kLookAhead = 4;

template <class F>
void ForEachRunningComponent(size_t phase, F&& f) {
    EngineAccess::MergePhasePending();
    // While the list is walked its entries never move: a component destroyed by a callback leaves a null
    // one, and components that join wait for the next walk.
    const std::vector<PhaseEntry>& list = E().phaseLists[phase];
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        // Components lie scattered on the heap: start loading the header (vtable pointer, lifecycle
        // flags) of one a few places ahead while this one runs.
        if (i + kLookAhead < count) {
            if (const char* ahead = reinterpret_cast<const char*>(list[i + kLookAhead].component)) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 64);
            }
        }
        Component* c = list[i].component;
        if (c && EngineAccess::Running(*c)) f(*c);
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

void Engine::ListComponent(Component& component) {
    if (component.mListing != Component::Listing::None) return;
    component.mListing = Component::Listing::Pending;
    E().phasePending.push_back(&component);
}

void Engine::UnlistComponent(Component& component) {
    const Component::Listing listing = component.mListing;
    component.mListing = Component::Listing::None;
    EngineState& e = E();
    if (listing == Component::Listing::Pending) {
        // Usually one of the last to join.
        const auto it = std::find(e.phasePending.rbegin(), e.phasePending.rend(), &component);
        if (it != e.phasePending.rend()) e.phasePending.erase(std::next(it).base());
        return;
    }
    if (listing != Component::Listing::Listed) return;
    const PhaseEntry key = EngineAccess::EntryOf(component);
    for (size_t p = 0; p < kPhaseCount; ++p) {
        if (!(component.mPhases & (1u << p))) continue;
        std::vector<PhaseEntry>& list = e.phaseLists[p];
        const auto it = std::lower_bound(list.begin(), list.end(), key);
        assert(it != list.end() && it->component == &component &&
               "a listed component is missing from its list");
        if (it == list.end() || it->component != &component) continue;
        it->component = nullptr;
        ++e.phaseHoles;
    }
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
    if (e.phaseHoles > 0) {
        e.phaseHoles = 0;
        for (auto& list : e.phaseLists)
            std::erase_if(list, [](const PhaseEntry& entry) { return !entry.component; });
    }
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
    e.phaseHoles = 0;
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
