#pragma once
// A projectile of the firearms: the first cuttable body part it touches sets it off: it calls its
// action (the grenade's blast), shows its own hit effect where it is and disappears.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/render/ParticleSystem.h"

namespace game {

class Bullet : public engine::Behaviour<Bullet> {
public:
    static constexpr const char* kTypeName = "Bullet";

    engine::Ref<engine::ParticleSystem> _hitVFX;  // below the bullet, off until the hit

    void Initialise(std::function<void()> triggerAction, engine::Transform* parent);
    // Drops the action (its owner is going).
    void ForgetAction() { _triggerAction = nullptr; }
    bool IsActivated() const { return _isActivated; }

    void OnTriggerEnter(engine::Collider& other) override;
    void Fields(engine::FieldVisitor& f) override {
        f("_hitVFX", _hitVFX);
        f("_isActivated", _isActivated);
        f("_parent", _parent);
    }

private:
    std::function<void()> _triggerAction;
    bool _isActivated = false;
    engine::Ref<engine::Transform> _parent;  // where the hit effect stays; none: the scene
};

}  // namespace game
