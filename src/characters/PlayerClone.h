#pragma once
// A copy of the player made by a clone portal: falls and steers with the player, breaks only visually.
// Placeholder: a character that reacts to nothing; following the player comes with the clones feature.
#include "characters/Human.h"

namespace game {

class PlayerClone : public engine::Behaviour<PlayerClone, Human> {
public:
    static constexpr const char* kTypeName = "PlayerClone";

    void PartOnTriggerEnter(engine::Collider&) override {}
};

}  // namespace game
