#include "combat/WeaponPool.h"

#include "combat/Weapon.h"
#include "combat/WeaponBonusPickUp.h"
#include "combat/WeaponPrefabsData.h"
#include "platform/engine/Engine.h"

namespace game {

WeaponPool::WeaponPool() = default;
// A copy starts empty: copies belong to the pool that made them.
WeaponPool::WeaponPool(const WeaponPool& o) : Behaviour<WeaponPool>(o) {}

void WeaponPool::Awake() { Instance = this; }

void WeaponPool::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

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
    for (int k = 1; k < WeaponEquipper::kWeaponKinds; ++k) {
        const Weapon* templ = count[k] ? prefabs->Template(static_cast<WeaponEquipper::Weapons>(k)) : nullptr;
        if (templ) Fill(*templ, count[k] * (templ->IsTwoHanded() ? 2 : 1));
    }
}

engine::Transform& WeaponPool::Holder() {
    if (!_holder) {
        // Inactive, at the origin: a copy below it stays asleep, and its world pose is the one a
        // fresh instance has.
        engine::GameObject& holder = engine::GameObject::Create("Waiting weapons", &transform());
        holder.SetActive(false);
        _holder = &holder;
    }
    return _holder->transform();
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
    kind->copies.Fill(weaponTemplate.gameObject(), count, &Holder(), [](engine::GameObject& copy) {
        if (Weapon* weapon = copy.GetComponent<Weapon>()) weapon->Prepare();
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
    // Out of the holder, local pose kept: it wakes here, as Instantiate wakes a fresh one.
    copy->transform().SetParent(nullptr, false);
    return copy;
}

}  // namespace game
