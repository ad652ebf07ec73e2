#pragma once
// States with clips and the transitions between them, chosen by integer parameters and triggers.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/AnimationClip.h"

namespace engine {

struct AnimatorController {
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1;
    };
    enum class Test { Equals, NotEqual, Greater, Less, Trigger };
    struct Condition {
        std::string parameter;
        Test test = Test::Equals;
        int value = 0;
    };
    struct Transition {
        int from = -1;  // -1: from any state
        int to = 0;
        std::vector<Condition> conditions;  // all must hold
        float duration = 0.2f;              // cross-fade, seconds
        float exitTime = -1;                // >= 0: only once the source clip passed this fraction
    };

    std::vector<State> states;
    std::vector<Transition> transitions;
    int defaultState = 0;

    int AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1);
    int StateIndex(const std::string& name) const;  // -1 when absent
    Transition& AddTransition(int from, int to, std::vector<Condition> conditions, float duration = 0.2f);
};

}  // namespace engine
