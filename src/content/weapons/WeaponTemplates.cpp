#include "content/weapons/WeaponTemplates.h"

#include "content/weapons/BladePrefabs.h"
#include "content/weapons/FirearmPrefabs.h"
#include "content/weapons/HandPrefabs.h"
#include "platform/engine/Engine.h"

namespace content {

using Weapons = game::WeaponEquipper::Weapons;

game::Weapon* MakeWeaponTemplate(Weapons kind) {
    // One case per kind with a prefab of its own: `case Weapons::Katana: return &KatanaTemplate();`
    switch (kind) {
        case Weapons::Katana: return &KatanaTemplate();
        case Weapons::Nunchucks: return &NunchucksTemplate();
        case Weapons::Saw: return &ChainSawTemplate();
        case Weapons::Shotgun: return &ShotgunTemplate();
        case Weapons::GrenadeLauncher: return &GrenadeLauncherTemplate();
        case Weapons::ChainBall: return &ChainBallTemplate();
        case Weapons::Canister: return &CanisterTemplate();
        case Weapons::EnemyLimb: return &EnemyLimbTemplate();
        default: return nullptr;
    }
}

std::shared_ptr<game::WeaponPrefabsData> WeaponPrefabs() {
    // Templates die with their scene (as a new engine's do): a marker template made with the data
    // tells when it has to be made again.
    static std::shared_ptr<game::WeaponPrefabsData> data;
    static engine::Ref<engine::GameObject> marker;
    if (data && marker) return data;
    marker = &engine::Engine::Current().CreateTemplate("WeaponPrefabsData");
    data = std::make_shared<game::WeaponPrefabsData>();
    for (int k = 1; k < game::WeaponEquipper::kWeaponKinds; ++k) {
        const auto kind = static_cast<Weapons>(k);
        data->Set(kind, MakeWeaponTemplate(kind));
    }
    return data;
}

}  // namespace content
