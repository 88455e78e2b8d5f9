/*
 * Plays a controller's state machine for one object: parameters drive transitions, a playhead
 * moves through the current state, and clip events, scale and alpha follow from it. Step
 * alternates transition checks with AdvanceState until the frame's time is used, then applies the
 * curves. In quiet stretches Lend hands the playhead to an AnimatorSystem slot, so mTime and
 * mSinceTransition are current only after Reclaim; getters read through PlayTime and
 * SinceTransition. mSettled caches that no transition can be taken before mSettledExit, and
 * Unsettle must follow whatever changes a parameter or the state.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimatorControllerLoader.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/kernel/Fadeable.h"
#include "platform/kernel/GameObject.h"
#include "platform/kernel/Log.h"
#include "platform/kernel/TemplateFactory.h"
#include "platform/kernel/Transform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>

namespace platform {
namespace {

// Bounds the work of one step when short states lead into each other in a circle.
constexpr int kMaxTransitionsPerStep = 16;
// A looping state crossed by one huge frame replays at most this many passes of events.
constexpr long kMaxPassesPerStep = 64;

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Trigger:
            return "trigger";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Float:
            return "float";
    }
    return "?";
}

/// True the first time a (controller, name) pair is seen, so that each fault is reported once.
bool FirstReport(const std::string& controller, std::string_view name) {
    // Shared by all animators, so many objects with the same controller report a fault once. The
    // newline keeps the pairs "ab", "c" and "a", "bc" apart.
    static std::set<std::string> seen;
    return seen.insert(controller + "\n" + std::string(name)).second;
}

std::string_view WithoutLayer(std::string_view name) {
    // "Base Layer.Roll" becomes "Roll"; a name without the prefix passes unchanged. The result
    // points into the caller's string.
    constexpr std::string_view kLayer = "Base Layer.";
    return name.substr(0, kLayer.size()) == kLayer ? name.substr(kLayer.size()) : name;
}

// Gives the state-name getters something to return by reference when there is no state.
const std::string kNoName;

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

// Event handlers and current parameter values are not copied; Rebind puts the copy at the
// controller's default state with default values.
Animator::Animator(const Animator& other)
    : ComponentT<Animator>(other),
      mController(other.mController),
      mSpeed(other.mSpeed),
      mUnscaled(other.mUnscaled) {
    Rebind();
}

// A null controller is accepted: it leaves no state, and Step then does nothing.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    mController = std::move(controller);
    Rebind();
}

bool Animator::SetController(const std::string& name) {
    auto controller = AnimatorControllerLoader::Load(name);
    // A failed load keeps the controller that is already playing.
    if (!controller) return false;
    SetController(std::move(controller));
    return true;
}

void Animator::Rebind() {
    // Ends a loan first, so that a later Reclaim cannot bring the old time back over the reset.
    Reclaim();
    // The jump count tells an event handler's caller that the state it was playing has been
    // replaced.
    ++mJumps;
    mPrevState = -1;
    mPrevTime = 0.0;
    mTime = 0.0;
    mSinceTransition = 0.0;
    mBlend = 0.0f;
    mFreshPass = true;
    // Makes the next Step play no time, so the default state's events at time 0 and its first pose
    // come before any movement.
    mFirstStep = true;
    Unsettle();
    mValues.clear();
    if (!mController) {
        mState = -1;
        return;
    }
    // Values are stored in the controller's parameter order, so one index serves both lists.
    for (const AnimatorParameter& p : mController->parameters())
        mValues.push_back(p.defaultValue);
    mState = mController->defaultState();
}

void Animator::Awake() {
    AnimatorSystem::Get().Add(*this);
}

void Animator::OnEnable() {
    // The slot's live flag follows the enabled state; a negative slot means the system holds no
    // playhead for this animator.
    if (mSystemSlot >= 0) AnimatorSystem::Get().PlayheadOf(mSystemSlot).live = true;
    // The rebind waits until now, so parameters set while the object was inactive are reset to
    // their defaults.
    if (!mRebindOnEnable) return;
    mRebindOnEnable = false;
    Rebind();
}

void Animator::OnDestroy() {
    AnimatorSystem::Get().Remove(*this);
}

void Animator::OnDisable() {
    if (mSystemSlot >= 0) AnimatorSystem::Get().PlayheadOf(mSystemSlot).live = false;
    // Only a deactivated object starts afresh; a disabled animator merely freezes.
    if (!gameObject().activeInHierarchy()) mRebindOnEnable = true;
}

// Finds a parameter for writing. A missing name or a different type gives null and a warning,
// reported once for each controller, calling method and name.
AnimatorValue* Animator::Slot(std::string_view name, AnimatorParameterType type, const char* what) {
    if (!mController) return nullptr;
    const int index = mController->FindParameter(name);
    const char* problem = nullptr;
    // For a type mismatch, `problem` holds the actual type's name, which the log turns into, say,
    // "the parameter is a bool".
    if (index < 0)
        problem = "no such parameter";
    else if (mController->parameters()[static_cast<size_t>(index)].type != type)
        problem = TypeName(mController->parameters()[static_cast<size_t>(index)].type);
    if (problem) {
        if (FirstReport(mController->name(), std::string(what) + ":" + std::string(name)))
            Log::Warning("Animator.{}(\"{}\") on '{}' (controller \"{}\"): {}", what, name,
                         gameObject().name(), mController->name(),
                         index < 0 ? std::string(problem) : std::string("the parameter is a ") + problem);
        return nullptr;
    }
    return &mValues[static_cast<size_t>(index)];
}

// Reading is silent on a missing name or wrong type: the getters then return false or 0.
const AnimatorValue* Animator::Slot(std::string_view name, AnimatorParameterType type) const {
    if (!mController) return nullptr;
    const int index = mController->FindParameter(name);
    if (index < 0 || mController->parameters()[static_cast<size_t>(index)].type != type) return nullptr;
    return &mValues[static_cast<size_t>(index)];
}

namespace {
/// Writes `value` into `slot`; true when that changed it.
template <class T>
bool Write(T& slot, T value) {
    // Writing the same value again leaves the animator settled, so a caller may set a parameter
    // each frame without ending a loan or forcing new transition checks.
    if (slot == value) return false;
    slot = value;
    return true;
}
}  // namespace

void Animator::SetTrigger(std::string_view name) {
    if (AnimatorValue* v = Slot(name, AnimatorParameterType::Trigger, "SetTrigger"); v && Write(v->i, 1))
        Unsettle();
}
void Animator::ResetTrigger(std::string_view name) {
    if (AnimatorValue* v = Slot(name, AnimatorParameterType::Trigger, "ResetTrigger"); v && Write(v->i, 0))
        Unsettle();
}
bool Animator::IsTriggerSet(std::string_view name) const {
    const AnimatorValue* v = Slot(name, AnimatorParameterType::Trigger);
    return v && v->i != 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (AnimatorValue* v = Slot(name, AnimatorParameterType::Bool, "SetBool");
        v && Write(v->i, value ? 1 : 0))
        Unsettle();
}
bool Animator::GetBool(std::string_view name) const {
    const AnimatorValue* v = Slot(name, AnimatorParameterType::Bool);
    return v && v->i != 0;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (AnimatorValue* v = Slot(name, AnimatorParameterType::Int, "SetInteger"); v && Write(v->i, value))
        Unsettle();
}
int Animator::GetInteger(std::string_view name) const {
    const AnimatorValue* v = Slot(name, AnimatorParameterType::Int);
    return v ? v->i : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    // Compared bit for bit, so that a NaN written twice still counts as a change.
    AnimatorValue* v = Slot(name, AnimatorParameterType::Float, "SetFloat");
    if (!v) return;
    const bool same = std::memcmp(&v->f, &value, sizeof value) == 0;
    v->f = value;
    if (!same) Unsettle();
}
float Animator::GetFloat(std::string_view name) const {
    const AnimatorValue* v = Slot(name, AnimatorParameterType::Float);
    return v ? v->f : 0.0f;
}

void Animator::SetSpeed(float speed) {
    // Written as a negated comparison so that NaN is caught too and becomes 0.
    if (!(speed >= 0.0f)) {
        Log::Warning("Animator.SetSpeed({}) on '{}': speeds below 0 are not played; using 0", speed,
                     gameObject().name());
        speed = 0.0f;
    }
    // A lent playhead carries its own copy of the speed, so it must come back before the speed
    // changes.
    Reclaim();
    mSpeed = speed;
}

void Animator::SetUnscaledTime(bool unscaled) {
    Reclaim();
    mUnscaled = unscaled;
}

const AnimatorState* Animator::currentState() const {
    // During a blend this is already the state being entered, because Enter switches at once.
    return mController && mState >= 0 ? &mController->states()[static_cast<size_t>(mState)] : nullptr;
}

const std::string& Animator::currentStateName() const {
    const AnimatorState* s = currentState();
    return s ? s->name : kNoName;
}

bool Animator::IsInState(std::string_view name) const {
    const AnimatorState* s = currentState();
    return s && s->name == WithoutLayer(name);
}

const std::string& Animator::previousStateName() const {
    if (!mController || mPrevState < 0) return kNoName;
    return mController->states()[static_cast<size_t>(mPrevState)].name;
}

float Animator::blendProgress() const {
    // No blend counts as finished. With a blend of 0.4 seconds, 0.1 seconds after the transition
    // gives 0.25.
    if (mBlend <= 0.0f) return 1.0f;
    return static_cast<float>(std::min(1.0, SinceTransition() / mBlend));
}

void Animator::Play(std::string_view state, float normalized_time) {
    if (!mController) return;
    const int index = mController->FindState(WithoutLayer(state));
    if (index < 0) {
        Log::Warning("Animator.Play(\"{}\") on '{}': controller \"{}\" has no such state", state,
                     gameObject().name(), mController->name());
        return;
    }
    // The true time must be back before Enter saves it as the previous state's time.
    Reclaim();
    // Marks a jump, so a Step whose handler called Play stops instead of going on with the old
    // state. Ordinary transitions do not count as jumps.
    ++mJumps;
    Enter(index, 0.0f);
    // Enter has just set the time to 0, so the requested start is written after it; a negative
    // start becomes 0.
    mTime = std::max(0.0f, normalized_time);
}

void Animator::AddEventHandler(std::string event, const Component& owner, std::function<void()> action) {
    // Entries of destroyed owners are dropped here, so the list does not keep growing as
    // components come and go. One event may have several handlers, called in the order they were
    // added.
    std::erase_if(mHandlers, [](const Handler& h) { return !h.owner; });
    mHandlers.push_back(
        {std::move(event), Ref<Component>(const_cast<Component*>(&owner)), std::move(action)});
}

void Animator::RemoveEventHandlers(const Component& owner) {
    std::erase_if(mHandlers, [&owner](const Handler& h) { return !h.owner || h.owner.get() == &owner; });
}

// Passes of the state per second: length 2 at speed 1 gives 0.5. A negative product counts as
// stopped. The animator's own speed is not included; Step applies it to the seconds.
double Animator::StateRate(const AnimatorState& state) const {
    double speed = state.speed;
    if (state.speedParameter >= 0) speed *= mValues[static_cast<size_t>(state.speedParameter)].f;
    return std::max(0.0, speed) / state.length;
}

// All conditions must hold; a transition without conditions passes, which leaves its exit time to
// decide.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& c : transition.conditions) {
        const AnimatorValue& v = mValues[static_cast<size_t>(c.parameter)];
        const bool isFloat = c.onFloat;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::Set:
                ok = v.i != 0;
                break;
            case AnimatorConditionMode::Equals:
                ok = v.i == c.value.i;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v.i != c.value.i;
                break;
            case AnimatorConditionMode::Greater:
                // The int and float members are separate readings of a value, so the comparison
                // must use the one the parameter was written with.
                ok = isFloat ? v.f > c.value.f : v.i > c.value.i;
                break;
            case AnimatorConditionMode::Less:
                ok = isFloat ? v.f < c.value.f : v.i < c.value.i;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Resets only the triggers this transition asked for; others stay set until a transition uses
// them.
void Animator::ConsumeTriggers(const AnimatorTransition& transition) {
    for (const AnimatorCondition& c : transition.conditions)
        if (c.mode == AnimatorConditionMode::Set && Write(mValues[static_cast<size_t>(c.parameter)].i, 0))
            Unsettle();
}

void Animator::Enter(int state, float blend) {
    // The old state and time must be saved before the lines below overwrite them.
    mPrevState = mState;
    mPrevTime = mTime;
    mState = state;
    mTime = 0.0;
    // Makes events at the very start of the new state due, which the half-open range in FireEvents
    // would otherwise leave out.
    mFreshPass = true;
    mBlend = blend;
    mSinceTransition = 0.0;
    Unsettle();
}

bool Animator::Consider(const AnimatorTransition& t) {
    // Time counts passes and is not wrapped in a loop, so an exit time of 0.75 is met at 0.8 and
    // still at 1.2. The tolerance covers rounding when AdvanceState stops right on the exit.
    if (t.exitTime && mTime + kEps < *t.exitTime) return false;
    if (!ConditionsHold(t)) return false;
    const int target = t.to == AnimatorTransition::kExit ? mController->defaultState() : t.to;
    // Triggers are used up even if the check below refuses the transition; otherwise the request
    // would stay pending and act later from another state.
    ConsumeTriggers(t);
    // Asking for the state already playing is satisfied as it is, unless the data wants a restart.
    if (target == mState && !t.toSelf) return false;
    // The state being left shows its final pose of this step before the next one takes over.
    ApplyCurves();
    Enter(target, t.blend);
    return true;
}

void Animator::Unsettle() {
    // The cached transition result and the loan rest on the same facts, so both end together.
    mSettled = false;
    Reclaim();
}

// Reads the slot's time while the playhead is lent, without ending the loan.
double Animator::PlayTime() const {
    if (mSystemSlot >= 0)
        if (const AnimatorSystem::Playhead& p = AnimatorSystem::Get().PlayheadOf(mSystemSlot); p.lent)
            return p.time;
    return mTime;
}

double Animator::SinceTransition() const {
    if (mSystemSlot >= 0)
        if (const AnimatorSystem::Playhead& p = AnimatorSystem::Get().PlayheadOf(mSystemSlot); p.lent)
            return p.sinceTransition;
    return mSinceTransition;
}

void Animator::Reclaim() {
    if (mSystemSlot < 0) return;
    AnimatorSystem::Playhead& p = AnimatorSystem::Get().PlayheadOf(mSystemSlot);
    // Without a loan the slot's figures are out of date and must not replace the members.
    if (!p.lent) return;
    p.lent = false;
    mTime = p.time;
    mSinceTransition = p.sinceTransition;
}

void Animator::Lend() {
    // A state just entered, or an animator not yet stepped, still has start events to fire, so it
    // stays with Step.
    if (mSystemSlot < 0 || !mController || mState < 0 || mFirstStep || mFreshPass || !Settled()) return;
    const AnimatorState& state = mController->states()[static_cast<size_t>(mState)];
    // Curves are written by Step, so a state that has them is not lent.
    if (!state.scale.empty() || !state.alpha.empty()) return;
    const double rate = StateRate(state);
    // The loan lasts until the next thing that needs Step: at time 0.2, with an event at 0.6 and
    // an exit at 1.0, the horizon is 0.6.
    const double horizon = std::min(mSettledExit, NextEventAfter(state, mTime));
    if (!std::isfinite(rate) || !std::isfinite(mTime) || !(mTime + kEps < horizon)) return;
    AnimatorSystem::Playhead& p = AnimatorSystem::Get().PlayheadOf(mSystemSlot);
    p.time = mTime;
    p.sinceTransition = mSinceTransition;
    p.horizon = horizon;
    p.rate = rate;
    p.speed = mSpeed;
    p.unscaled = mUnscaled;
    p.lent = true;
}

// Returns the time of the first event after `time`, or infinity if none is left.
double Animator::NextEventAfter(const AnimatorState& state, double time) {
    double best = std::numeric_limits<double>::infinity();
    if (!state.loop) {
        for (const AnimatorEvent& e : state.events)
            if (e.time > time + kEps) best = std::min(best, static_cast<double>(e.time));
        return best;
    }
    // Event times rise with the pass, and every one two passes on lies beyond `time`.
    const long first = static_cast<long>(std::floor(time));
    // At time 1.7 an event at 0.5 is tried at 1.5, 2.5 and 3.5; the first has passed, so the
    // answer is 2.5.
    for (long pass = first; pass <= first + 2; ++pass) {
        for (const AnimatorEvent& e : state.events) {
            const double at = static_cast<double>(pass) + e.time;
            if (at > time + kEps) best = std::min(best, at);
        }
    }
    return best;
}

bool Animator::Settled() const {
    // Holds only until the cached exit is reached; from there the transitions must be tried again.
    return mSettled && mTime + kEps < mSettledExit;
}

bool Animator::TryTransition() {
    if (Settled()) return false;
    // Stays set only if nothing below changes a parameter (a consumed trigger) or the state.
    mSettled = true;
    const auto& all = mController->transitions();
    // Any-state transitions go before the state's own, each group in the controller's order, and
    // the first one taken wins.
    for (int i : mController->AnyStateTransitions())
        if (Consider(all[static_cast<size_t>(i)])) return true;
    for (int i : mController->TransitionsFrom(mState))
        if (Consider(all[static_cast<size_t>(i)])) return true;
    // No lower bound is needed: an exit already reached with its conditions met would have been
    // taken above.
    if (mSettled) mSettledExit = EarliestExit(-std::numeric_limits<double>::infinity());
    return false;
}

// Finds the nearest exit time after `after` whose transition could be taken with the current
// parameters, or infinity. Transitions without an exit time do not count, as they wait on
// parameters and not on time.
double Animator::EarliestExit(double after) const {
    double best = std::numeric_limits<double>::infinity();
    const auto& all = mController->transitions();
    auto consider = [&](int i) {
        const AnimatorTransition& t = all[static_cast<size_t>(i)];
        if (!t.exitTime || *t.exitTime <= after || !ConditionsHold(t)) return;
        const int target = t.to == AnimatorTransition::kExit ? mController->defaultState() : t.to;
        // The same refusal as in Consider; if the two differed, the playhead would stop at exits
        // that are not taken.
        if (target == mState && !t.toSelf) return;
        best = std::min(best, static_cast<double>(*t.exitTime));
    };
    for (int i : mController->AnyStateTransitions())
        consider(i);
    for (int i : mController->TransitionsFrom(mState))
        consider(i);
    return best;
}

double Animator::NextExitPoint() const {
    // Settled, every exit whose conditions hold lies ahead, and the horizon is the nearest.
    if (Settled()) return mSettledExit;
    return EarliestExit(mTime + kEps);
}

void Animator::Step(float seconds) {
    Reclaim();
    if (!mController || mState < 0) return;
    // Handlers may replace the controller: Fire keeps the one being played alive, and a replacement ends
    // the step (the jump count changes), so this reference is never used after one.
    const AnimatorController& controller = *mController;
    // The first step after a rebind plays no time, however long the frame was.
    double remaining = mFirstStep ? 0.0 : PlayedSeconds(seconds, mSpeed);
    mFirstStep = false;
    // One transition per moment: after one is taken, time must move before the next.
    double played = 0.0;
    double lastTaken = -1.0;
    int taken = 0;
    auto tryTransition = [&] {
        if (played <= lastTaken || taken >= kMaxTransitionsPerStep || !TryTransition()) return;
        lastTaken = played;
        ++taken;
    };
    // A handler may destroy this animator, so members may be touched after AdvanceState fails only
    // if this still holds.
    const Ref<Animator> self(this);
    for (;;) {
        tryTransition();
        // A state entered at the start of a step is advanced even with no time left, so that its
        // events at time 0 fire in this step.
        if (remaining <= 0.0 && !mFreshPass) break;
        const double before = remaining;
        if (!AdvanceState(controller, remaining)) {
            // A handler ended the step; the pose reached so far still shows, unless the animator is gone.
            if (self) ApplyCurves();
            return;
        }
        played += before - remaining;
        mSinceTransition += before - remaining;
        if (remaining <= 0.0) {
            // An exit reached exactly at the end of the frame is taken now; the new state's start
            // events then wait for the next step.
            tryTransition();
            break;
        }
    }
    ApplyCurves();
}

bool Animator::AdvanceState(const AnimatorController& controller, double& remaining) {
    const AnimatorState& state = controller.states()[static_cast<size_t>(mState)];
    const double rate = StateRate(state);
    const double from = mTime;
    double to = from;
    if (rate > 0.0 && remaining > 0.0) {
        to = from + remaining * rate;
        // Stops at the nearest exit so that the rest of the frame goes to the next state. From 0.8
        // at rate 1 with 0.5 seconds left and an exit at 1.0, the state stops at 1.0 and 0.3
        // seconds remain.
        const double exitAt = NextExitPoint();
        if (exitAt < to) {
            remaining = std::max(0.0, remaining - (exitAt - from) / rate);
            to = exitAt;
        } else {
            remaining = 0.0;
        }
    } else {
        // A stopped state discards the time; keeping it would leave the loop in Step without an
        // end.
        remaining = 0.0;
    }
    // Time and the fresh flag are updated before events fire, so what a handler sets through Play
    // is not overwritten afterwards.
    mTime = to;
    const bool fresh = mFreshPass;
    mFreshPass = false;
    return FireEvents(state, from, to, fresh);
}

bool Animator::FireEvents(const AnimatorState& state, double from, double to, bool fresh) {
    if (state.events.empty()) return true;
    // The range leaves out `from` and includes `to`, so an event on the border of two steps fires
    // once. A step from 0.4 to 0.6 fires an event at 0.6, while one at 0.4 belonged to the step
    // before.
    auto due = [&](double t) {
        return (t > from + kEps && t <= to + kEps) || (fresh && std::fabs(t - from) <= kEps);
    };
    const Ref<Animator> self(this);
    const uint64_t jumps = mJumps;
    // False when a handler ended the step. A handler that only disabled the animator leaves it at this
    // event, so the events after it still fire once it runs again.
    auto fire = [&](double time, const std::string& handler) {
        if (Fire(handler)) return true;
        if (self && mJumps == jumps) mTime = time;
        return false;
    };
    if (!state.loop) {
        for (const AnimatorEvent& e : state.events)
            if (due(e.time) && !fire(e.time, e.handler)) return false;
        return true;
    }
    const long last = static_cast<long>(std::floor(to));
    // After a huge step the oldest passes are left out: from 0 to 100.5 the replay begins at pass
    // 36.
    const long first = std::max(static_cast<long>(std::floor(from)), last - kMaxPassesPerStep);
    // From 0.8 to 2.1, an event at 0.5 is tried at 0.5, 1.5 and 2.5, and only 1.5 is due.
    for (long pass = first; pass <= last; ++pass) {
        for (const AnimatorEvent& e : state.events) {
            const double time = static_cast<double>(pass) + e.time;
            if (due(time) && !fire(time, e.handler)) return false;
        }
    }
    return true;
}

bool Animator::Fire(const std::string& event) {
    // The state whose event this is (and `event` itself) belong to this controller.
    const std::shared_ptr<const AnimatorController> playing = mController;
    // Calls go through a copy, because a handler may add or remove handlers and so change
    // mHandlers during the loop.
    std::vector<Handler> calls;
    for (const Handler& h : mHandlers)
        if (h.event == event && h.owner) calls.push_back(h);
    // An event nobody listens to is no failure; the step goes on.
    if (calls.empty()) {
        if (FirstReport(mController->name(), "event:" + event))
            Log::Debug("animator event \"{}\" of controller \"{}\" on '{}' has no handler", event,
                       mController->name(), gameObject().name());
        return true;
    }
    const Ref<Animator> self(this);
    const uint64_t jumps = mJumps;
    for (const Handler& h : calls) {
        if (!h.owner) continue;  // destroyed by an earlier handler
        if (h.action) h.action();
        // A handler may destroy, disable or redirect this animator: then the step ends here.
        if (!self || !isActiveAndEnabled() || mJumps != jumps) return false;
    }
    return true;
}

void Animator::ApplyCurves() {
    const AnimatorState* state = currentState();
    if (!state || (state->scale.empty() && state->alpha.empty())) return;
    // A loop shows the fraction of its pass, so 2.25 is drawn at 0.25; a state that does not loop
    // holds its last pose from 1 on.
    const double t = state->loop ? mTime - std::floor(mTime) : std::min(1.0, mTime);
    if (!state->scale.empty()) {
        const float s = state->scale.Evaluate(static_cast<float>(t));
        transform().SetLocalScale({s, s, s});
    }
    if (!state->alpha.empty()) {
        const float a = state->alpha.Evaluate(static_cast<float>(t));
        // The alpha goes to each living component of this object that can fade; child objects are
        // not visited here.
        for (const auto& c : gameObject().components())
            if (auto* f = dynamic_cast<Fadeable*>(c.get()); f && c->IsAlive()) f->SetAlpha(a);
    }
}

void RegisterAnimatorTemplates() {
    // All fields are checked before the component is added, so a rejected template leaves the
    // target without a half-configured animator.
    TemplateFactory::RegisterComponent(
        "Animator", [](const nlohmann::json& fields, GameObject& target, std::string& error) {
            for (auto it = fields.begin(); it != fields.end(); ++it) {
                const std::string& k = it.key();
                // Unknown members are refused, so a misspelt field is reported instead of being
                // silently ignored.
                if (k != "type" && k != "controller" && k != "speed" && k != "unscaled" && k != "enabled") {
                    error = "unknown member \"" + k + "\"";
                    return false;
                }
            }
            if (!fields.contains("controller") || !fields["controller"].is_string()) {
                error = "\"controller\" must name a controller";
                return false;
            }
            const std::string name = fields["controller"].get<std::string>();
            std::string why;
            auto controller = AnimatorControllerLoader::Load(name, why);
            if (!controller) {
                error = "animator controller \"" + name + "\": " + why;
                return false;
            }
            float speed = 1.0f;
            if (fields.contains("speed")) {
                // The type is tested first because get would throw on a value that is not a
                // number.
                if (!fields["speed"].is_number() || fields["speed"].get<float>() < 0.0f) {
                    error = "\"speed\" must be a number of at least 0";
                    return false;
                }
                speed = fields["speed"].get<float>();
            }
            for (const char* flag : {"unscaled", "enabled"}) {
                if (fields.contains(flag) && !fields[flag].is_boolean()) {
                    error = std::string("\"") + flag + "\" must be true or false";
                    return false;
                }
            }
            Animator& animator = target.AddComponent<Animator>(std::move(controller));
            animator.SetSpeed(speed);
            animator.SetUnscaledTime(fields.value("unscaled", false));
            // Enabling comes last, after speed and time mode are in place; an absent flag means
            // enabled.
            animator.SetEnabled(fields.value("enabled", true));
            return true;
        });
}

}  // namespace platform
