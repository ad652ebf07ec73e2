#pragma once
// Fight fixtures: the katana counted, its template registered for a kind, and a level with the
// fight services (slow motion, weapon camera).
#include "characters/CharacterTestSupport.h"
#include "characters/Enemy.h"
#include "combat/SlowMoManager.h"
#include "combat/TargetPoint.h"
#include "combat/Katana.h"
#include "combat/Weapon.h"
#include "combat/WeaponCamera.h"
#include "combat/WeaponEquipper.h"
#include "combat/WeaponPrefabsData.h"
#include "content/weapons/BladePrefabs.h"
#include "content/weapons/CombatRig.h"
#include "content/weapons/WeaponKit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace combattest {

using engine::Vector3;

// The game's katana, counted: how often its attack started and its Destroy ran, and the time and
// time scale at the attack. The tests of the weapon frame watch the frame through it.
class TestBlade : public engine::Behaviour<TestBlade, game::Katana> {
public:
    static constexpr const char* kTypeName = "TestBlade";
    static inline int hits = 0;
    static inline int destroys = 0;
    static inline float hitTime = -1;
    static inline float hitTimeScale = -1;

    static void Reset() { hits = destroys = 0, hitTime = hitTimeScale = -1; }
    void Destroy() override {
        ++destroys;
        Katana::Destroy();
    }

protected:
    void Hit() override {
        ++hits;
        hitTime = engine::Time::time();
        hitTimeScale = engine::Time::timeScale();
        Katana::Hit();
    }
};

// A katana template (the game's own, counted) registered for `kind` in the player's weapon data.
inline TestBlade& RegisterTestWeapon(game::Player& player, game::WeaponEquipper::Weapons kind, bool twoHanded = false,
                                     game::Weapon::ConnectableParts part = game::Weapon::ConnectableParts::LeftHand) {
    auto& blade = content::WeaponRoot<TestBlade>("TestBlade", kind, part);
    content::FillKatana(blade);
    blade._isTwoHanded = twoHanded;
    game::WeaponEquipper* equipper = player._weaponEquipper.get();
    if (!equipper->_weaponPrefabs) equipper->_weaponPrefabs = std::make_shared<game::WeaponPrefabsData>();
    equipper->_weaponPrefabs->Set(kind, &blade);
    return blade;
}

// An enemy standing animated at `feet` (not pushed: it stays where it is put).
inline game::Enemy& SpawnEnemy(const Vector3& feet) {
    return *content::SpawnEnemy(feet).GetComponent<game::Enemy>();
}

}  // namespace combattest
