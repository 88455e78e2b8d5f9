#pragma once

#include "platform/kernel/FrameSystem.h"
#include "platform/tween/TweenCore.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

/// Owns every tween node and advances the roots once per frame, after the routines. It joins the
/// engine the first time it is used. Kills only mark nodes; they are freed after the frame's pass,
/// so killing (or completing) any tween from inside a callback is safe.
class TweenSystem : public FrameSystem {
public:
    static TweenSystem& Get();

    /// A new root node of type T, owned by the system; it first advances on the next frame.
    template <class T, class... Args>
    T& Create(Args&&... args) {
        auto node = std::make_unique<T>(mNextSerial++, std::forward<Args>(args)...);
        T& ref = *node;
        Adopt(std::move(node));
        return ref;
    }
    /// The live node with this serial; nullptr when killed, finished or unknown.
    TweenCore* Find(uint64_t serial) const;

    /// Kills a root; with `complete` it first plays to its end (deferred if the root is mid-step).
    void Finish(TweenCore& root, bool complete);
    int KillById(const std::string& id, bool complete);
    int KillTarget(const Object& target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const std::string& id) const;
    int ActiveCount() const;

    void PostUpdate() override;
    void OnEngineReset() override;
    int Order() const override { return 100; }

private:
    TweenSystem() = default;
    void Adopt(std::unique_ptr<TweenCore> node);
    /// Runs `step` on a root, then settles a completion asked for meanwhile and a natural finish.
    template <class F>
    void RunRoot(TweenCore& root, F&& step);
    /// Serials of the live roots that `match`, taken before any of them runs callbacks.
    template <class P>
    std::vector<uint64_t> LiveRoots(P&& match) const;
    int FinishAll(const std::vector<uint64_t>& serials, bool complete);
    void Sweep();

    std::vector<std::unique_ptr<TweenCore>> mNodes;
    std::unordered_map<uint64_t, TweenCore*> mBySerial;
    uint64_t mNextSerial = 1;
    int mUpdating = 0;
};

}  // namespace platform
