#pragma once
// A weapon lying in the level: the first part of the player passing through its trigger equips the
// player with its kind; the pickup bursts and is gone.
#include "combat/WeaponEquipper.h"
#include "platform/engine/Component.h"
#include "platform/render/ParticleSystem.h"

namespace game {

class WeaponBonusPickUp : public engine::Behaviour<WeaponBonusPickUp> {
public:
    static constexpr const char* kTypeName = "WeaponBonusPickUp";

    WeaponEquipper::Weapons _weaponType = WeaponEquipper::Weapons::Katana;
    engine::Ref<engine::ParticleSystem> _pickUpEffect;  // a child, played where the pickup was
    bool _isActive = true;                              // a pickup gives its weapon once

    void OnTriggerEnter(engine::Collider& other) override;
    void Fields(engine::FieldVisitor& f) override {
        f("_weaponType", _weaponType);
        f("_pickUpEffect", _pickUpEffect);
        f("_isActive", _isActive);
    }
};

}  // namespace game
