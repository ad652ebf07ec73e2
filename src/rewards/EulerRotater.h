#pragma once
// Turns its object every frame by a local Euler-angle speed; spins the part models on the reward
// screens, the shop and the bonus level (every part model template carries one).
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace game {

class EulerRotater : public engine::Behaviour<EulerRotater> {
public:
    static constexpr const char* kTypeName = "EulerRotater";

    engine::Vector3 _speed{0};  // degrees per second about each local axis

    void SetSpeed(const engine::Vector3& euler) { _speed = euler; }
    const engine::Vector3& Speed() const { return _speed; }

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override {
        f("_speed", _speed);
        f("_transfrom", _transfrom);
    }

private:
    engine::Ref<engine::Transform> _transfrom;
};

}  // namespace game
