#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

using RoutineId = uint64_t;

/// What a suspended routine waits for. Filled by the awaitables below, read by the scheduler.
struct RoutineWait {
    enum class Kind { None, NextFrame, GameTime, RealTime, EndOfFrame, Until };
    Kind kind = Kind::None;
    double until = 0.0;  ///< clock value (seconds) for GameTime / RealTime
    int frame = 0;       ///< frame in which the routine suspended
    std::function<bool()> predicate;
    uint64_t child = 0;  ///< the awaited routine; its end resumes this one at once
};

/// A routine: a C++20 coroutine owned by a component (see Component::StartCoroutine).
///   Routine Blink() { co_await WaitForSeconds{0.5f}; ...; co_await NextFrame{}; }
/// Awaiting another Routine runs it under the same owner and resumes when it has finished.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::shared_ptr<bool> done = std::make_shared<bool>(false);
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            *done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : mHandle(h) {}
    Routine(Routine&& o) noexcept : mHandle(o.mHandle) { o.mHandle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(mHandle); }
    /// Gives the coroutine frame to the scheduler.
    Handle Release() {
        Handle h = mHandle;
        mHandle = {};
        return h;
    }

    // Awaiting a routine from another routine: started as a sibling, waited for.
    bool await_ready() const noexcept { return !mHandle; }
    void await_suspend(Handle awaiting);
    void await_resume() const noexcept {}

private:
    Handle mHandle;
};

/// Resumes after `seconds` of game time (scaled by Time::timeScale).
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes after `seconds` of unscaled time.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes in the end-of-frame phase of this frame (after rendering).
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes in the routine phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes in the first routine phase (from the next frame on) in which `predicate` is true.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Resumes once `predicate` turns false.
struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace platform
