/*
 * Carries a weapon through three steps that share the two instance references. EquipWeapon
 * replaces the working weapon and makes the copies, SetupCurrentWeapons then attaches them to the
 * hands or the body and applies the skin's scale, and DestroyWeapon clears both references and
 * lowers the weapon camera. Setup has to follow a successful EquipWeapon: with no first weapon it
 * changes nothing.
 */
#include "combat/WeaponEquipper.h"

#include "characters/Player.h"
#include "combat/SlowMoManager.h"
#include "combat/Weapon.h"
#include "combat/WeaponCamera.h"
#include "combat/WeaponPool.h"
#include "combat/WeaponPrefabsData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "save/BodyPartIndex.h"
#include "save/LoaderData.h"
#include "shop/Shop.h"

namespace game {

const char* WeaponEquipper::WeaponName(Weapons kind) {
    // Indexed by the enum's value, so the order must match Weapons: 8 gives "EnemyLimb", 9 gives
    // null.
    static constexpr const char* kNames[kWeaponKinds] = {"None",    "Saw",       "Shotgun",   "GrenadeLauncher", "Canister",
                                                         "Katana",  "ChainBall", "Nunchucks", "EnemyLimb"};
    const int i = static_cast<int>(kind);
    return i >= 0 && i < kWeaponKinds ? kNames[i] : nullptr;
}

Weapon* WeaponEquipper::FirstWeapon() const { return _firstWeaponInstance.get(); }

void WeaponEquipper::Fields(engine::FieldVisitor& f) {
    f("_weaponCamera", _weaponCamera);
    f("_slowMoDebug", _slowMoDebug);
    f("_currentWeapon", _currentWeapon);
    f("_firstWeaponInstance", _firstWeaponInstance);
    f("_secondWeaponInstance", _secondWeaponInstance);
}

bool WeaponEquipper::EquipWeapon(Weapons weaponType) {
    // 1-2. The kind asked for; the working weapon of before goes (the visual copy goes with DestroyWeapon).
    _currentWeapon = weaponType;
    if (Weapon* first = _firstWeaponInstance.get()) engine::Destroy(first->gameObject());
    // Cleared before the template lookup, so a refused kind leaves HasWeapon false.
    _firstWeaponInstance = nullptr;
    // 3. The kind's template.
    Weapon* templ = _weaponPrefabs ? _weaponPrefabs->Template(weaponType) : nullptr;
    if (!templ) {
        const char* name = WeaponName(weaponType);
        engine::Log::Warn("Weapon kind ", name ? name : std::to_string(static_cast<int>(weaponType)).c_str(),
                          " has no weapon template: nothing equipped");
        // _currentWeapon already holds the refused kind here, so it does not tell whether a weapon
        // is held.
        return false;
    }
    // 4-5. The working weapon, and for two hands a copy that is only seen.
    _firstWeaponInstance = MakeCopy(*templ).GetComponent<Weapon>();
    // IsWeaponTwoHanded asks the first instance, so that one must be made before this test.
    if (IsWeaponTwoHanded()) _secondWeaponInstance = &MakeCopy(*templ);
    // 6. The debugging switch.
    if (_slowMoDebug) Invoke("ActivateSlowMo", 1, [this] { ActivateSlowMo(); });
    return true;
}

engine::GameObject& WeaponEquipper::MakeCopy(const Weapon& weaponTemplate) {
    // The level's prepared copies first; a kind it did not declare is made now.
    if (WeaponPool* pool = WeaponPool::Instance.get())
        if (engine::GameObject* copy = pool->Take(weaponTemplate)) return *copy;
    // Also reached when the pool has run out. One active pickup of a two-handed kind sets two
    // copies aside, enough for both calls from one EquipWeapon; a third call lands here.
    return engine::Instantiate(weaponTemplate.gameObject());
}

bool WeaponEquipper::IsWeaponTwoHanded() const {
    Weapon* first = _firstWeaponInstance.get();
    return first && first->IsTwoHanded();
}

// The weapon scale of the skin worn on a hand.
float WeaponEquipper::HandScale(int bodyPart) const {
    LoaderData* store = LoaderData::Instance.get();
    const Shop* catalogue = Shop::Find();
    // Each gap in the lookup, from a missing store to an unknown skin, yields 1, which leaves the
    // weapon's size unchanged.
    if (!store || !catalogue) return 1;
    const auto& worn = store->SelectedSkin().selectedParts;
    if (bodyPart >= static_cast<int>(worn.size())) return 1;
    const SkinParts* skin = catalogue->Skin(worn[static_cast<std::size_t>(bodyPart)]);
    if (!skin) return 1;
    return skin->weaponScale;
}

namespace {
// Only x of the local scale is read: with x at 2 and a hand scale of 1.5 the new vector is built
// from 3, and the former y and z are not carried over.
void ScaleBy(engine::Transform& t, float handScale) { t.SetLocalScale(engine::Vector3(t.localScale().x * handScale)); }
}  // namespace

void WeaponEquipper::SetupCurrentWeapons(Player* player, engine::Animator* animator, engine::Transform* leftHandParent,
                                         engine::Transform* rightHandParent) {
    using Part = Weapon::ConnectableParts;
    Weapon* first = _firstWeaponInstance.get();
    // True only with a first weapon present, so this branch can use it before the null check
    // below.
    if (IsWeaponTwoHanded()) {
        // Scaled before parenting, which keeps the world scale.
        ScaleBy(first->transform(), HandScale(kLeftHand));
        first->Initialize(player, animator, leftHandParent, Part::LeftHand);
        if (engine::GameObject* second = _secondWeaponInstance.get()) {
            ScaleBy(second->transform(), HandScale(kRightHand));
            // The copy's Weapon does the attaching, so it is removed only after Initialize.
            if (Weapon* copy = second->GetComponent<Weapon>()) {
                copy->Initialize(player, animator, rightHandParent, Part::RightHand);
                // Only the left-hand weapon attacks: the copy stays a picture in the right hand.
                copy->SetEnabled(false);
                engine::Destroy(*copy);
            }
        }
        return;
    }
    if (!first) return;
    // One-handed weapons are attached first and scaled after, so the factor applies to the local
    // scale Initialize leaves. They are scaled only when ShouldScale agrees, unlike the two-handed
    // pair.
    switch (first->PartToConnect()) {
        case Part::RightHand:
            first->Initialize(player, animator, rightHandParent, Part::RightHand);
            if (first->ShouldScale()) ScaleBy(first->transform(), HandScale(kRightHand));
            break;
        case Part::LeftHand:
            first->Initialize(player, animator, leftHandParent, Part::LeftHand);
            if (first->ShouldScale()) ScaleBy(first->transform(), HandScale(kLeftHand));
            break;
        case Part::Center:
            // Rides on the player's own transform rather than a hand, so no hand scale applies.
            first->Initialize(player, animator, player ? &player->transform() : nullptr, Part::Center);
            break;
    }
}

void WeaponEquipper::ActivateSlowMo() {
    if (SlowMoManager* slow = SlowMoManager::Instance.get()) slow->ActivateSlowMo(0.01f, 0, 1000);
}

void WeaponEquipper::DeativateSlowMo() {
    if (SlowMoManager* slow = SlowMoManager::Instance.get()) slow->DeactivateSlowMo();
}

void WeaponEquipper::DestroyWeapon() {
    // The working weapon ends through its own Destroy, while the swap in EquipWeapon destroys its
    // object directly. The right-hand copy lost its Weapon during setup and goes as a plain
    // object.
    if (Weapon* first = _firstWeaponInstance.get()) first->Destroy();
    _firstWeaponInstance = nullptr;
    if (engine::GameObject* second = _secondWeaponInstance.get()) engine::Destroy(*second);
    _secondWeaponInstance = nullptr;
    if (_slowMoDebug) DeativateSlowMo();
    if (WeaponCamera* camera = _weaponCamera.get()) camera->Deactivate();
}

}  // namespace game
