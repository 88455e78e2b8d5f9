/*
 * Completes an operation once: the first Complete fixes the state shared by all copies, then runs
 * the stored callback; later calls do nothing.
 */
#include "platform/kernel/AsyncOperation.h"

namespace platform {

void AsyncOperation::OnCompleted(std::function<void()> action) {
    if (mState->done) {
        if (action) action();
        return;
    }
    mState->completed = std::move(action);
}

void AsyncOperation::Complete(bool failed) {
    if (mState->done) return;
    // Set before the callback runs, so it already sees the finished state.
    mState->done = true;
    mState->failed = failed;
    mState->progress = 1.0f;
    if (auto action = std::move(mState->completed)) action();
}

}  // namespace platform
