#pragma once
// A punching fist of the level: a part that hits its surface breaks and is thrown up at Force, and
// the first collision enables the fist's animator, which starts its punching animation.
#include "platform/engine/Component.h"
#include "platform/render/Animator.h"

namespace game {

class Fist : public engine::Behaviour<Fist> {
public:
    static constexpr const char* kTypeName = "Fist";

    engine::Ref<engine::Animator> _animator;  // disabled until the first hit

    float Force() const { return _force; }
    void SetForce(float force) { _force = force; }

    void OnCollisionEnter(const engine::Collision&) override {
        if (engine::Animator* a = _animator.get()) a->SetEnabled(true);
    }
    void Fields(engine::FieldVisitor& f) override {
        f("_force", _force);
        f("_animator", _animator);
    }

private:
    float _force = 10;
};

}  // namespace game
