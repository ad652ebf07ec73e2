#pragma once
// The weapon templates of the scene, one per kind, as the equippers' shared WeaponPrefabsData.
// Each kind's template is made by its own prefab function, listed in MakeWeaponTemplate; a kind
// whose cut-scene does not exist yet has none and is refused when a pickup hands it out.
#include <memory>

#include "combat/WeaponEquipper.h"
#include "combat/WeaponPrefabsData.h"

namespace content {

// The data of the loaded scene (built on first use, rebuilt after a scene load).
std::shared_ptr<game::WeaponPrefabsData> WeaponPrefabs();
// The template of one kind, or null when the kind has no weapon yet.
game::Weapon* MakeWeaponTemplate(game::WeaponEquipper::Weapons kind);

}  // namespace content
