/*
 * Hands its weapon kind to the first player found above an entering collider, then removes itself.
 */
#include "combat/WeaponBonusPickUp.h"

#include "characters/Player.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"

namespace game {

void WeaponBonusPickUp::OnTriggerEnter(engine::Collider& other) {
    if (!_isActive) return;
    Player* player = other.GetComponentInParent<Player>();
    if (!player) return;
    _isActive = false;
    player->EquipWeapon(_weaponType);
    if (engine::ParticleSystem* effect = _pickUpEffect.get()) {
        // Detached first, since destroying the pickup would take a child along; the effect gets
        // its own delayed removal.
        effect->transform().SetParent(nullptr, true);
        effect->Play();
        engine::Destroy(effect->gameObject(), 3);
    }
    engine::Destroy(gameObject());
}

}  // namespace game
