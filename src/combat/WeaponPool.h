#pragma once
// The weapons a level can hand out, made on its first frame: for every weapon pickup in the scene
// one copy of its kind's template (two for a two-handed kind, whose right-hand copy is only seen),
// each made ready the way equipping would (`Weapon::Prepare`). Equipping in play takes a copy from
// here instead of instantiating one, so nothing is made and no body joins the physics world in
// play. A waiting copy is parked: awake (its bodies in the world, asleep on the Parked layer that
// nothing meets), every other component switched off before it ever ran (so it starts when taken,
// as a fresh one does). A taken copy gets its layers and components back and moves to the scene's
// root; it is used once and goes when its weapon ends, as before. A kind the level did not declare
// (or one whose copies are used up) is instantiated as before. Reached as WeaponPool::Instance, one
// per level scene; it goes with its scene.
#include <vector>

#include "combat/WeaponEquipper.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectPool.h"
#include "platform/engine/SceneSingleton.h"
#include "platform/physics/Parking.h"

namespace game {

class Weapon;

class WeaponPool : public engine::Behaviour<WeaponPool, engine::SceneSingleton<WeaponPool>> {
public:
    static constexpr const char* kTypeName = "WeaponPool";

    // A fresh copy of `weaponTemplate`, awake at the scene's root, or null when none is left.
    engine::GameObject* Take(const Weapon& weaponTemplate);
    // Makes `count` more copies of `weaponTemplate` (the level's first frame does it for its pickups).
    void Fill(const Weapon& weaponTemplate, int count);
    // Copies of `weaponTemplate` still waiting.
    int Waiting(const Weapon& weaponTemplate) const;

    WeaponPool();
    WeaponPool(const WeaponPool& o);
    void Start() override;

private:
    struct Kind {
        engine::Ref<Weapon> weaponTemplate;
        engine::ObjectPool copies{"Weapon pool"};
    };
    void Unpark(engine::GameObject& copy);
    Kind* Find(const Weapon& weaponTemplate);
    const Kind* Find(const Weapon& weaponTemplate) const;
    engine::Transform& Holder();

    Kind _kinds[WeaponEquipper::kWeaponKinds];
    std::vector<engine::ParkedObject> _parked;  // what parking changed in each copy
    engine::Ref<engine::GameObject> _holder;
};

}  // namespace game
