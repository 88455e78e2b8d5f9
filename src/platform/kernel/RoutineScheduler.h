#pragma once

#include "platform/kernel/Ref.h"
#include "platform/kernel/Routine.h"

#include <vector>

namespace platform {

class Component;

/// Runs every routine of the process. Routines resume in the frame phase (after Update) or in the
/// end-of-frame phase, and die with their owner component or when its object is deactivated.
class RoutineScheduler {
public:
    static RoutineScheduler& Get();

    RoutineId Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component& owner);
    void RunFramePhase();
    void RunEndOfFramePhase();
    void Clear();
    /// Owner of the routine being resumed right now (nested routines inherit it); nullptr outside.
    Component* CurrentOwner() const { return mCurrentOwner.get(); }
    size_t Count() const;

private:
    struct Entry {
        RoutineId id = 0;
        Routine::Handle handle;
        Ref<Component> owner;
        bool running = false;
        bool stopRequested = false;
    };
    bool Ready(const RoutineWait& wait, bool end_of_frame) const;
    void Resume(size_t index);
    void Finish(Entry& e);
    void RunPhase(bool end_of_frame);
    void Compact();

    std::vector<Entry> mEntries;
    RoutineId mNextId = 1;
    Ref<Component> mCurrentOwner;
};

}  // namespace platform
