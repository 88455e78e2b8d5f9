#pragma once

#include "platform/kernel/Quaternion.h"
#include "platform/kernel/Vector3.h"
#include "platform/tween/Easing.h"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

class Fadeable;
class Object;
class TweenCore;
class Transform;

/// How a looping tween starts its next loop: from the start again, or back the way it came.
enum class LoopType { Restart, Yoyo };

/// A handle to a running tween or sequence. Tweens are owned by the tween system, which advances them
/// once per frame after the routines (from the frame after their creation on) on the game clock, scaled
/// by Time::timeScale, or on the unscaled clock after SetUnscaled(). A finished or killed tween is gone:
/// its handles test false and every call on them does nothing.
///
/// A tween that moves, rotates, scales or fades an engine object is linked to it: once the object is
/// destroyed the tween is killed without further callbacks (inside a sequence it goes quiet and the
/// sequence carries on). SetLink ties any tween to the lifetime of another object as well.
///
/// The default ease is OutQuad. Start values (the position of a move, the alpha of a fade, ...) are read
/// when the tween starts, after its delay, so a tween appended to a sequence starts where the previous
/// one left the object. Delay, loops and clock must be set before the tween starts; they, the id, the
/// link and the controls (kill, complete, pause) belong to the outermost sequence, not to its items.
class Tween {
public:
    Tween() = default;

    /// Moves `target` to the world position `to` over `seconds`.
    static Tween Move(Transform& target, const Vector3& to, float seconds);
    /// Moves `target` to the local position `to` over `seconds`.
    static Tween LocalMove(Transform& target, const Vector3& to, float seconds);
    /// Arcs `target` to the world position `to` in `jumps` hops (at least 1), each rising `height` metres
    /// above the straight line at its middle.
    static Tween Jump(Transform& target, const Vector3& to, float height, int jumps, float seconds);
    /// Scales `target` (local scale) to `to` over `seconds`.
    static Tween Scale(Transform& target, const Vector3& to, float seconds);
    static Tween Scale(Transform& target, float to, float seconds);
    /// Turns `target` to the world rotation `to` (shortest way) over `seconds`.
    static Tween Rotate(Transform& target, const Quaternion& to, float seconds);
    /// Turns `target` to the local rotation `to` (shortest way) over `seconds`.
    static Tween LocalRotate(Transform& target, const Quaternion& to, float seconds);
    /// Fades `target` to the opacity `to` (0..1). A Fadeable that is not an engine object is not linked:
    /// give the tween a link to its owner.
    static Tween Fade(Fadeable& target, float to, float seconds);
    /// Drives a value from what `getter` reports at the start to `to`, passing each step to `setter`.
    static Tween Value(std::function<float()> getter, std::function<void(float)> setter, float to,
                       float seconds);
    /// Drives a value from `from` to `to`, passing each step to `on_value`.
    static Tween Value(float from, float to, float seconds, std::function<void(float)> on_value);
    /// Calls `action` after `seconds` (a sequence with an interval and a callback).
    static Tween DelayedCall(float seconds, std::function<void()> action);

    /// Kills every running tween or sequence with this id; with `complete`, each first jumps to its end,
    /// running the callbacks on the way and its OnComplete. Returns how many were killed.
    static int Kill(const std::string& id, bool complete = false);
    /// Kills every running tween whose target or link is `target`.
    static int Kill(const Object& target, bool complete = false);
    /// Kills every running tween and sequence.
    static int KillAll(bool complete = false);
    /// True while a tween or sequence with this id runs.
    static bool IsTweening(const std::string& id);
    /// Tweens and sequences running (items inside sequences not counted).
    static int ActiveCount();

    /// A text id for Kill(id) and IsTweening.
    Tween& SetId(std::string id);
    Tween& SetEase(Ease ease);
    /// Waits `seconds` before starting.
    Tween& SetDelay(float seconds);
    /// Plays `loops` times (-1 = forever).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Runs on the unscaled clock, ignoring Time::timeScale.
    Tween& SetUnscaled(bool unscaled = true);
    /// Kills the tween silently once `owner` is destroyed.
    Tween& SetLink(const Object& owner);
    /// Called after every step of progress.
    Tween& OnUpdate(std::function<void()> action);
    /// Called at the end of every loop.
    Tween& OnStepComplete(std::function<void()> action);
    /// Called once when the last loop ends (or when the tween is killed with completion).
    Tween& OnComplete(std::function<void()> action);

    /// Stops the tween where it is.
    void Kill();
    /// Jumps to the end (callbacks included) and stops.
    void Complete();
    void Pause();
    void Play();

    bool IsActive() const;
    bool IsPlaying() const;
    /// Seconds played, the delay included.
    float Elapsed() const;
    /// Seconds of one loop.
    float Duration() const;
    explicit operator bool() const { return IsActive(); }

protected:
    explicit Tween(uint64_t serial) : mSerial(serial) {}
    /// The node behind the handle; nullptr once it was killed or finished.
    TweenCore* core() const;
    /// The node if it exists and may still be reshaped (not started, not inside a sequence).
    TweenCore* UnstartedRoot(const char* what) const;
    uint64_t serial() const { return mSerial; }

private:
    friend class Sequence;
    uint64_t mSerial = 0;
};

}  // namespace platform
