#include "combat/WeaponPool.h"

#include "characters/PartCutter.h"
#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "characters/Player.h"
#include "combat/Weapon.h"
#include "combat/WeaponBonusPickUp.h"
#include "combat/WeaponPrefabsData.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Parking.h"

namespace game {

WeaponPool::WeaponPool() = default;
// A copy starts empty: copies belong to the pool that made them.
WeaponPool::WeaponPool(const WeaponPool& o) : Behaviour(o) {}

void WeaponPool::Start() {
    // The templates are the equipper's; the pickups lying in the level say how many of each kind.
    WeaponEquipper* equipper = engine::FindObjectOfType<WeaponEquipper>();
    WeaponPrefabsData* prefabs = equipper ? equipper->_weaponPrefabs.get() : nullptr;
    if (!prefabs) return;
    int count[WeaponEquipper::kWeaponKinds] = {};
    for (WeaponBonusPickUp* pickup : engine::FindObjectsOfType<WeaponBonusPickUp>()) {
        const int k = static_cast<int>(pickup->_weaponType);
        if (pickup->_isActive && k > 0 && k < WeaponEquipper::kWeaponKinds) ++count[k];
    }
    int kinds = 0;
    for (int k = 1; k < WeaponEquipper::kWeaponKinds; ++k) {
        const Weapon* templ = count[k] ? prefabs->Template(static_cast<WeaponEquipper::Weapons>(k)) : nullptr;
        if (templ) Fill(*templ, count[k] * (templ->IsTwoHanded() ? 2 : 1));
        kinds += templ ? 1 : 0;
    }
    // What a weapon rides on has room for it (and the flail for its chain) before the first comes:
    // the hands, the body, and the body parts (a limb rides on the forearm).
    if (kinds == 0) return;
    for (Player* player : engine::FindObjectsOfType<Player>()) {
        for (engine::Transform* carrier :
             {player->_leftHandWeaponParent.get(), player->_rightHandWeaponParent.get(), &player->transform()})
            if (carrier) carrier->ReserveChildren(carrier->childCount() + 2);
        // The player takes its parts when it sets itself up, later in this frame: read them off the rig.
        if (PartsManager* parts = player->GetComponentInChildren<PartsManager>(true))
            for (PartOfBody* part : parts->Parts())
                if (part) part->transform().ReserveChildren(part->transform().childCount() + 4);
    }
}

engine::Transform& WeaponPool::Holder() {
    // At the origin, so a copy's world pose below it is the one a fresh instance has.
    if (!_holder) _holder = &engine::GameObject::Create("Waiting weapons", &transform());
    return _holder->transform();
}


void WeaponPool::Unpark(engine::GameObject& copy) {
    for (engine::ParkedObject& p : _parked)
        if (p.object() == &copy) {
            p.Unpark();
            return;
        }
}

WeaponPool::Kind* WeaponPool::Find(const Weapon& weaponTemplate) {
    const int k = static_cast<int>(weaponTemplate._weaponType);
    if (k <= 0 || k >= WeaponEquipper::kWeaponKinds) return nullptr;
    Kind& kind = _kinds[k];
    if (kind.weaponTemplate && kind.weaponTemplate.get() != &weaponTemplate) return nullptr;  // one template a kind
    return &kind;
}

const WeaponPool::Kind* WeaponPool::Find(const Weapon& weaponTemplate) const {
    return const_cast<WeaponPool*>(this)->Find(weaponTemplate);
}

void WeaponPool::Fill(const Weapon& weaponTemplate, int count) {
    Kind* kind = Find(weaponTemplate);
    if (!kind || count <= 0) return;
    kind->weaponTemplate = const_cast<Weapon*>(&weaponTemplate);
    _parked.reserve(_parked.size() + static_cast<std::size_t>(count));
    kind->copies.Fill(weaponTemplate.gameObject(), count, &Holder(), [this](engine::GameObject& copy) {
        if (Weapon* weapon = copy.GetComponent<Weapon>()) weapon->Prepare();
        for (PartCutter* cutter : copy.GetComponentsInChildren<PartCutter>()) cutter->Prepare();
        // Ropes are built only once they hang somewhere, so they come fresh (the flail's chain
        // waits inactive, apart).
        _parked.emplace_back().Park(copy);
    });
}

int WeaponPool::Waiting(const Weapon& weaponTemplate) const {
    const Kind* kind = Find(weaponTemplate);
    return kind ? kind->copies.size() - kind->copies.inUse() : 0;
}

engine::GameObject* WeaponPool::Take(const Weapon& weaponTemplate) {
    Kind* kind = Find(weaponTemplate);
    // A taken copy is used once (its weapon destroys it): a pool with none waiting makes nothing.
    if (!kind || kind->copies.size() == kind->copies.inUse()) return nullptr;
    engine::GameObject* copy = kind->copies.Take();
    if (!copy) return nullptr;
    // Out of the holder, local pose kept, its own again: as Instantiate leaves a fresh one.
    copy->transform().SetParent(nullptr, false);
    Unpark(*copy);
    return copy;
}

}  // namespace game
