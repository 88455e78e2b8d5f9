#pragma once

#include <cstddef>
#include <functional>

namespace platform {

/// Actions queued from any thread, run on the main thread at the start of the next frame, in order.
class MainThreadDispatcher {
public:
    /// Thread-safe.
    static void Enqueue(std::function<void()> action);
    /// Runs every queued action (main thread only). Actions queued meanwhile wait for the next frame.
    static void Drain();
    static void Clear();
    static size_t Pending();
};

}  // namespace platform
