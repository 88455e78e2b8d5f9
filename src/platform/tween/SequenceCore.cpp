/*
 * Plays items along one timeline. Render turns its fractions into seconds, gathers the item starts
 * and ends crossed by the step, and at each such moment moves the child tweens and fires the
 * callbacks due. Silent or backward steps only seek the children. mFresh lets callbacks at the
 * very start of a pass fire, and mRewind holds a loop's rewind back until the next Render.
 */
#include "platform/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
constexpr double kEps = 1e-6;
}  // namespace

void SequenceCore::Insert(double start, TweenCore& child) {
    child.parent = this;
    mItems.push_back({start, &child, {}});
    mLastStart = start;
    // A child at 1 s with a 0.5 s delay and two loops of 1 s has a span of 2.5, so the timeline
    // reaches at least 3.5.
    mDuration = std::max(mDuration, start + child.Span());
}

void SequenceCore::InsertCallback(double start, std::function<void()> action) {
    mItems.push_back({start, nullptr, std::move(action)});
    mLastStart = start;
    mDuration = std::max(mDuration, start);
}

void SequenceCore::AppendInterval(double seconds) {
    // A Join after an interval therefore starts with the interval, not with the tween before it.
    mLastStart = mDuration;
    mDuration += seconds;
}

void SequenceCore::MarkKilled() {
    killed = true;
    for (Item& item : mItems)
        if (item.tween) item.tween->MarkKilled();
}

void SequenceCore::SeekChildren(double time) {
    // Goes from last to first, so that when several children drive one property the one added
    // first writes last. After a rewind to 0 its start value is the one left showing.
    for (auto it = mItems.rbegin(); it != mItems.rend(); ++it) {
        if (!it->tween) continue;
        it->tween->Seek(std::clamp(time - it->start, 0.0, it->tween->Span()));
    }
}

void SequenceCore::CollectMoments(double from, double to, std::vector<double>& out) const {
    auto add = [&](double t) {
        // Both ends are left out: the previous step has handled `from`, and `to` is added once
        // below.
        if (t > from + kEps && t < to - kEps) out.push_back(t);
    };
    for (const Item& item : mItems) {
        add(item.start);
        if (item.tween) add(item.start + item.tween->Span());
    }
    out.push_back(to);
    std::sort(out.begin(), out.end());
    out.erase(
        std::unique(out.begin(), out.end(), [](double a, double b) { return std::fabs(a - b) <= kEps; }),
        out.end());
}

void SequenceCore::Render(double from_fraction, double to_fraction, bool fire) {
    const double from = from_fraction * mDuration;
    const double to = to_fraction * mDuration;
    if (mRewind) {
        mRewind = false;
        SeekChildren(0.0);
    }
    if (!fire || to < from) {
        SeekChildren(to);
        return;
    }
    const bool fresh = mFresh;
    mFresh = false;
    std::vector<double> moments;
    if (fresh) moments.push_back(from);
    CollectMoments(from, to, moments);
    // Items never change once the sequence runs, so indices stay valid through callbacks.
    for (const double now : moments) {
        const bool atPassStart = now <= from + kEps;
        for (size_t i = 0; i < mItems.size(); ++i) {
            const Item& item = mItems[i];
            if (item.tween) {
                if (now + kEps < item.start) continue;
                item.tween->GotoPosition(std::min(now - item.start, item.tween->Span()));
            } else {
                // With a callback at 0.5, the steps 0 to 0.5 and 0.5 to 1 both visit that moment;
                // only the first fires it, as the second finds it at its own start and is not
                // fresh.
                const bool due = std::fabs(item.start - now) <= kEps && (!atPassStart || fresh);
                if (due && Fire(item.callback)) return;
            }
            if (Halted()) return;
        }
    }
}

}  // namespace platform
