#pragma once
// The weapon templates, one per kind, shared by the scenes' equippers. Content fills it; a kind
// left empty has no weapon yet and is refused at equip time.
#include "combat/Weapon.h"
#include "combat/WeaponEquipper.h"

namespace game {

class WeaponPrefabsData {
public:
    engine::Ref<Weapon> ChainSaw, Shotgun, GrenadeLauncher, Canister, ChainBall, Katana, Nunchucks, EnemyLimb;

    // The template field of a kind, or null for None and values outside the kinds.
    engine::Ref<Weapon>* Slot(WeaponEquipper::Weapons kind) {
        using W = WeaponEquipper::Weapons;
        switch (kind) {
            case W::Saw: return &ChainSaw;
            case W::Shotgun: return &Shotgun;
            case W::GrenadeLauncher: return &GrenadeLauncher;
            case W::Canister: return &Canister;
            case W::Katana: return &Katana;
            case W::ChainBall: return &ChainBall;
            case W::Nunchucks: return &Nunchucks;
            case W::EnemyLimb: return &EnemyLimb;
            case W::None: break;
        }
        return nullptr;
    }
    Weapon* Template(WeaponEquipper::Weapons kind) {
        engine::Ref<Weapon>* slot = Slot(kind);
        return slot ? slot->get() : nullptr;
    }
    void Set(WeaponEquipper::Weapons kind, Weapon* weapon) {
        if (engine::Ref<Weapon>* slot = Slot(kind)) *slot = weapon;
    }
};

}  // namespace game
