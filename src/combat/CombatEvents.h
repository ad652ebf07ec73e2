#pragma once
// What a fight shows as it happens (a shot fired, a burst, a part set on fire, an explosion),
// reported by the weapons for whoever listens: the developer fight scene prints them, play has no
// listener and pays nothing for them.
#include <functional>
#include <string>

#include "platform/engine/Math.h"

namespace game {

struct CombatEvent {
    std::string name;  // "shot", "burst", "fire", "explosion"
    std::string weapon;  // the kind's name
    int part = -1;       // a body part index, when the event concerns one
    engine::Vector3 at{0};
};

class CombatEvents {
public:
    static inline std::function<void(const CombatEvent&)> listener;
    static void Report(const CombatEvent& e) {
        if (listener) listener(e);
    }
};

}  // namespace game
