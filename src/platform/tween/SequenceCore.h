#pragma once

#include "platform/tween/TweenCore.h"

#include <functional>
#include <vector>

namespace platform {

/// A timeline of nested tweens and callbacks. Items at the same moment run in the order they were
/// added, and a frame that crosses several moments visits each of them in time order, so a callback
/// appended after a tween runs after that tween completed. Playing backward (yoyo) only seeks.
class SequenceCore : public TweenCore {
public:
    explicit SequenceCore(uint64_t serial) : TweenCore(serial) {}

    /// Places `child` (owned by the tween system) at `start` seconds.
    void Insert(double start, TweenCore& child);
    void InsertCallback(double start, std::function<void()> action);
    /// Extends the timeline by `seconds` of nothing.
    void AppendInterval(double seconds);
    /// Where Append puts the next item: the current end.
    double End() const { return mDuration; }
    /// Where Join puts the next item: the start of the last one added.
    double LastStart() const { return mLastStart; }

    double Duration() const override { return mDuration; }
    void MarkKilled() override;

protected:
    void OnBeginPass() override { mFresh = true; }
    /// The rewind waits for the next pass to play, so the frame that ends a loop shows its end.
    void OnRestartLoop() override { mRewind = true; }
    void Render(double from, double to, bool fire) override;

private:
    struct Item {
        double start = 0.0;
        TweenCore* tween = nullptr;  // nullptr for a callback
        std::function<void()> callback;
    };
    void SeekChildren(double time);
    void CollectMoments(double from, double to, std::vector<double>& out) const;

    std::vector<Item> mItems;
    double mDuration = 0.0;
    double mLastStart = 0.0;
    bool mFresh = false;
    bool mRewind = false;
};

}  // namespace platform
