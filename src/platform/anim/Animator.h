#pragma once

#include "platform/anim/AnimatorController.h"
#include "platform/kernel/Component.h"
#include "platform/kernel/Ref.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Plays an AnimatorController on its object: parameters, the current state and its normalized time,
/// transitions and named events. Advanced once per frame after the tweens by the animator system, on the
/// game clock (or the unscaled one) times `speed`. A disabled animator is frozen: its time stands still
/// and no transition or event happens, though parameters can still be set. Deactivating the object
/// resets the animator to its default state and parameter defaults when the object comes back, as
/// the phone engine does. Curves of the current state (scale, alpha) are applied after each step.
///
/// Events call the handlers components registered by name; handlers of destroyed components are
/// skipped, an event nobody handles is ignored (noted once at debug level). A copy made by
/// Instantiate plays the same controller from its default state and has no handlers.
class Animator : public ComponentT<Animator> {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    Animator(const Animator& other);

    /// Switches to `controller` (may be null) and starts it from its default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    /// Loads the library controller `name`; false (and nothing changed) when it cannot be loaded.
    bool SetController(const std::string& name);
    const AnimatorController* controller() const { return mController.get(); }

    /// Sets a trigger; it stays set until a transition consumes it or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    /// Playback speed multiplier (>= 0).
    float speed() const { return mSpeed; }
    void SetSpeed(float speed);
    bool unscaledTime() const { return mUnscaled; }
    /// Runs on the unscaled clock, ignoring Time::timeScale.
    void SetUnscaledTime(bool unscaled);

    /// Name of the current state; empty without a controller.
    const std::string& currentStateName() const;
    /// The current state, nullptr without a controller.
    const AnimatorState* currentState() const;
    /// Whether the current state has this name; a leading "Base Layer." is accepted.
    bool IsInState(std::string_view name) const;
    /// Passes of the current state so far: 0.5 is halfway through the first, 1.25 a quarter into the
    /// second pass of a looping state; a non-looping state goes past 1 and holds its last pose.
    float normalizedTime() const { return static_cast<float>(PlayTime()); }
    /// The state left by the last transition or Play (for blending renderers); empty when none.
    const std::string& previousStateName() const;
    /// Its normalized time when it was left.
    float previousNormalizedTime() const { return static_cast<float>(mPrevTime); }
    /// 0..1 through the blend of the last transition; 1 when done or when it had no blend.
    float blendProgress() const;

    /// Jumps to `state` at `normalized_time` without a transition; unknown names are logged and ignored.
    void Play(std::string_view state, float normalized_time = 0.0f);
    /// Back to the default state with every parameter at its default.
    void Rebind();

    /// Calls `action` whenever the event `event` fires, while `owner` lives.
    void AddEventHandler(std::string event, const Component& owner, std::function<void()> action);
    /// Drops every handler registered by `owner`.
    void RemoveEventHandlers(const Component& owner);

    /// Advances by `seconds` of its clock (before `speed`); the animator system calls it every frame.
    void Step(float seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AnimatorSystem;
    struct Handler {
        std::string event;
        Ref<Component> owner;
        std::function<void()> action;
    };

    /// Within this of a point in normalized time counts as at it, for exit times and events alike: an exit
    /// taken within it must not leave an event at the same point unfired.
    static constexpr double kEps = 1e-6;
    /// The animator seconds a frame of `seconds` plays at `speed` (a negative frame plays none).
    static double PlayedSeconds(float seconds, float speed) {
        return static_cast<double>(std::max(0.0f, seconds)) * speed;
    }

    /// The parameter's slot if it exists and has `type`; nullptr (logged once) otherwise.
    AnimatorValue* Slot(std::string_view name, AnimatorParameterType type, const char* what);
    const AnimatorValue* Slot(std::string_view name, AnimatorParameterType type) const;
    double StateRate(const AnimatorState& state) const;
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void ConsumeTriggers(const AnimatorTransition& transition);
    bool TryTransition();
    bool Consider(const AnimatorTransition& transition);
    double NextExitPoint() const;
    /// The earliest exit time later than `after` of a transition out of the current state whose conditions
    /// hold; infinity when none.
    double EarliestExit(double after) const;
    /// No transition can be taken before the time reaches the exit horizon (see mSettled).
    bool Settled() const;
    /// A parameter, the state or the controller changed: transitions must be looked at again.
    void Unsettle();
    /// The state's normalized time and the seconds since the last transition, wherever they are kept now.
    double PlayTime() const;
    double SinceTransition() const;
    /// After a step: when the coming stretch of the state can take no transition, fire no event and drive
    /// no curve, the system's pass plays it on its own (see AnimatorSystem::Playhead).
    void Lend();
    /// Takes the play head back from the system; anything that reads or changes it beyond the time
    /// itself calls this first.
    void Reclaim();
    /// The earliest time of an event of `state` later than `time` (beyond kEps); infinity when none.
    static double NextEventAfter(const AnimatorState& state, double time);
    void Enter(int state, float blend);
    /// Plays the current state up to the next exit point or the end of `remaining` (animator seconds,
    /// reduced by what was used); false when a handler interrupted the step.
    bool AdvanceState(const AnimatorController& controller, double& remaining);
    bool FireEvents(const AnimatorState& state, double from, double to, bool fresh);
    bool Fire(const std::string& event);
    void ApplyCurves();

    // What a frame's step reads comes first, side by side.
    std::shared_ptr<const AnimatorController> mController;
    double mTime = 0.0;
    double mSinceTransition = 0.0;
    double mSettledExit = 0.0;
    int mState = -1;
    float mSpeed = 1.0f;
    bool mUnscaled = false;
    /// A pass has just begun: events at its very start are still due.
    bool mFreshPass = false;
    /// The first step after (re)starting plays no time, so a new animator settles before it moves.
    bool mFirstStep = false;
    /// The last look at the transitions found none to take, and neither the parameters nor the state
    /// changed since: until the state's time reaches mSettledExit none can be, so the frame's looks are
    /// skipped. Most animators play one state for many frames between parameter changes.
    bool mSettled = false;
    /// Bumped by Play, Rebind and SetController: a handler that jumps ends the step that called it.
    uint64_t mJumps = 0;

    std::vector<AnimatorValue> mValues;
    int mPrevState = -1;
    double mPrevTime = 0.0;
    float mBlend = 0.0f;
    bool mRebindOnEnable = false;
    /// Index in the animator system's list, -1 when not in it. While the play head is lent, the system's
    /// copy of mTime and mSinceTransition is the true one.
    long mSystemSlot = -1;
    std::vector<Handler> mHandlers;
};

/// Registers the template component "Animator": { "controller": "Panel", "speed": 1, "unscaled": false,
/// "enabled": true }. The app calls it once.
void RegisterAnimatorTemplates();

}  // namespace platform
