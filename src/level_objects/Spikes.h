#pragma once
// A spike block that pops out when anything hits its collider.
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace game {

class Spikes : public engine::Behaviour<Spikes> {
public:
    static constexpr const char* kTypeName = "Spikes";

    engine::Ref<engine::Transform> _spikes;         // the spike block
    engine::Vector3 _activateLocalPosition{0};      // its local position once triggered

    void OnCollisionEnter(const engine::Collision& collision) override;
    void Fields(engine::FieldVisitor& f) override {
        f("_spikes", _spikes);
        f("_activateLocalPosition", _activateLocalPosition);
    }
};

}  // namespace game
