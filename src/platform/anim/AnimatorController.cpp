/*
 * Builds the state machine an animator plays and answers its lookups. The constructor marks
 * conditions that compare floats and sorts transition indices by source, so a player need look
 * only at those that can apply. Nothing changes after construction, which lets animators share one
 * instance.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/anim/AnimatorControllerLoader.h"

#include <cassert>

namespace platform {

// Between keys (0, 1) and (0.5, 3), t = 0.25 gives 1 + 2 * 0.25 / 0.5 = 2.
float AnimatorCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& b = keys[i];
        // Two keys at the same time make a step: exactly there the earlier key's value is
        // returned, just after it the later one's.
        if (t > b.time) continue;
        const Key& a = keys[i - 1];
        const float span = b.time - a.time;
        return span > 0.0f ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
    }
    return keys.back().value;
}

// mFromState takes its size from the member mStates, so mStates must stay declared before it.
AnimatorController::AnimatorController(std::string name, std::vector<AnimatorParameter> parameters,
                                       std::vector<AnimatorState> states, int default_state,
                                       std::vector<AnimatorTransition> transitions)
    : mName(std::move(name)),
      mParameters(std::move(parameters)),
      mStates(std::move(states)),
      mDefaultState(default_state),
      mTransitions(std::move(transitions)),
      mFromState(mStates.size()) {
    assert(!mStates.empty() && mDefaultState >= 0 && mDefaultState < static_cast<int>(mStates.size()));
    for (size_t i = 0; i < mTransitions.size(); ++i) {
        for (AnimatorCondition& c : mTransitions[i].conditions) {
            assert(c.parameter >= 0 && c.parameter < static_cast<int>(mParameters.size()));
            c.onFloat = mParameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Float;
        }
        const int from = mTransitions[i].from;
        if (from == AnimatorTransition::kAnyState)
            mFromAny.push_back(static_cast<int>(i));
        else
            mFromState[static_cast<size_t>(from)].push_back(static_cast<int>(i));
    }
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& name) {
    return AnimatorControllerLoader::Load(name);
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < mParameters.size(); ++i)
        if (mParameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < mStates.size(); ++i)
        if (mStates[i].name == name) return static_cast<int>(i);
    return -1;
}

// An index out of range, such as -1, gets a shared empty list; it is static so the returned
// reference stays valid.
const std::vector<int>& AnimatorController::TransitionsFrom(int state) const {
    static const std::vector<int> kNone;
    if (state < 0 || state >= static_cast<int>(mFromState.size())) return kNone;
    return mFromState[static_cast<size_t>(state)];
}

}  // namespace platform
