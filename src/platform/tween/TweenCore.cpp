/*
 * Keeps the clock of one tween: a delay, then loops that each run from 0 to Duration(). Advance
 * plays forward and fires callbacks, Seek sets a position silently, and GotoPosition chooses
 * between them for a caller that knows only the time it wants. Callbacks may kill or complete the
 * whole tree, so code that carries on after one first asks Halted(), which reads the root.
 */
#include "platform/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {
namespace {
// Frame times are floats summed in doubles; a tween within a microsecond of a boundary has reached it.
constexpr double kEps = 1e-6;
}  // namespace

double TweenCore::Span() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    // A 0.5 s delay and 3 loops of 1 s give 3.5.
    return delay + Duration() * loops;
}

double TweenCore::Position() const {
    if (mComplete) return Span();
    if (!mStarted) return mDelayDone;
    return mDelayDone + Duration() * static_cast<double>(mLoop) + mLoopTime;
}

TweenCore& TweenCore::Root() {
    TweenCore* node = this;
    while (node->parent)
        node = node->parent;
    return *node;
}

const TweenCore& TweenCore::Root() const {
    const TweenCore* node = this;
    while (node->parent)
        node = node->parent;
    return *node;
}

bool TweenCore::Halted() {
    const TweenCore& root = Root();
    return root.killed || root.completeRequested;
}

bool TweenCore::LinksAlive() const {
    return (!hasLink || link) && !Inert();
}

bool TweenCore::Targets(const Object& object) const {
    const Handle h = object.handle();
    // A target index of 0 means no target was set, so it must not match an object.
    return (hasLink && link.handle() == h) || (targetHandle.index != 0 && targetHandle == h);
}

bool TweenCore::Fire(const std::function<void()>& action) {
    if (action) {
        // Calls a copy, because the action may replace the very slot it is stored in and would
        // otherwise destroy itself while running.
        const std::function<void()> call = action;
        call();
    }
    return Halted();
}

void TweenCore::Start() {
    mStarted = true;
    mLoop = 0;
    mLoopTime = 0.0;
    if (!Inert()) OnStart();
    OnBeginPass();
}

void TweenCore::Step(double from, double to) {
    // An inert node draws nothing and skips onUpdate, yet its clock still moves, so a surrounding
    // sequence keeps its timing.
    if (Inert()) return;
    // A step from 0.2 to 0.5 on a backward pass is rendered as 0.8 to 0.5.
    if (Backward())
        Render(1.0 - from, 1.0 - to, true);
    else
        Render(from, to, true);
    if (Halted()) return;
    Fire(onUpdate);
}

bool TweenCore::EndLoop() {
    if (!Inert() && Fire(onStepComplete)) return false;
    if (Halted()) return false;
    if (loops >= 0 && mLoop + 1 >= loops) {
        // Set before the callback, so a CompleteNow made from inside it returns at once instead of
        // firing it again.
        mComplete = true;
        if (!Inert()) Fire(onComplete);
        return false;
    }
    ++mLoop;
    mLoopTime = 0.0;
    if (loopType == LoopType::Restart && !Inert()) OnRestartLoop();
    if (Halted()) return false;
    OnBeginPass();
    return true;
}

void TweenCore::RunInstantLoops() {
    for (;;) {
        mLoopTime = 0.0;
        Step(0.0, 1.0);
        if (Halted() || !EndLoop()) return;
        // An endless zero-length tween plays one loop per step.
        if (loops < 0) return;
    }
}

void TweenCore::Advance(double seconds) {
    // Written as a negated test so that NaN is turned away along with negative times.
    if (mComplete || !(seconds >= 0.0)) return;
    double remaining = seconds;
    if (mDelayDone < delay) {
        const double wait = delay - mDelayDone;
        if (remaining + kEps < wait) {
            mDelayDone += remaining;
            return;
        }
        // Time left over from the delay goes into the first loop: a 0.7 s frame against a 0.5 s
        // delay plays 0.2 s.
        remaining = std::max(0.0, remaining - wait);
        mDelayDone = delay;
    }
    if (!mStarted) {
        Start();
        if (Halted()) return;
    }
    const double d = Duration();
    // Handled apart because the loop below divides by d.
    if (d <= kEps) {
        RunInstantLoops();
        return;
    }
    // One call may cross several loops: 0.7 s on a 0.3 s loop plays 0.3, 0.3 and 0.1, each end
    // rendered at exactly 1 and its callbacks fired before the next begins.
    for (;;) {
        const double space = d - mLoopTime;
        if (remaining + kEps < space) {
            const double from = mLoopTime;
            mLoopTime += remaining;
            Step(from / d, mLoopTime / d);
            return;
        }
        const double from = mLoopTime;
        mLoopTime = d;
        Step(from / d, 1.0);
        if (Halted()) return;
        remaining = std::max(0.0, remaining - space);
        if (!EndLoop()) return;
        if (remaining <= kEps) return;
        if (loops < 0 && remaining > 2.0 * d) {
            // An endless tween far behind (a huge frame) skips whole loops instead of replaying each.
            const long skip = static_cast<long>(remaining / d) - 1;
            // With d = 1 and 5.5 s left, 4 loops are skipped and 1.5 s remain, so one whole loop
            // and a half are still played.
            mLoop += skip;
            remaining -= static_cast<double>(skip) * d;
        }
    }
}

void TweenCore::Seek(double position) {
    position = std::clamp(position, 0.0, Span());
    mDelayDone = std::min(position, delay);
    // Before the start no start value has been read, so only the delay clock moves and nothing is
    // rendered.
    if (!mStarted) return;
    mComplete = false;
    const double d = Duration();
    const double local = position - delay;
    double fraction = 0.0;
    if (local <= 0.0 || d <= kEps) {
        mLoop = 0;
        mLoopTime = 0.0;
        fraction = local > 0.0 ? 1.0 : 0.0;
    } else {
        long k = static_cast<long>(std::floor(local / d));
        // The end of the last loop must not count as the start of another: with d = 2, 3 loops and
        // local = 6, k drops from 3 to 2 and the loop time becomes 2, which shows progress 1.
        if (loops >= 0) k = std::min<long>(k, loops - 1);
        mLoop = k;
        mLoopTime = std::min(d, local - static_cast<double>(k) * d);
        fraction = mLoopTime / d;
    }
    // Back at the start of a loop, a sequence is marked fresh so its opening callbacks can fire
    // when it plays on.
    if (mLoopTime <= 0.0) OnBeginPass();
    if (Inert()) return;
    const double shown = Backward() ? 1.0 - fraction : fraction;
    Render(shown, shown, false);
}

void TweenCore::GotoPosition(double position) {
    const double here = Position();
    if (mComplete) {
        if (position < Span() - kEps) Seek(position);
        return;
    }
    if (position < here - kEps) {
        Seek(position);
        return;
    }
    // A node may already stand at its end or its start time without having acted on it. A
    // zero-length tween, for one, needs Advance(0) to start and complete.
    const bool reachesEnd = loops >= 0 && position >= Span() - kEps;
    const bool dueToStart = !mStarted && position + kEps >= delay;
    if (position > here + kEps || reachesEnd || dueToStart) Advance(std::max(0.0, position - here));
}

void TweenCore::CompleteNow() {
    if (mComplete) return;
    if (loops >= 0) {
        // The extra second outweighs any rounding in the difference; Advance stops at the end of
        // the last loop and drops the rest.
        Advance(Span() - Position() + 1.0);
        return;
    }
    // An endless tween completes at the end of the loop it is in.
    if (!mStarted) Advance(delay - mDelayDone);
    if (Halted() || mComplete) return;
    const double d = Duration();
    const double from = mLoopTime;
    mLoopTime = d;
    // A zero-length loop has no fraction to resume from, so it is played whole from 0.
    Step(d > kEps ? from / d : 0.0, 1.0);
    if (Halted()) return;
    mComplete = true;
    if (!Inert()) Fire(onComplete);
}

}  // namespace platform
