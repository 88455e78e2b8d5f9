/*
 * Creates tweens and controls them by serial. The factories make a node in TweenSystem and return
 * a handle holding its serial; each later call looks the node up again through core(), so a handle
 * to a finished tween does nothing. Setters for delay, loops and clock go through UnstartedRoot,
 * while the id, the link and the controls go through RootOf. Ease and callbacks need only a live
 * node, so they also work on items inside a sequence.
 */
#include "platform/tween/Tween.h"

#include "platform/kernel/Fadeable.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/Transform.h"
#include "platform/tween/PropertyCore.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/SequenceCore.h"
#include "platform/tween/TransformCore.h"
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace platform {
namespace {

// Progress 1 lands exactly on the end value, whatever the rounding of a + (b - a) * 1.
float Mix(float a, float b, float p) {
    return p == 1.0f ? b : a + (b - a) * p;
}

double Seconds(float seconds) {
    // A negative length becomes 0, which the core plays as an instant tween that still runs its
    // callbacks.
    return std::max(0.0, static_cast<double>(seconds));
}

/// A new property node; returns its serial for the caller to wrap in a handle.
uint64_t Make(double seconds, const Object* target, PropertyCore::Capture capture,
              PropertyCore::Apply apply) {
    PropertyCore& node =
        TweenSystem::Get().Create<PropertyCore>(seconds, std::move(capture), std::move(apply));
    // A null target leaves the node unlinked: its Inert() stays false, so it runs until it ends or
    // is killed.
    node.SetTarget(target);
    return node.serial();
}

/// A new transform node; returns its serial for the caller to wrap in a handle.
template <class... Args>
uint64_t MakeTransform(Args&&... args) {
    return TweenSystem::Get().Create<TransformCore>(std::forward<Args>(args)...).serial();
}

}  // namespace

Tween Tween::Move(Transform& target, const Vector3& to, float seconds) {
    return Tween(MakeTransform(Seconds(seconds), target, TransformCore::Kind::Move, to));
}

Tween Tween::LocalMove(Transform& target, const Vector3& to, float seconds) {
    return Tween(MakeTransform(Seconds(seconds), target, TransformCore::Kind::LocalMove, to));
}

Tween Tween::Scale(Transform& target, const Vector3& to, float seconds) {
    return Tween(MakeTransform(Seconds(seconds), target, TransformCore::Kind::Scale, to));
}

Tween Tween::Scale(Transform& target, float to, float seconds) {
    return Scale(target, Vector3{to, to, to}, seconds);
}

Tween Tween::Jump(Transform& target, const Vector3& to, float height, int jumps, float seconds) {
    // With 0 jumps the hop value in TransformCore::Render would stay 0 and the path would be flat.
    if (jumps < 1) {
        Log::Warning("Tween.Jump on '{}': {} jumps asked, making one", target.gameObject().name(), jumps);
        jumps = 1;
    }
    return Tween(MakeTransform(Seconds(seconds), target, to, height, jumps));
}

Tween Tween::Rotate(Transform& target, const Quaternion& to, float seconds) {
    return Tween(MakeTransform(Seconds(seconds), target, TransformCore::Kind::Rotate, to));
}

Tween Tween::LocalRotate(Transform& target, const Quaternion& to, float seconds) {
    return Tween(MakeTransform(Seconds(seconds), target, TransformCore::Kind::LocalRotate, to));
}

Tween Tween::Fade(Fadeable& target, float to, float seconds) {
    // Shared because two separate functions use it: the capture writes the start alpha and the
    // apply reads it on each step, and copies of either function must still see the same float.
    auto from = std::make_shared<float>(0.0f);
    // The cast below gives null for a Fadeable that is not an Object. Such a tween has no target
    // to go quiet with, so the caller has to keep the Fadeable alive or link the tween to its
    // owner.
    Fadeable* fadeable = &target;
    // Only reached while the target is alive: the node goes quiet once it is destroyed.
    return Tween(Make(
        Seconds(seconds), dynamic_cast<const Object*>(&target),
        [fadeable, from] { *from = fadeable->alpha(); },
        [fadeable, from, to](float p) { fadeable->SetAlpha(Mix(*from, to, p)); }));
}

Tween Tween::Value(std::function<float()> getter, std::function<void(float)> setter, float to,
                   float seconds) {
    // Filled when the tween starts, not here. Without a getter it stays 0 and the value runs from
    // 0 to `to`.
    auto from = std::make_shared<float>(0.0f);
    return Tween(Make(
        Seconds(seconds), nullptr,
        [getter = std::move(getter), from] {
            if (getter) *from = getter();
        },
        [setter = std::move(setter), from, to](float p) {
            if (setter) setter(Mix(*from, to, p));
        }));
}

Tween Tween::Value(float from, float to, float seconds, std::function<void(float)> on_value) {
    // The start value is known already, so the capture is left empty and PropertyCore::OnStart
    // skips it.
    return Tween(Make(Seconds(seconds), nullptr, {}, [on_value = std::move(on_value), from, to](float p) {
        if (on_value) on_value(Mix(from, to, p));
    }));
}

Tween Tween::DelayedCall(float seconds, std::function<void()> action) {
    Sequence s = Sequence::Create();
    // The interval must come first, because the callback is placed at the current end. For 2
    // seconds the end is 2 by then; the other way round the action would run at 0.
    s.AppendInterval(seconds).AppendCallback(std::move(action));
    // Returning a Sequence as a Tween loses nothing, since the serial is its only data.
    return s;
}

int Tween::Kill(const std::string& id, bool complete) {
    return TweenSystem::Get().KillById(id, complete);
}
int Tween::Kill(const Object& target, bool complete) {
    return TweenSystem::Get().KillTarget(target, complete);
}
int Tween::KillAll(bool complete) {
    return TweenSystem::Get().KillAll(complete);
}
bool Tween::IsTweening(const std::string& id) {
    return TweenSystem::Get().IsTweening(id);
}
int Tween::ActiveCount() {
    return TweenSystem::Get().ActiveCount();
}

TweenCore* Tween::core() const {
    // Serial 0 belongs to a default-made handle and is answered without a lookup.
    return mSerial ? TweenSystem::Get().Find(mSerial) : nullptr;
}

TweenCore* Tween::UnstartedRoot(const char* what) const {
    TweenCore* node = core();
    if (!node) return nullptr;
    // The sequence sized its timeline from this tween's Span() when it was added, so a new delay
    // or loop count would no longer fit the slot.
    if (node->parent) {
        Log::Warning("Tween.{}: the tween is inside a sequence; set it on the sequence", what);
        return nullptr;
    }
    // A delay that has begun to run counts as started, because Position() includes the delay time
    // already waited.
    if (node->started() || node->Position() > 0.0) {
        Log::Warning("Tween.{}: the tween has started; set it before it runs", what);
        return nullptr;
    }
    return node;
}

namespace {
// Passes null through, so callers need one test for both a dead and a refused node. Items are
// refused because Halted() and IsPlaying() read the flags of the root; setting them on an item
// would have no effect there.
TweenCore* RootOf(TweenCore* node, const char* what) {
    if (node && node->parent) {
        Log::Warning("Tween.{}: the tween is inside a sequence; control the sequence", what);
        return nullptr;
    }
    return node;
}
}  // namespace

Tween& Tween::SetId(std::string id) {
    if (TweenCore* node = RootOf(core(), "SetId")) node->id = std::move(id);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    // There is no check for a started tween: a new ease applies from the next render, and the
    // value may jump to the new curve.
    if (TweenCore* node = core()) {
        // SequenceCore::Render reads its fractions as plain time and does not look at `ease`.
        if (!dynamic_cast<SequenceCore*>(node))
            node->ease = ease;
        else
            Log::Warning("Tween.SetEase: sequences play linearly; ease their tweens instead");
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenCore* node = UnstartedRoot("SetDelay")) node->delay = Seconds(seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    // The core takes any negative count as endless, but only -1 is let through; a refused count
    // leaves the earlier setting in place.
    if (loops == 0 || loops < -1) {
        Log::Warning("Tween.SetLoops: {} loops is not a count (use -1 for endless)", loops);
        return *this;
    }
    if (TweenCore* node = UnstartedRoot("SetLoops")) {
        // The count stretches the whole span: 3 loops of 2 s after a 1 s delay end at 7 s.
        node->loops = loops;
        node->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (TweenCore* node = UnstartedRoot("SetUnscaled")) node->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetLink(const Object& owner) {
    if (TweenCore* node = RootOf(core(), "SetLink")) {
        node->link = Ref<Object>(const_cast<Object*>(&owner));
        // Records that a link was asked for, so LinksAlive() can read an empty `link` as a
        // destroyed owner rather than as no owner.
        node->hasLink = true;
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> action) {
    // Each callback slot holds one action, so a second call replaces the first. Doing this from
    // inside the running action is allowed for, as Fire calls a copy.
    if (TweenCore* node = core()) node->onUpdate = std::move(action);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> action) {
    if (TweenCore* node = core()) node->onStepComplete = std::move(action);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
    if (TweenCore* node = core()) node->onComplete = std::move(action);
    return *this;
}

void Tween::Kill() {
    if (TweenCore* node = RootOf(core(), "Kill")) TweenSystem::Get().Finish(*node, false);
}

void Tween::Complete() {
    if (TweenCore* node = RootOf(core(), "Complete")) TweenSystem::Get().Finish(*node, true);
}

void Tween::Pause() {
    // Only the flag changes; the position is kept, so Play carries on from the same point.
    if (TweenCore* node = RootOf(core(), "Pause")) node->paused = true;
}

void Tween::Play() {
    if (TweenCore* node = RootOf(core(), "Play")) node->paused = false;
}

bool Tween::IsActive() const {
    return core() != nullptr;
}

bool Tween::IsPlaying() const {
    const TweenCore* node = core();
    // Pause works only on the outermost node, so an item inside a sequence reports the state of
    // its root.
    return node && !node->Root().paused;
}

float Tween::Elapsed() const {
    const TweenCore* node = core();
    // Earlier loops count too: 0.5 s into the second loop of a 2 s tween with a 1 s delay gives
    // 3.5.
    return node ? static_cast<float>(node->Position()) : 0.0f;
}

float Tween::Duration() const {
    const TweenCore* node = core();
    return node ? static_cast<float>(node->Duration()) : 0.0f;
}

}  // namespace platform
