#pragma once

#include "platform/kernel/Object.h"
#include "platform/kernel/Ref.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

/// One node of the tween system: a root advanced every frame, or an item nested in a sequence.
/// The play head is the time spent in the delay, the loop index and the time within that loop.
/// Forward motion (Advance) renders and fires callbacks in timeline order; backward motion (Seek, used
/// when a sequence rewinds or plays a yoyo loop back) renders silently.
/// Internal to the tween module: the handles and the system enforce when settings may change.
class TweenCore {
public:
    explicit TweenCore(uint64_t serial) : mSerial(serial) {}
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    uint64_t serial() const { return mSerial; }

    /// Seconds of one loop.
    virtual double Duration() const = 0;
    /// Delay plus every loop; infinity for an endless tween.
    double Span() const;
    /// Seconds played, the delay included.
    double Position() const;
    bool started() const { return mStarted; }
    bool complete() const { return mComplete; }

    TweenCore& Root();
    const TweenCore& Root() const;
    /// The root was killed or is to be completed: stop what you are doing.
    bool Halted();
    /// The explicit link and the own target (if any) are alive.
    bool LinksAlive() const;
    /// Whether this node targets `object` (directly or as its link); says nothing about whether the
    /// node or `object` still live.
    bool Targets(const Object& object) const;
    /// Marks this node and everything inside it as killed.
    virtual void MarkKilled() { killed = true; }

    /// Plays forward by `seconds`.
    void Advance(double seconds);
    /// Moves the play head to `position` silently.
    void Seek(double position);
    /// Moves to `position` as a parent sequence demands: forward plays, backward seeks.
    void GotoPosition(double position);
    /// Plays to the end (for an endless tween: to the end of the current loop) and fires OnComplete.
    void CompleteNow();

protected:
    /// The own target is gone: the node plays on silently, touching nothing.
    virtual bool Inert() const { return false; }
    /// Reads start values; runs once, when the delay is over.
    virtual void OnStart() {}
    /// A forward pass (the first loop, or any later one) begins.
    virtual void OnBeginPass() {}
    /// A Restart loop begins after the previous one ended.
    virtual void OnRestartLoop() {}
    /// Shows the state at loop fraction `to` (0..1, already mirrored for yoyo), coming from `from`.
    /// With `fire` false (or moving backward) nothing but the state may change.
    virtual void Render(double from, double to, bool fire) = 0;

    /// Calls `action` (a copy, so the callback may replace it); true when the root halted meanwhile.
    bool Fire(const std::function<void()>& action);

public:
    // The fields a frame's step reads come first, side by side in two cache lines; the end callbacks, the
    // id and the serial after them.

    TweenCore* parent = nullptr;  ///< the sequence this node is an item of
    Ref<Object> link;
    /// The object whose property the node changes; empty when none.
    Handle targetHandle;

private:
    double mDelayDone = 0.0;
    double mLoopTime = 0.0;
    long mLoop = 0;

public:
    int createdFrame = 0;
    int busy = 0;
    int loops = 1;  ///< -1 = endless
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    double delay = 0.0;
    bool hasLink = false;
    bool unscaled = false;
    bool killed = false;
    bool paused = false;
    /// Completion asked for while the root was running; done when its step returns.
    bool completeRequested = false;
    /// Playing to its end for a completing kill; further completion requests are moot.
    bool completing = false;

private:
    bool mStarted = false;
    bool mComplete = false;

public:
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    std::string id;

private:
    void Start();
    void Step(double from, double to);
    /// Ends the current loop; false when the tween finished or halted.
    bool EndLoop();
    void RunInstantLoops();
    bool Backward() const { return loopType == LoopType::Yoyo && mLoop % 2 == 1; }

    uint64_t mSerial;
};

}  // namespace platform
