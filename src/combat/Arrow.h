#pragma once
// A crossbow's arrow: flies straight at its set velocity for 1.5 s and turns every body part it passes
// through into skeleton, knocking the part along its flight. It flies on after a hit. One the crossbow
// made for itself goes back to it after its life; any other is destroyed then.
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace game {

class Arrow : public engine::Behaviour<Arrow> {
public:
    static constexpr const char* kTypeName = "Arrow";
    static constexpr float kLifetime = 1.5f;

    // Set on the arrows a crossbow makes for itself: they go back to it after their flight instead
    // of being destroyed.
    bool _returns = false;

    // Velocity in units per second.
    void Init(const engine::Vector3& direction) { _direction = direction; }
    const engine::Vector3& Direction() const { return _direction; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void Fields(engine::FieldVisitor& f) override { f("_direction", _direction); }

private:
    engine::Ref<engine::Transform> _transform;
    engine::Vector3 _direction{0};
};

}  // namespace game
