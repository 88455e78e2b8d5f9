#pragma once

#include <functional>
#include <memory>

namespace platform {

/// A platform operation that completes on a later frame (scene loads, unloads). Cheap to copy;
/// all copies see the same state. Poll `isDone()` or `co_await WaitUntil{[op]{ return op.isDone(); }}`.
class AsyncOperation {
public:
    struct State {
        bool done = false;
        bool failed = false;
        float progress = 0.0f;
        std::function<void()> completed;
    };
    AsyncOperation() : mState(std::make_shared<State>()) {}
    bool isDone() const { return mState->done; }
    /// True when the operation could not run (unknown scene name); it is also done.
    bool failed() const { return mState->failed; }
    float progress() const { return mState->progress; }
    /// Called once when the operation completes (immediately if it already has).
    void OnCompleted(std::function<void()> action);
    void Complete(bool failed = false);

private:
    std::shared_ptr<State> mState;
};

}  // namespace platform
