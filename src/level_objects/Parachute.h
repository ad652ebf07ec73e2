#pragma once
// A parachute of the level: blows the whole ragdoll up and away from its centre.
// Placeholder: the throw only; its own trigger reaction and sound come with the pickups feature.
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace game {

class PartsManager;

class Parachute : public engine::Behaviour<Parachute> {
public:
    static constexpr const char* kTypeName = "Parachute";

    float _force = 10;                       // explosion strength
    engine::Ref<engine::Transform> _centre;  // the point the ragdoll is blown away from

    void Throw(PartsManager& allParts);

    void Fields(engine::FieldVisitor& f) override {
        f("_force", _force);
        f("_centre", _centre);
    }
};

}  // namespace game
