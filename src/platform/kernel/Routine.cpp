/*
 * Runs coroutines for components. Each awaitable writes a RoutineWait into the promise of the
 * routine it suspends, and the scheduler reads it in every phase to decide whether to resume.
 * Start takes over the coroutine frame and runs it at once up to its first suspension. A finished
 * entry stays in the list with an empty handle, so indexes remain valid while routines run, until
 * Compact removes it.
 */
#include "platform/kernel/Routine.h"

#include "platform/kernel/Component.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/RoutineScheduler.h"
#include "platform/kernel/Time.h"

#include <algorithm>
#include <exception>

namespace platform {

// Rethrows the current exception to learn its type. Returning normally lets the coroutine go on to
// final_suspend, which sets done, so a routine awaiting this one is not left hanging.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine stopped by an exception: {}", e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The frame held so far has no other owner, so it must go before the handle is replaced.
        if (mHandle) mHandle.destroy();
        mHandle = o.mHandle;
        o.mHandle = {};
    }
    return *this;
}

// Frees only a frame that was never handed over; Release and moves leave the handle empty.
Routine::~Routine() {
    if (mHandle) mHandle.destroy();
}

void Routine::await_suspend(Handle awaiting) {
    // Copied before the move below empties this Routine; the shared flag also outlives the child's
    // frame.
    std::shared_ptr<bool> done = mHandle.promise().done;
    Component* owner = RoutineScheduler::Get().CurrentOwner();
    RoutineId child = 0;
    if (owner) {
        // The child runs its first leg inside this call. If it ends there, Start returns 0 and the
        // awaiting routine continues in a later frame through the done flag; otherwise the child's
        // end resumes it directly.
        child = RoutineScheduler::Get().Start(*owner, std::move(*this));
    } else {
        Log::Error("a routine awaited another routine outside the scheduler");
        *done = true;
    }
    awaiting.promise().wait = {RoutineWait::Kind::Until, 0.0, Time::frameCount(), [done] { return *done; },
                               child};
}

namespace {
// Stamps the current frame, which Ready compares against, and resets child to 0 because the whole
// wait is replaced.
void SetWait(Routine::Handle h, RoutineWait::Kind kind, double until = 0.0, std::function<bool()> pred = {}) {
    h.promise().wait = {kind, until, Time::frameCount(), std::move(pred)};
}
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    // Stores a deadline, not a countdown: 0.5 seconds requested at time 10.0 resumes in the first
    // frame phase with time at or past 10.5.
    SetWait(h, RoutineWait::Kind::GameTime, Time::time() + seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    SetWait(h, RoutineWait::Kind::RealTime, Time::unscaledTime() + seconds);
}
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    SetWait(h, RoutineWait::Kind::EndOfFrame);
}
void NextFrame::await_suspend(Routine::Handle h) const {
    SetWait(h, RoutineWait::Kind::NextFrame);
}
void WaitUntil::await_suspend(Routine::Handle h) const {
    SetWait(h, RoutineWait::Kind::Until, 0.0, predicate);
}
void WaitWhile::await_suspend(Routine::Handle h) const {
    auto p = predicate;
    SetWait(h, RoutineWait::Kind::Until, 0.0, [p] { return !p(); });
}

RoutineScheduler& RoutineScheduler::Get() {
    static RoutineScheduler scheduler;
    return scheduler;
}

// Returns 0 when there is nothing to run or the routine ended during its first leg. Real ids start
// at 1, so 0 can stand for no routine.
RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.valid()) return 0;
    Entry e;
    e.id = mNextId++;
    e.handle = routine.Release();
    e.owner = Ref<Component>(&owner);
    mEntries.push_back(std::move(e));
    const RoutineId id = mEntries.back().id;
    Resume(mEntries.size() - 1);
    // Resume may have grown the list or finished the entry, so the result comes from a fresh
    // search by id.
    const bool alive = std::any_of(mEntries.begin(), mEntries.end(),
                                   [id](const Entry& x) { return x.id == id && x.handle; });
    return alive ? id : 0;
}

void RoutineScheduler::Resume(size_t index) {
    // The vector may grow while the routine runs (it can start others), so re-find by id afterwards.
    const RoutineId id = mEntries[index].id;
    Routine::Handle h = mEntries[index].handle;
    // Resumes nest when a routine starts or awaits another, so the outer owner is put back
    // afterwards.
    Ref<Component> previous = mCurrentOwner;
    mCurrentOwner = mEntries[index].owner;
    // While this is set, Stop and RunPhase leave the frame alone; destroying a coroutine that is
    // executing is undefined behaviour.
    mEntries[index].running = true;
    h.resume();
    mCurrentOwner = previous;
    auto it = std::find_if(mEntries.begin(), mEntries.end(), [id](const Entry& x) { return x.id == id; });
    // Checked before h is used again, since without an entry the frame may no longer exist.
    if (it == mEntries.end()) return;
    it->running = false;
    if (h.done() || it->stopRequested) {
        Finish(*it);
        // A routine awaiting this one goes on in the same phase, as nested routines do on the phone engine.
        for (size_t i = 0; i < mEntries.size(); ++i) {
            Entry& waiter = mEntries[i];
            if (waiter.handle && !waiter.running && waiter.handle.promise().wait.child == id) {
                // Cleared first so that this finished child cannot wake the waiter twice. The
                // nested Resume may move the entries, so the waiter reference must not be used
                // after it.
                waiter.handle.promise().wait.child = 0;
                Resume(i);
                break;
            }
        }
    }
}

// Empties the slot instead of erasing it, because callers may be looping over mEntries by index or
// reference.
void RoutineScheduler::Finish(Entry& e) {
    if (e.handle) e.handle.destroy();
    e.handle = {};
}

void RoutineScheduler::Stop(RoutineId id) {
    for (Entry& e : mEntries) {
        if (e.id != id || !e.handle) continue;
        // A running routine can stop itself this way: it goes on to its next suspension, where
        // Resume destroys it.
        if (e.running)
            e.stopRequested = true;
        else
            Finish(e);
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    // Compares handles, so no entry's owner has to be resolved to a live object.
    const Handle h = owner.handle();
    for (Entry& e : mEntries) {
        if (!e.handle || e.owner.handle() != h) continue;
        if (e.running)
            e.stopRequested = true;
        else
            Finish(e);
    }
}

// End-of-frame waits are tested before the frame check and so may resume in the frame that
// suspended them. The others need a later one: a NextFrame wait made in frame 12 is ready in frame
// 13.
bool RoutineScheduler::Ready(const RoutineWait& wait, bool end_of_frame) const {
    if (end_of_frame) return wait.kind == RoutineWait::Kind::EndOfFrame;
    if (wait.kind == RoutineWait::Kind::EndOfFrame) return false;
    if (wait.frame >= Time::frameCount()) return false;  // never resume in the frame that suspended
    switch (wait.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::GameTime:
            return Time::time() >= wait.until;
        case RoutineWait::Kind::RealTime:
            return Time::unscaledTime() >= wait.until;
        case RoutineWait::Kind::Until:
            // An empty predicate counts as fulfilled.
            return !wait.predicate || wait.predicate();
        case RoutineWait::Kind::EndOfFrame:
            return false;
    }
    return false;
}

void RoutineScheduler::RunPhase(bool end_of_frame) {
    // Routines started during this phase have already run their first leg, so they are left for
    // the next phase. The second loop test covers a list that shrinks meanwhile.
    const size_t count = mEntries.size();
    for (size_t i = 0; i < count && i < mEntries.size(); ++i) {
        Entry& e = mEntries[i];
        if (!e.handle || e.running) continue;
        Component* owner = e.owner.get();
        // Checked before the wait, so a routine ends with its owner even if its deadline is far
        // off.
        if (!owner || !owner->gameObject().activeInHierarchy()) {
            Finish(e);
            continue;
        }
        if (Ready(e.handle.promise().wait, end_of_frame)) Resume(i);
    }
    Compact();
}

void RoutineScheduler::RunFramePhase() {
    RunPhase(false);
}
void RoutineScheduler::RunEndOfFramePhase() {
    RunPhase(true);
}

void RoutineScheduler::Compact() {
    // Only drop finished entries that are not on the resume stack.
    bool any_running =
        std::any_of(mEntries.begin(), mEntries.end(), [](const Entry& e) { return e.running; });
    if (any_running) return;
    std::erase_if(mEntries, [](const Entry& e) { return !e.handle; });
}

// mNextId keeps counting, so an id from before the clear does not come to mean a new routine.
void RoutineScheduler::Clear() {
    for (Entry& e : mEntries)
        if (e.handle) e.handle.destroy();
    mEntries.clear();
}

// Finished entries still waiting for Compact are not counted.
size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(
        std::count_if(mEntries.begin(), mEntries.end(), [](const Entry& e) { return e.handle; }));
}

}  // namespace platform
