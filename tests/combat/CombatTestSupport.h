#pragma once
// Fight fixtures: a test-only weapon kind with a short cut-scene built on the shared frame, its
// template registered for a kind, and a level with the fight services (slow motion, weapon camera).
#include "characters/CharacterTestSupport.h"
#include "characters/Enemy.h"
#include "combat/SlowMoManager.h"
#include "combat/TargetPoint.h"
#include "combat/Weapon.h"
#include "combat/WeaponCamera.h"
#include "combat/WeaponEquipper.h"
#include "combat/WeaponPrefabsData.h"
#include "content/weapons/CombatRig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

namespace combattest {

using engine::Vector3;

// A weapon kind that only the tests use: it holds the enemy in front of the player, strikes,
// blows it apart and ends like every kind.
class TestBlade : public engine::Behaviour<TestBlade, game::Weapon> {
public:
    static constexpr const char* kTypeName = "TestBlade";
    static inline int hits = 0;
    static inline int destroys = 0;
    static inline float hitTime = -1;
    static inline float hitTimeScale = -1;

    float _duration = 0.2f;
    bool _explode = true;

    static void Reset() { hits = destroys = 0, hitTime = hitTimeScale = -1; }
    void Destroy() override {
        ++destroys;
        Weapon::Destroy();
    }

protected:
    void Hit() override {
        ++hits;
        hitTime = engine::Time::time();
        hitTimeScale = engine::Time::timeScale();
        StartRoutine(CutScene());
    }

private:
    engine::Routine CutScene() {
        game::Enemy* enemy = PrepareTargetForCutScene();
        if (enemy) HoldEnemy(*enemy, {0, 0, 1}, {0, 180, 0}, _duration);
        co_await engine::Wait(_duration);
        Weapon::Hit();
        enemy = Target() ? Target()->Enemy() : nullptr;
        if (enemy && _explode) enemy->Explode(enemy->transform().position(), 5, 1);
        co_await engine::Wait(0.2f);
        if (enemy && Target()) engine::Destroy(Target()->gameObject());
        EndCutScene();
    }
};

// A template of the test kind registered for `kind` in the scene's weapon data.
inline TestBlade& RegisterTestWeapon(game::Player& player, game::WeaponEquipper::Weapons kind, bool twoHanded = false,
                                     game::Weapon::ConnectableParts part = game::Weapon::ConnectableParts::LeftHand) {
    engine::GameObject& templ = engine::Engine::Current().CreateTemplate("TestBlade");
    auto& blade = templ.AddComponent<TestBlade>();
    blade._weaponType = kind;
    blade._isTwoHanded = twoHanded;
    blade._partToConnect = part;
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
