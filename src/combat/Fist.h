#pragma once
// A punching fist of the level: a part that hits its surface breaks and is thrown up at Force.
// Placeholder: the force only; starting the fist's animation on a hit comes with the combat hazards.
#include "platform/engine/Component.h"

namespace game {

class Fist : public engine::Behaviour<Fist> {
public:
    static constexpr const char* kTypeName = "Fist";

    float Force() const { return _force; }
    void SetForce(float force) { _force = force; }

    void Fields(engine::FieldVisitor& f) override { f("_force", _force); }

private:
    float _force = 10;
};

}  // namespace game
