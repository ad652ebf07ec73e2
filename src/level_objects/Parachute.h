#pragma once
// A parachute of the level: blows the player's whole ragdoll up and away from its centre, a bounce
// that slows the fall. It reacts through its own trigger volume (with its sound) and through the
// player's trigger reaction; a character is thrown once per physics step however many of its parts
// enter together, and the parachute works again on every later entry.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace engine {
class Collider;
}

namespace game {

class PartsManager;

class Parachute : public engine::Behaviour<Parachute> {
public:
    static constexpr const char* kTypeName = "Parachute";

    float _force = 10;                       // explosion strength
    engine::Ref<engine::Transform> _centre;  // the point the ragdoll is blown away from

    // Blows `allParts` away from the centre; false when that character was already thrown this step.
    bool Throw(PartsManager& allParts);
    // Throws so far (at most one per character and physics step).
    int ThrowCount() const { return _throwCount; }

    void OnTriggerEnter(engine::Collider& other) override;
    void Fields(engine::FieldVisitor& f) override {
        f("_force", _force);
        f("_centre", _centre);
    }

private:
    engine::Ref<PartsManager> _lastThrown;
    std::int64_t _lastThrowStep = -1, _lastSoundStep = -1;
    int _throwCount = 0;
};

}  // namespace game
