/*
 * Runs the rewarded-video service as a state machine on one worker thread. Public calls either
 * touch a field under the worker's mutex through Locked(), or Post() a command and wait. Run()
 * takes one command at a time, Process() changes the state and collects the callbacks due, and
 * these are called after the mutex is released. Time enters only through the Tick commands of
 * PreUpdate(), which also keeps the overlay in step on the main thread. The working order is key,
 * initialise, load, show; a step asked too early is refused with a log line or an error callback.
 */
#include "platform/sdk/AdService.h"

#include "platform/kernel/Engine.h"
#include "platform/kernel/FrameSystem.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Ref.h"
#include "platform/kernel/Settings.h"
#include "platform/kernel/Time.h"
#include "platform/sdk/AdDebugger.h"
#include "platform/sdk/AdOverlay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace platform {
namespace {

// A due time this close counts as reached: 30 ticks of 1/30 s add up to a hair under 1 s.
constexpr double kClockEpsilon = 1e-6;
// A fixed seed, set again by a reset, makes the same series of loads fail in the same places on
// every run.
constexpr uint32_t kFailureSeed = 0x5eedad5u;

bool IsKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Only these three spellings switch it off; other text, such as "off", leaves it on.
bool AutoWatchSetting() {
    const std::string value = Settings::Get("ads.auto_watch", "true");
    return !(value == "false" || value == "0" || value == "False");
}

// The whole text must be one finite number: "0.25" gives 0.25, while "0.5x", an empty value and
// "nan" are warned about and give 0. A number out of range is clamped, so "2" makes every load
// fail.
float FailureRateSetting() {
    const std::string value = Settings::Get("ads.load_failure_rate", "0");
    float rate = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), rate);
    if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(rate)) {
        Log::Warning("ads.load_failure_rate \"{}\" is not a number; no load fails", value);
        return 0;
    }
    return std::clamp(rate, 0.0f, 1.0f);
}

enum class CommandKind { Tick, Init, Load, Show, Watch, Close, Click, FailNext, Reset };

// One request to the worker. `unit` is filled for Load and Show, `dt` and `autoWatch` for Tick,
// `failureRate` for Load; the other kinds carry nothing more.
struct Command {
    explicit Command(CommandKind k, std::string u = {}) : kind(k), unit(std::move(u)) {}
    CommandKind kind;
    std::string unit;
    double dt = 0;
    bool autoWatch = true;
    float failureRate = 0;
};

// `loading` and `loaded` are not both true: a load is not started while a video is held, and
// finishing one clears `loading` first. `dueAt` is a time on the worker's clock and has meaning
// only while loading.
struct UnitState {
    bool loading = false;
    bool loaded = false;
    double dueAt = 0;
};

struct Callbacks {
    AdService::Callback initialized;
    AdService::UnitCallback loaded;
    AdService::ErrorCallback loadFailed;
    AdService::ErrorCallback displayFailed;
    AdService::UnitCallback displayed;
    AdService::UnitCallback clicked;
    AdService::UnitCallback hidden;
    AdService::UnitCallback reward;
};

/// The service's state and its worker thread. Every call from the main thread queues a command and waits
/// until the worker has run it and everything it queued, so the worker only ever runs while the main thread
/// waits: the state has one writer at a time and the outcome of a frame never depends on thread timing.
class Worker final : public FrameSystem {
public:
    // The thread starts in the body, after the members below have been initialised, because Run()
    // uses the mutex and the queue at once.
    Worker() {
        mThread = std::thread([this] { Run(); });
        Engine::AddSystem(this);
    }
    // The flag is set under the mutex so the worker cannot miss it between testing its condition
    // and going to sleep. A command in progress finishes with its callbacks, commands still queued
    // are dropped, and the join keeps the members alive until the thread has left them.
    ~Worker() override {
        {
            std::lock_guard lock(mMutex);
            mStop = true;
        }
        mWake.notify_all();
        mThread.join();
    }

    /// Queues `command`; from any thread but the worker's, waits until the worker is idle again.
    void Post(Command command) {
        std::unique_lock lock(mMutex);
        mQueue.push_back(std::move(command));
        mWake.notify_all();
        // A callback runs while mBusy is true, so waiting here on the worker's own thread would
        // never end.
        if (OnWorker()) return;
        mIdle.wait(lock, [this] { return mQueue.empty() && !mBusy; });
    }

    bool OnWorker() const { return std::this_thread::get_id() == mThread.get_id(); }

    // Runs `f` under the mutex and returns its result by value. The mutex is not recursive, so `f`
    // must not call Locked(), Post() or a public AdService function that uses them.
    template <class F>
    auto Locked(F&& f) {
        std::lock_guard lock(mMutex);
        return f();
    }

    // Read and written under the mutex.
    std::string mKey;
    Callbacks mCallbacks;
    bool mPlayerPresent = false;

    AdServiceStatus StatusLocked() const {
        AdServiceStatus s;
        s.keySet = !mKey.empty();
        s.initializing = mInitializing;
        s.initialized = mInitialized;
        for (const auto& [unit, state] : mUnits) {
            s.loading += state.loading ? 1 : 0;
            s.ready += state.loaded ? 1 : 0;
        }
        s.showing = mShowing;
        // Hide() leaves the seconds and the reward flag as they were, so both are masked here: a
        // video closed with 3.2 s to go reports 0 s and no reward afterwards.
        s.secondsLeft = mShowing ? static_cast<float>(std::max(0.0, mSecondsLeft)) : 0.0f;
        s.rewarded = mShowing && mRewarded;
        s.loads = mLoads;
        s.loadFailures = mLoadFailures;
        s.shown = mShown;
        return s;
    }
    bool AnyLoadingLocked() const {
        return std::any_of(mUnits.begin(), mUnits.end(), [](const auto& u) { return u.second.loading; });
    }
    bool ReadyLocked(const std::string& unit) const {
        const auto it = mUnits.find(unit);
        return mInitialized && it != mUnits.end() && it->second.loaded;
    }

    // FrameSystem: the clock's tick and the overlay's life, before anything else of the frame.
    void PreUpdate() override {
        // With nothing under way no time is owed to anyone (every due time is relative): no hand-over.
        if (Locked([this] { return !mInitializing && !mShowing && !AnyLoadingLocked(); })) {
            SyncOverlay();
            return;
        }
        // Frame time and setting are read here on the main thread and travel with the command. By
        // the time Post() returns, the callbacks of this tick have run, so the overlay is matched
        // to their outcome too.
        Command tick(CommandKind::Tick);
        tick.dt = Time::unscaledDeltaTime();
        tick.autoWatch = AutoWatchSetting();
        Post(std::move(tick));
        SyncOverlay();
    }
    void OnEngineReset() override {
        mOverlay = nullptr;
        Post(Command(CommandKind::Reset));
    }
    int Order() const override { return -1000; }

    /// The overlay shows exactly while a video does (rebuilt if a scene change took it).
    void SyncOverlay() {
        // The mutex is held for the read alone, because widget code may ask for Status(), which
        // locks it again. mOverlay itself has no lock and belongs to the main thread.
        const bool showing = Locked([this] { return mShowing; });
        GameObject* overlay = mOverlay.get();
        if (showing && !overlay) {
            mOverlay = &AdOverlay::Build().gameObject();
        } else if (!showing && overlay) {
            mOverlay = nullptr;
            Object::DestroyImmediate(overlay);
        }
    }

private:
    using Call = std::function<void()>;

    // The mutex is held except while waiting and while callbacks run. mBusy is set in the same
    // locked stretch that empties the queue, so Post() cannot see an empty queue and take a
    // command in progress for finished. Idle is announced only with the queue empty, which makes
    // the waiting caller sit out the commands its callbacks added.
    void Run() {
        std::unique_lock lock(mMutex);
        for (;;) {
            mWake.wait(lock, [this] { return mStop || !mQueue.empty(); });
            if (mStop) return;
            Command command = std::move(mQueue.front());
            mQueue.pop_front();
            mBusy = true;
            std::vector<Call> calls;
            Process(command, calls);
            // Callbacks run unlocked: they may call the service (those calls queue behind this one).
            lock.unlock();
            for (Call& call : calls)
                call();
            lock.lock();
            mBusy = false;
            if (mQueue.empty()) mIdle.notify_all();
        }
    }

    // Called with the mutex held. Callbacks are appended to `calls` and not invoked here, since
    // one that called the service would block on that mutex.
    void Process(const Command& c, std::vector<Call>& calls) {
        switch (c.kind) {
            case CommandKind::Tick:
                Advance(std::max(0.0, c.dt), c.autoWatch, calls);
                break;
            case CommandKind::Init:
                // A repeated initialise is ignored: it neither restarts the wait nor brings a
                // second callback.
                if (mInitialized || mInitializing) break;
                mInitializing = true;
                mInitDue = mClock + AdService::kInitSeconds;
                break;
            case CommandKind::Load:
                Load(c.unit, c.failureRate, calls);
                break;
            case CommandKind::Show:
                Show(c.unit, calls);
                break;
            case CommandKind::Watch:
                if (!mShowing) break;
                // The reward goes out before hidden, and not again if the countdown had already
                // paid it.
                Reward(calls);
                Hide(calls);
                break;
            case CommandKind::Close:
                if (mShowing) Hide(calls);
                break;
            case CommandKind::Click:
                if (mShowing) Emit(calls, mCallbacks.clicked, mShowUnit);
                break;
            case CommandKind::FailNext:
                mFailNext = true;
                break;
            case CommandKind::Reset:
                ResetLocked();
                break;
        }
    }

    // Moves the clock by one tick and settles what has come due: initialisation, then loads in
    // order of unit name, then the shown video. A load started at clock 3.0 is due at 5.0 and ends
    // in the first tick that reaches it. A tick longer than the rest of the video pays the reward
    // once, and the excess is dropped.
    void Advance(double dt, bool auto_watch, std::vector<Call>& calls) {
        mClock += dt;
        if (mInitializing && mClock + kClockEpsilon >= mInitDue) {
            mInitializing = false;
            mInitialized = true;
            if (mCallbacks.initialized) calls.push_back(mCallbacks.initialized);
        }
        for (auto& [unit, state] : mUnits) {
            if (!state.loading || mClock + kClockEpsilon < state.dueAt) continue;
            state.loading = false;
            // A forced failure skips the random draw and is spent on the first load to finish. If
            // two units come due in one tick, the first by name fails and the second goes by its
            // own rate.
            const bool fail = mFailNext || DrawFailure(mLoadRate[unit]);
            mFailNext = false;
            if (fail) {
                ++mLoadFailures;
                EmitError(calls, mCallbacks.loadFailed, unit, AdErrorCode::NoFill);
            } else {
                state.loaded = true;
                Emit(calls, mCallbacks.loaded, unit);
            }
        }
        if (!mShowing) return;
        if (!mRewarded) {
            mSecondsLeft -= dt;
            if (mSecondsLeft <= kClockEpsilon) {
                mSecondsLeft = 0;
                Reward(calls);
            }
        }
        // Nobody at the screen to close it: the watched video closes itself.
        if (mRewarded && auto_watch && !mPlayerPresent) Hide(calls);
    }

    void Load(const std::string& unit, float failure_rate, std::vector<Call>& calls) {
        if (!mInitialized) {
            EmitError(calls, mCallbacks.loadFailed, unit, AdErrorCode::NotInitialized);
            return;
        }
        UnitState& state = mUnits[unit];
        if (state.loading) return;
        if (state.loaded) {
            Emit(calls, mCallbacks.loaded, unit);
            return;
        }
        ++mLoads;
        state.loading = true;
        state.dueAt = mClock + AdService::kLoadSeconds;
        // The rate is kept from the moment of the request, so a setting changed during the wait
        // does not affect this load.
        mLoadRate[unit] = failure_rate;
    }

    // The checks run from general to particular: an unloaded unit asked for during another video
    // reports AlreadyShowing, not NotReady.
    void Show(const std::string& unit, std::vector<Call>& calls) {
        if (!mInitialized) {
            EmitError(calls, mCallbacks.displayFailed, unit, AdErrorCode::NotInitialized);
            return;
        }
        if (mShowing) {
            EmitError(calls, mCallbacks.displayFailed, unit, AdErrorCode::AlreadyShowing);
            return;
        }
        auto it = mUnits.find(unit);
        if (it == mUnits.end() || !it->second.loaded) {
            EmitError(calls, mCallbacks.displayFailed, unit, AdErrorCode::NotReady);
            return;
        }
        // Used up at the start, not at the end, so the next video of this unit can load while this
        // one plays.
        it->second.loaded = false;
        mShowing = true;
        mShowUnit = unit;
        mSecondsLeft = AdService::kVideoSeconds;
        mRewarded = false;
        ++mShown;
        Emit(calls, mCallbacks.displayed, unit);
    }

    void Reward(std::vector<Call>& calls) {
        if (mRewarded) return;
        mRewarded = true;
        mSecondsLeft = 0;
        Emit(calls, mCallbacks.reward, mShowUnit);
    }

    // The state changes before the hidden callback runs, so that callback may show another loaded
    // unit straight away. mShowUnit is left in place and is overwritten by the next Show().
    void Hide(std::vector<Call>& calls) {
        mShowing = false;
        Emit(calls, mCallbacks.hidden, mShowUnit);
    }

    // The two ends are answered without a draw, so the random series advances only for rates
    // strictly between 0 and 1.
    bool DrawFailure(float rate) {
        if (rate <= 0) return false;
        if (rate >= 1) return true;
        return std::uniform_real_distribution<float>(0.0f, 1.0f)(mRandom) < rate;
    }

    // The callback and the unit name are copied into the call, because it runs after the mutex is
    // released, when either may have been replaced. An event without a callback is skipped.
    static void Emit(std::vector<Call>& calls, const AdService::UnitCallback& f, const std::string& unit) {
        if (f) calls.push_back([f, unit] { f(unit); });
    }
    static void EmitError(std::vector<Call>& calls, const AdService::ErrorCallback& f,
                          const std::string& unit, AdErrorCode code) {
        if (f) calls.push_back([f, unit, code] { f(unit, static_cast<int>(code)); });
    }

    // Calls no callbacks: a load under way or a shown video just disappears. The clock may go back
    // to 0 only because the due times measured on it are cleared along with it.
    void ResetLocked() {
        mKey.clear();
        mCallbacks = {};
        mClock = 0;
        mInitializing = mInitialized = false;
        mInitDue = 0;
        mUnits.clear();
        mLoadRate.clear();
        mShowing = mRewarded = mFailNext = false;
        mShowUnit.clear();
        mSecondsLeft = 0;
        mLoads = mLoadFailures = mShown = 0;
        mRandom.seed(kFailureSeed);
    }

    std::mutex mMutex;
    std::condition_variable mWake;
    std::condition_variable mIdle;
    std::deque<Command> mQueue;
    bool mBusy = false;
    bool mStop = false;
    std::thread mThread;

    double mClock = 0;
    bool mInitializing = false;
    bool mInitialized = false;
    double mInitDue = 0;
    std::map<std::string, UnitState> mUnits;
    std::map<std::string, float> mLoadRate;
    bool mShowing = false;
    std::string mShowUnit;
    double mSecondsLeft = 0;
    bool mRewarded = false;
    bool mFailNext = false;
    int mLoads = 0;
    int mLoadFailures = 0;
    int mShown = 0;
    std::mt19937 mRandom{kFailureSeed};

    Ref<GameObject> mOverlay;
};

// Created on first use, so the thread starts with the first call that needs it, even a plain
// Status().
Worker& TheWorker() {
    static Worker worker;
    return worker;
}

}  // namespace

// A refused key leaves an earlier valid one in place.
void AdService::SetSdkKey(const std::string& key) {
    const bool valid = key.size() == kSdkKeyLength && std::all_of(key.begin(), key.end(), IsKeyChar);
    if (!valid) {
        Log::Error(
            "AdService: the service key is malformed ({} characters; {} letters, digits, - or _ needed)",
            key.size(), kSdkKeyLength);
        return;
    }
    Worker& w = TheWorker();
    w.Locked([&] { w.mKey = key; });
}

// Only starts the wait: the service counts as initialised once ticks adding up to kInitSeconds
// have passed.
void AdService::InitializeSdk() {
    Worker& w = TheWorker();
    if (w.Locked([&] { return w.mKey.empty(); })) {
        Log::Error("AdService: InitializeSdk without a valid service key; the service stays off");
        return;
    }
    w.Post(Command(CommandKind::Init));
}

bool AdService::IsInitialized() {
    return Status().initialized;
}

// This setter and those below replace the one callback of their event; an empty function turns it
// off. The callback is looked up when the event happens, so one set after InitializeSdk() but
// before the wait ends is still called.
void AdService::SetInitializedCallback(Callback callback) {
    Worker& w = TheWorker();
    w.Locked([&] { w.mCallbacks.initialized = std::move(callback); });
}
void AdService::SetRewardedAdLoadedCallback(UnitCallback callback) {
    Worker& w = TheWorker();
    w.Locked([&] { w.mCallbacks.loaded = std::move(callback); });
}
void AdService::SetRewardedAdLoadFailedCallback(ErrorCallback callback) {
    Worker& w = TheWorker();
    w.Locked([&] { w.mCallbacks.loadFailed = std::move(callback); });
}
void AdService::SetRewardedAdDisplayFailedCallback(ErrorCallback callback) {
    Worker& w = TheWorker();
    w.Locked([&] { w.mCallbacks.displayFailed = std::move(callback); });
}
void AdService::SetRewardedAdDisplayedCallback(UnitCallback callback) {
    Worker& w = TheWorker();
    w.Locked([&] { w.mCallbacks.displayed = std::move(callback); });
}
void AdService::SetRewardedAdClickedCallback(UnitCallback callback) {
    Worker& w = TheWorker();
    w.Locked([&] { w.mCallbacks.clicked = std::move(callback); });
}
void AdService::SetRewardedAdHiddenCallback(UnitCallback callback) {
    Worker& w = TheWorker();
    w.Locked([&] { w.mCallbacks.hidden = std::move(callback); });
}
void AdService::SetRewardedAdReceivedRewardCallback(UnitCallback callback) {
    Worker& w = TheWorker();
    w.Locked([&] { w.mCallbacks.reward = std::move(callback); });
}

// Outcomes known at once, such as a video already loaded or a missing initialisation, reach their
// callback before this returns, unless the call itself comes from a callback.
void AdService::LoadRewardedAd(const std::string& unit_id) {
    Command load(CommandKind::Load, unit_id);
    load.failureRate = FailureRateSetting();
    TheWorker().Post(std::move(load));
}

bool AdService::IsRewardedAdReady(const std::string& unit_id) {
    Worker& w = TheWorker();
    return w.Locked([&] { return w.ReadyLocked(unit_id); });
}

void AdService::ShowRewardedAd(const std::string& unit_id) {
    Worker& w = TheWorker();
    w.Post(Command(CommandKind::Show, unit_id));
    // Widgets are the main thread's: a show asked from a callback gets its overlay at the next frame.
    if (!w.OnWorker()) w.SyncOverlay();
}

void AdService::ShowMediationDebugger() {
    AdDebugger::Build();
}

bool AdService::WatchToEnd() {
    if (!Status().showing) return false;
    TheWorker().Post(Command(CommandKind::Watch));
    return true;
}

// The overlay is not touched here but removed by the next PreUpdate(), so the close button is not
// destroyed while its own handler is running.
bool AdService::CloseAd() {
    if (!Status().showing) return false;
    TheWorker().Post(Command(CommandKind::Close));
    return true;
}

void AdService::ClickAd() {
    TheWorker().Post(Command(CommandKind::Click));
}

// The mark waits for a load to come due, so it also hits one already under way; a reset clears it.
void AdService::FailNextLoad() {
    TheWorker().Post(Command(CommandKind::FailNext));
}

AdServiceStatus AdService::Status() {
    Worker& w = TheWorker();
    return w.Locked([&] { return w.StatusLocked(); });
}

void AdService::SetPlayerPresent(bool present) {
    Worker& w = TheWorker();
    w.Locked([&] { w.mPlayerPresent = present; });
}

bool AdService::PlayerPresent() {
    Worker& w = TheWorker();
    return w.Locked([&] { return w.mPlayerPresent; });
}

}  // namespace platform
