#include "content/weapons/CombatRig.h"

#include "characters/PartsManager.h"
#include "characters/PartOfBody.h"
#include "characters/Player.h"
#include "combat/SlowMoManager.h"
#include "combat/WeaponCamera.h"
#include "platform/engine/GameObject.h"
#include "save/BodyPartIndex.h"

namespace content {

using engine::Vector3;
using Weapons = game::WeaponEquipper::Weapons;

namespace {
// Where each kind's camera sits from the player's camera point: blades close and low beside the
// fight, guns further back so the shot and its target both show.
Vector3 FramingOf(Weapons kind) {
    switch (kind) {
        case Weapons::Shotgun:
        case Weapons::GrenadeLauncher: return {3.2f, 1.6f, -4.5f};
        case Weapons::ChainBall:
        case Weapons::Canister: return {2.8f, 2.4f, -3.8f};
        default: return {2.2f, 1.0f, -2.8f};
    }
}
}  // namespace

CombatRig BuildCombatRig(game::Player* player) {
    CombatRig rig;
    rig.slowMo = &engine::GameObject::Create("SlowMoManager").AddComponent<game::SlowMoManager>();

    engine::GameObject& root = engine::GameObject::Create("WeaponCamera");
    auto& camera = root.AddComponent<game::WeaponCamera>();
    rig.weaponCamera = &camera;
    // The look-at points ride with the player: the fight falls on with it (a burning enemy for eight
    // seconds), and a point left where the fight was would soon frame empty sky.
    engine::Transform* carrier = player ? &player->transform() : &root.transform();
    camera.cameraTarget = &engine::GameObject::Create("WeaponCameraTarget", carrier).transform();
    camera.centerTarget = &engine::GameObject::Create("WeaponCameraCenter", carrier).transform();
    engine::Transform* follow = player ? player->CameraPoint() : nullptr;
    // The head target rides on the head bone.
    game::PartsManager* parts = player ? player->PartsManager() : nullptr;
    if (!parts && player) parts = player->GetComponentInChildren<game::PartsManager>(true);
    game::PartOfBody* head = parts ? parts->Part(game::kHead) : nullptr;
    if (head) {
        engine::GameObject& point = engine::GameObject::Create("PlayerHeadTarget", &head->transform());
        camera.playerHeadTarget = &point.transform();
    }
    for (int k = 1; k < game::WeaponEquipper::kWeaponKinds; ++k) {
        const auto kind = static_cast<Weapons>(k);
        engine::GameObject& o =
            engine::GameObject::Create(std::string("VirtualCamera") + game::WeaponEquipper::WeaponName(kind), &root.transform());
        auto& v = o.AddComponent<engine::VirtualCamera>();
        v.priority = game::WeaponCamera::kLoweredPriority;
        v.followOffset = FramingOf(kind);
        v.damping = 0.15f;
        v.fieldOfView = 55;
        v.SetTargets(follow, camera.playerHeadTarget ? camera.playerHeadTarget.get() : follow);
        camera.weaponCameraDatas.push_back({kind, &v});
    }
    if (player)
        if (game::WeaponEquipper* equipper = player->_weaponEquipper.get()) equipper->_weaponCamera = &camera;
    return rig;
}

}  // namespace content
