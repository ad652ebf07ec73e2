/*
 * Turns a trigger contact into a single hit, with Initialise giving beforehand the action to run
 * and the parent under which the effect outlives the bullet.
 */
#include "combat/Bullet.h"

#include "characters/CuttablePart.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"

namespace game {

void Bullet::Initialise(std::function<void()> triggerAction, engine::Transform* parent) {
    _triggerAction = std::move(triggerAction);
    _parent = parent;
}

void Bullet::OnTriggerEnter(engine::Collider& other) {
    if (_isActivated || !CuttablePart::On(other.gameObject())) return;
    // Set before the action runs, so a trigger arriving during it, or before the bullet is gone,
    // does nothing more.
    _isActivated = true;
    if (_triggerAction) _triggerAction();
    if (engine::ParticleSystem* effect = _hitVFX.get()) {
        engine::GameObject& o = effect->gameObject();
        o.transform().SetParent(_parent.get(), true);
        o.SetActive(true);
        effect->Play();
        // Freed from the bullet, the effect goes once it has played.
        engine::Destroy(o, effect->duration + effect->startLifetimeMax);
    }
    engine::Destroy(gameObject());
}

}  // namespace game
