/*
 * Builds the state and transition lists that an animator reads. States are referred to by their
 * index in the list, so their order must not change once transitions name them.
 */
#include "platform/render/AnimatorController.h"

namespace engine {

int AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
    states.push_back({std::move(name), std::move(clip), speed});
    return static_cast<int>(states.size()) - 1;
}

int AnimatorController::StateIndex(const std::string& name) const {
    // With duplicate names the first state added is found.
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

AnimatorController::Transition& AnimatorController::AddTransition(int from, int to, std::vector<Condition> conditions,
                                                                  float duration) {
    // The last value, -1, switches the exit time off; a caller can set it through the returned
    // reference, before adding another transition.
    transitions.push_back({from, to, std::move(conditions), duration, -1});
    return transitions.back();
}

}  // namespace engine
