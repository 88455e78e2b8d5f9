/*
 * Holds a mutex-guarded queue of callbacks and runs it in batches.
 */
#include "platform/kernel/MainThreadDispatcher.h"

#include <mutex>
#include <vector>

namespace platform {
namespace {
std::mutex gMutex;
std::vector<std::function<void()>> gQueue;
}  // namespace

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    std::lock_guard lock(gMutex);
    gQueue.push_back(std::move(action));
}

void MainThreadDispatcher::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(gMutex);
        // Swapping the queue out lets the lock go before callbacks run, so one that calls Enqueue
        // does not deadlock on this non-recursive mutex, and its action lands in the next batch.
        batch.swap(gQueue);
    }
    for (auto& action : batch)
        if (action) action();
}

void MainThreadDispatcher::Clear() {
    std::lock_guard lock(gMutex);
    gQueue.clear();
}

size_t MainThreadDispatcher::Pending() {
    std::lock_guard lock(gMutex);
    return gQueue.size();
}

}  // namespace platform
