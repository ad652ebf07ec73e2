/*
 * Sets up a fight that runs by itself: a player falls, meets a pickup, then an enemy on a post,
 * while watchers report and judge. The chosen weapon, line output and picture callback sit in
 * function-local statics, so setters work before any scene exists. BuildFightTestScene hands them
 * to the watchers as it builds, so a setter called later does not reach that scene. A chosen
 * weapon also raises the setup and adds a second watcher, whose Unmet text holds back the first
 * one's pass.
 */
#include "content/weapons/FightTestScene.h"

#include <iostream>

#include "characters/Enemy.h"
#include "characters/Player.h"
#include "content/SceneBuilders.h"
#include "content/characters/CharacterPrefab.h"
#include "content/course/CoursePrefabs.h"
#include "content/looks/CourseLooks.h"
#include "content/weapons/CombatRig.h"
#include "content/weapons/FightPrefabs.h"
#include "content/weapons/FightTestWatcher.h"
#include "content/weapons/WeaponFightWatcher.h"
#include "content/weapons/WeaponTemplates.h"
#include "flow/General.h"
#include "platform/cameras/CameraBrain.h"
#include "platform/cameras/VirtualCamera.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace content {

using engine::Vector3;
using Weapons = game::WeaponEquipper::Weapons;

namespace {

std::function<void(const std::string&)>& Output() {
    static std::function<void(const std::string&)> out = [](const std::string& line) { std::cout << line << std::endl; };
    return out;
}

Weapons& ChosenWeapon() {
    static Weapons kind = Weapons::None;
    return kind;
}

// Empty until set, which means no pictures: WeaponFightWatcher tests it before it queues a name.
std::function<void(const std::string&)>& Pictures() {
    static std::function<void(const std::string&)> picture;
    return picture;
}

}  // namespace

void SetFightTestWeapon(Weapons kind) { ChosenWeapon() = kind; }
void SetFightTestPictures(std::function<void(const std::string&)> picture) { Pictures() = std::move(picture); }

// The match is exact, including case. The loop starts at 1, so the kind with value 0 is neither
// accepted nor listed. On failure `kind` keeps its old value; on success `error` does.
bool ParseFightTestWeapon(const std::string& name, Weapons& kind, std::string& error) {
    std::string valid;
    for (int k = 1; k < game::WeaponEquipper::kWeaponKinds; ++k) {
        const char* n = game::WeaponEquipper::WeaponName(static_cast<Weapons>(k));
        if (name == n) {
            kind = static_cast<Weapons>(k);
            return true;
        }
        valid += std::string(valid.empty() ? "" : ", ") + n;
    }
    error = "unknown weapon '" + name + "'; the weapons are " + valid;
    return false;
}

// An empty function brings back printing to stdout, so Output() always holds something callable.
void SetFightTestOutput(std::function<void(const std::string&)> out) {
    Output() = out ? std::move(out) : [](const std::string& line) { std::cout << line << std::endl; };
}

// A chosen kind wins even without a template, so that the run reports the refused pickup instead
// of quietly testing another weapon.
Weapons FightTestWeaponKind() {
    if (ChosenWeapon() != Weapons::None) return ChosenWeapon();
    std::shared_ptr<game::WeaponPrefabsData> data = WeaponPrefabs();
    if (data->Template(Weapons::Katana)) return Weapons::Katana;
    for (int k = 1; k < game::WeaponEquipper::kWeaponKinds; ++k)
        if (data->Template(static_cast<Weapons>(k))) return static_cast<Weapons>(k);
    return Weapons::Katana;
}

void BuildFightTestScene() {
    BuildCommonObjects();
    engine::Application::SetEndsItself(true);
    auto& hub = BuildDeveloperLevelServices();

    // The drop: the pickup on the way, the enemy standing beside the line of fall on its post,
    // the ground far below.
    // A weapon's whole cut-scene plays in the air as the player falls on (a katana's some 30 m of
    // fall, a canister's eight seconds, some 200 m): the fight happens high above the ground, as in
    // a level, or the landing (or an enemy's removal below the level) would end it early.
    const float lift = ChosenWeapon() != Weapons::None ? 400.0f : 33.0f;
    MakeGroundSlab({0, -0.5f, 0}, {30, 1, 30}, {0, 0, 0});
    MakeDeathTrigger({0, -30, 0}, {200, 2, 200}, false);
    const Weapons kind = FightTestWeaponKind();
    // In a plain run lift is 33, so the player starts at 75, the pickup hangs at 63 and the enemy
    // stands at 45. A chosen weapon gives 442, 430 and 412: the gaps stay the same, only the room
    // below grows.
    MakeWeaponPickup({0, 30 + lift, 0}, kind);
    EnemyPlacement placement;
    placement.position = {0.9f, 12 + lift, 0.2f};
    placement.euler = {0, 200, 0};
    game::Enemy& enemy = PlaceEnemy(placement);
    engine::GameObject& post = engine::GameObject::Create("EnemyPlatform");
    // The box is 0.5 high and centred at 11.75 + lift, so its top lies at 12 + lift, the height of
    // the enemy's position. Move both together.
    post.transform().SetPosition({0.9f, 11.75f + lift, 0.2f});
    post.AddComponent<engine::MeshFilter>().mesh = LaunchPlatformMesh(0.5f, 0.5f);
    post.AddComponent<engine::MeshRenderer>().SetMaterial(CourseMaterial());
    post.AddComponent<engine::BoxCollider>().SetSize({0.9f, 0.5f, 0.9f});
    enemy._platform = &post;
    hub.Enemies.emplace_back(&enemy);

    // The UI puts both on their spawn points on its first frame.
    engine::GameObject::Create("spawn_point_player").transform().SetPosition({0, 42 + lift, 0});
    // Repeats the enemy's own placement, so that being put on the spawn point does not take it off
    // its post.
    engine::GameObject& enemyPoint = engine::GameObject::Create("spawn_point_enemy_1");
    enemyPoint.transform().SetPosition(placement.position);
    enemyPoint.transform().SetEulerAngles(placement.euler);
    engine::GameObject& playerObject = SpawnPlayer({0, 42 + lift, 0});
    auto* player = playerObject.GetComponent<game::Player>();
    hub.Player = player;
    CombatRig rig = BuildCombatRig(player);
    (void)rig;

    // The camera follows the fall; the weapon cameras take over during the attack.
    if (engine::GameObject* cam = engine::FindWithTag("MainCamera")) {
        cam->transform().SetPosition({0, 44 + lift, -8});
        // A camera that already has a brain keeps it, so there are never two on one camera.
        if (!cam->GetComponent<engine::CameraBrain>()) cam->AddComponent<engine::CameraBrain>();
    }
    engine::GameObject& follow = engine::GameObject::Create("VirtualCameraFight");
    auto& v = follow.AddComponent<engine::VirtualCamera>();
    v.priority = 1;
    v.followOffset = {0, 3, -8};
    v.SetTargets(player->CameraPoint(), player->CameraPoint());

    // The watcher's Start calls the player, so these fields must be filled before it runs.
    auto& watcher = engine::GameObject::Create("FightTestWatcher").AddComponent<FightTestWatcher>();
    watcher.player = player;
    watcher.enemy = &enemy;
    watcher.kind = kind;
    watcher.out = Output();
    if (ChosenWeapon() != Weapons::None) {
        auto& fight = engine::GameObject::Create("WeaponFightWatcher").AddComponent<WeaponFightWatcher>();
        fight.player = player;
        fight.enemy = &enemy;
        fight.out = Output();
        fight.picture = Pictures();
        // The lambda holds a Ref, not the reference `fight`, because the other watcher may be
        // destroyed first. The Ref then tests false and the text returned keeps the run from
        // passing.
        engine::Ref<WeaponFightWatcher> strict(&fight);
        watcher.unmet = [strict] { return strict ? strict->Unmet() : std::string("the fight's watcher is gone"); };
    }
}

}  // namespace content
