#pragma once
// Marks a trigger volume that kills the player when one of its body parts enters it.
#include "platform/engine/Component.h"

namespace game {

class DeathTrigger : public engine::Behaviour<DeathTrigger> {
public:
    static constexpr const char* kTypeName = "DeathTrigger";
};

}  // namespace game
