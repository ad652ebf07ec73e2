#pragma once
// An enemy ragdoll of the level that the player's weapons cut apart or blow up.
// Placeholder: cutting throws off the armour of the part's chain; drifting, cut-scenes and explosions
// come with the enemies feature.
#include <vector>

#include "characters/Human.h"
#include "platform/engine/GameObject.h"

namespace game {

class PartOfBody;

class Enemy : public engine::Behaviour<Enemy, Human> {
public:
    static constexpr const char* kTypeName = "Enemy";

    // Throws off the armour of `part` and its child chain; returns the pieces.
    std::vector<engine::GameObject*> CutPartsOfBody(PartOfBody& part);
    void PartOnTriggerEnter(engine::Collider&) override {}
};

}  // namespace game
