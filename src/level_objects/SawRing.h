#pragma once
// Spins the blades of a saw ring about the vertical axis; any tilt of a blade is levelled.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace game {

class SawRing : public engine::Behaviour<SawRing> {
public:
    static constexpr const char* kTypeName = "SawRing";

    std::vector<engine::Ref<engine::Transform>> _saws;  // the spinning blades
    float _rotationSpeed = 720;                         // degrees per second

    void Update() override;
    void Fields(engine::FieldVisitor& f) override {
        f("_saws", _saws);
        f("_rotationSpeed", _rotationSpeed);
    }
};

}  // namespace game
