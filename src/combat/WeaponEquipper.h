#pragma once
// Turns a weapon kind into a weapon on the player's hands.
// Placeholder: remembers the kind; the weapon templates and hand set-up come with weapon equipping.
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace engine {
class Animator;
}

namespace game {

class Player;

class WeaponEquipper : public engine::Behaviour<WeaponEquipper> {
public:
    static constexpr const char* kTypeName = "WeaponEquipper";

    enum class Weapons : int {
        None = 0,
        Saw = 1,
        Shotgun = 2,
        GrenadeLauncher = 3,
        Canister = 4,
        Katana = 5,
        ChainBall = 6,
        Nunchucks = 7,
        EnemyLimb = 8,
    };

    Weapons CurrentWeapon() const { return _currentWeapon; }
    bool HasWeapon() const { return _equipped; }

    // Placeholder: remembers the kind; making the weapon comes with weapon equipping.
    void EquipWeapon(Weapons weaponType) {
        _currentWeapon = weaponType;
        _equipped = true;
    }
    // Placeholder: putting the weapon in the hands comes with weapon equipping.
    void SetupCurrentWeapons(Player* player, engine::Animator* animator, engine::Transform* leftHand,
                             engine::Transform* rightHand) {
        (void)player, (void)animator, (void)leftHand, (void)rightHand;
    }
    // Placeholder: forgets the weapon.
    void DestroyWeapon() { _equipped = false; }

    void Fields(engine::FieldVisitor& f) override { f("_currentWeapon", _currentWeapon); }

private:
    Weapons _currentWeapon = Weapons::Saw;
    bool _equipped = false;
};

}  // namespace game
