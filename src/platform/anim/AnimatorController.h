#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class AnimatorParameterType { Trigger, Bool, Int, Float };

/// A parameter's value: triggers, bools and ints use `i` (0 / 1 for the first two), floats use `f`.
struct AnimatorValue {
    int i = 0;
    float f = 0.0f;
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    AnimatorValue defaultValue;
};

enum class AnimatorConditionMode { Set, Equals, NotEqual, Greater, Less };

struct AnimatorCondition {
    int parameter = 0;
    AnimatorConditionMode mode = AnimatorConditionMode::Set;
    AnimatorValue value;
    /// The parameter is a float (compare `f`, not `i`); the controller fills it in from its parameters.
    bool onFloat = false;
};

/// A named handler called when a state's normalized time reaches `time` (0..1).
struct AnimatorEvent {
    float time = 0.0f;
    std::string handler;
};

/// A piecewise-linear curve over a pass's normalized time; keys sorted by time.
struct AnimatorCurve {
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
    };
    std::vector<Key> keys;
    bool empty() const { return keys.empty(); }
    /// The value at `t` (0..1); the first and last keys hold outside their range.
    float Evaluate(float t) const;
};

struct AnimatorState {
    std::string name;
    /// Seconds of one pass at speed 1; always positive.
    float length = 1.0f;
    bool loop = false;
    float speed = 1.0f;
    /// A float parameter multiplying the speed, or -1.
    int speedParameter = -1;
    /// Sorted by time.
    std::vector<AnimatorEvent> events;
    /// Uniform local scale and opacity driven by the state, when given.
    AnimatorCurve scale;
    AnimatorCurve alpha;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    static constexpr int kExit = -2;
    int from = kAnyState;
    /// A state index, or kExit for the default state.
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    /// Normalized time of the source state from which the transition may be taken.
    std::optional<float> exitTime;
    /// Seconds a renderer may blend from the previous state.
    float blend = 0.0f;
    /// Whether a transition into the state already playing restarts it (otherwise it only consumes).
    bool toSelf = false;
};

/// An immutable state machine shared by every animator that plays it. Loaded once per name from
/// data/animators/<name>.json (the format is described in AnimatorControllerLoader.h).
class AnimatorController {
public:
    AnimatorController(std::string name, std::vector<AnimatorParameter> parameters,
                       std::vector<AnimatorState> states, int default_state,
                       std::vector<AnimatorTransition> transitions);

    /// The controller data/animators/<name>.json under the data root, loaded on first use and shared
    /// from then on; nullptr (with one logged error naming the file, the entry and the fault) when it is
    /// missing or wrong.
    static std::shared_ptr<const AnimatorController> Load(const std::string& name);

    const std::string& name() const { return mName; }
    const std::vector<AnimatorParameter>& parameters() const { return mParameters; }
    const std::vector<AnimatorState>& states() const { return mStates; }
    const std::vector<AnimatorTransition>& transitions() const { return mTransitions; }
    int defaultState() const { return mDefaultState; }

    /// Index of the parameter or state with this name, -1 when none.
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
    /// Indices into transitions(), in file order: those from any state, and those from `state`.
    const std::vector<int>& AnyStateTransitions() const { return mFromAny; }
    const std::vector<int>& TransitionsFrom(int state) const;

private:
    std::string mName;
    std::vector<AnimatorParameter> mParameters;
    std::vector<AnimatorState> mStates;
    int mDefaultState = 0;
    std::vector<AnimatorTransition> mTransitions;
    std::vector<int> mFromAny;
    std::vector<std::vector<int>> mFromState;
};

}  // namespace platform
