#pragma once
// Turns a weapon kind into a weapon on the player's hands: takes a copy of the kind's template from
// the level's weapon pool, or instantiates one (twice for a two-handed kind: the right-hand copy is
// only a visual), attaches and scales it by the skin worn on the hand, and takes it off again. A kind without a template is refused with a log line.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace engine {
class Animator;
}

namespace game {

class Player;
class Weapon;
class WeaponCamera;
class WeaponPrefabsData;

class WeaponEquipper : public engine::Behaviour<WeaponEquipper> {
public:
    static constexpr const char* kTypeName = "WeaponEquipper";

    // The combat weapon kinds (unrelated to the launch tools of the weapons panel).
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
    static constexpr int kWeaponKinds = 9;
    // "Saw", "Shotgun", ...; "None" for None; null for a value outside the kinds.
    static const char* WeaponName(Weapons kind);

    // Settings.
    std::shared_ptr<WeaponPrefabsData> _weaponPrefabs;  // the templates by kind
    engine::Ref<WeaponCamera> _weaponCamera;           // lowered when the weapon is removed
    bool _slowMoDebug = false;                         // every equipping also starts a very long slow motion

    Weapons CurrentWeapon() const { return _currentWeapon; }
    // The working weapon (null when none or destroyed) and the right-hand visual of a two-handed one.
    Weapon* FirstWeapon() const;
    engine::GameObject* SecondWeapon() const { return _secondWeaponInstance.get(); }
    bool HasWeapon() const { return FirstWeapon() != nullptr; }

    // Makes the weapon of `weaponType`; false (and a log line naming the kind) when the kind has no
    // template: nothing is made, the player carries nothing.
    bool EquipWeapon(Weapons weaponType);
    void SetupCurrentWeapons(Player* player, engine::Animator* animator, engine::Transform* leftHandParent,
                             engine::Transform* rightHandParent);
    void ActivateSlowMo();
    void DeativateSlowMo();
    void DestroyWeapon();

    void Fields(engine::FieldVisitor& f) override;

private:
    bool IsWeaponTwoHanded() const;
    // A copy of `weaponTemplate`, awake at the scene's root: from the level's weapon pool when it has one.
    static engine::GameObject& MakeCopy(const Weapon& weaponTemplate);
    float HandScale(int bodyPart) const;

    Weapons _currentWeapon = Weapons::Saw;
    engine::Ref<Weapon> _firstWeaponInstance;
    engine::Ref<engine::GameObject> _secondWeaponInstance;
};

}  // namespace game
