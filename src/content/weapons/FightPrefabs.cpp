/*
 * Turns the fight entries of a level into scene objects: enemy spawners, weapon pickups, punching
 * fists and crossbows. BuildFights walks the entries in order and calls one maker per kind,
 * putting the results under a common root. The makers can also be called singly. Enemies come
 * either live from PlaceEnemy or as templates held by a spawner, and both ways go through Dress,
 * so a placement's settings apply equally.
 */
#include "content/weapons/FightPrefabs.h"

#include "characters/Enemy.h"
#include "characters/PartsManager.h"
#include "combat/EnemySpawner.h"
#include "combat/WeaponBonusPickUp.h"
#include "content/PrefabKit.h"
#include "content/looks/WeaponLooks.h"
#include "content/weapons/CrossbowPrefab.h"
#include "content/characters/CharacterLayers.h"
#include "content/characters/CharacterPrefab.h"
#include "content/course/CoursePrefabs.h"
#include "content/looks/CourseLooks.h"
#include "content/looks/EffectLooks.h"
#include "flow/General.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"

namespace content {

using engine::Vector3;

namespace {

// The settings that live enemies and templates have in common. Without `enemyLook` the list of
// custom materials is emptied.
void Dress(game::Enemy& enemy, const EnemyPlacement& placement) {
    enemy._maxPositionX = placement.bandX;
    enemy._maxPositionZ = placement.bandZ;
    if (!placement.enemyLook) enemy._customMaterials.clear();
}

// Made on first use and then shared by the pickup rings and the stand-by crates, so changing it on
// one pickup changes it on the others.
engine::MaterialPtr PickupMaterial() {
    static engine::MaterialPtr m;
    if (!m) {
        m = engine::Material::Create({1.0f, 0.78f, 0.2f, 1});
        m->emission = {0.45f, 0.3f, 0.05f, 1};
        m->name = "WeaponPickup";
    }
    return m;
}

}  // namespace

// Expects the spawned object to carry the Enemy component itself, not on a child; the pointer is
// used without a test.
game::Enemy& PlaceEnemy(const EnemyPlacement& placement, engine::Transform* parent) {
    engine::GameObject& made = SpawnEnemy(placement.position, placement.skin, parent);
    made.transform().SetEulerAngles(placement.euler);
    auto& enemy = *made.GetComponent<game::Enemy>();
    Dress(enemy, placement);
    return enemy;
}

// Takes skin, bands and look from the placement but not its position or angles, which a template
// has no use for here. Dress writes into the template, so placements that differ cannot share one.
engine::GameObject& EnemyTemplateFor(const EnemyPlacement& placement) {
    SetUpCharacterLayers();
    engine::GameObject& templ = NewEnemyTemplate(placement.skin);
    Dress(*templ.GetComponent<game::Enemy>(), placement);
    return templ;
}

// The spawner's object stays at its parent's origin, as `enemy.position` is not applied to it.
game::EnemySpawner& MakeEnemySpawner(const EnemyPlacement& enemy, int count, bool active, engine::Transform* parent) {
    engine::GameObject& o = engine::GameObject::Create("EnemySpawner", parent);
    auto& spawner = o.AddComponent<game::EnemySpawner>();
    spawner._enemyPrefab = &EnemyTemplateFor(enemy);
    spawner._count = count;
    spawner._spawnerActive = active;
    return spawner;
}

game::CrashingEnemySpawner& MakeCrashingEnemySpawner(const Vector3& position, const Vector3& size, const Vector3& spawnPoint,
                                                     const EnemyPlacement& enemy, engine::Transform* parent) {
    engine::GameObject& o = engine::GameObject::Create("CrashingEnemySpawner", parent);
    o.transform().SetPosition(position);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(true);
    engine::GameObject& point = engine::GameObject::Create("SpawnPoint", &o.transform());
    // Given in world space, and set after the parent has its place: moving the parent afterwards
    // would drag the point along.
    point.transform().SetPosition(spawnPoint);
    auto& spawner = o.AddComponent<game::CrashingEnemySpawner>();
    spawner._enemyPrefab = &EnemyTemplateFor(enemy);
    spawner._spawnPoint = &point.transform();
    return spawner;
}

// The root carries the trigger, the endless turn and the pickup component, while the model and
// ring are mere children. The trigger radius of 1.4 is larger than the ring's 0.8, so a player
// passing close by still collects it.
game::WeaponBonusPickUp& MakeWeaponPickup(const Vector3& position, game::WeaponEquipper::Weapons kind, engine::Transform* parent) {
    engine::GameObject& o = engine::GameObject::Create(std::string("WeaponPickup") + game::WeaponEquipper::WeaponName(kind), parent);
    o.transform().SetPosition(position);
    auto& trigger = o.AddComponent<engine::SphereCollider>();
    trigger.SetRadius(1.4f);
    trigger.SetIsTrigger(true);
    // The weapon itself floats in the ring, a little larger than in the hand.
    engine::GameObject& model = engine::GameObject::Create("Model", &o.transform());
    model.transform().SetLocalScale(engine::Vector3(1.4f));
    // A kind that has no pickup mesh shows a small crate in the ring's colour, so it remains
    // visible in the level.
    if (engine::MeshPtr mesh = WeaponPickupMesh(static_cast<int>(kind)))
        Show(model, mesh, WeaponMaterial());
    else
        Show(model, CrateMesh({0.6f, 0.35f, 0.35f}), PickupMaterial());
    engine::GameObject& ring = engine::GameObject::Create("Ring", &o.transform());
    ring.transform().SetLocalEulerAngles({90, 0, 0});
    Show(ring, SawRingMesh(0.8f, 0.06f), PickupMaterial());
    // Turns model and ring together, one round in 2.5 s, without end. FastBeyond360 is needed
    // because a shortest-way rotation from 0 to 360 degrees would not move at all.
    engine::Tweens::LocalRotate(o.transform(), {0, 360, 0}, 2.5f, engine::RotateMode::FastBeyond360).SetLoops(-1);
    auto& pickup = o.AddComponent<game::WeaponBonusPickUp>();
    pickup._weaponType = kind;
    pickup._pickUpEffect = CreateEffect(EffectKind::PickUp, &o.transform(), false).GetComponent<engine::ParticleSystem>();
    return pickup;
}

engine::GameObject& MakePunchingFist(const Vector3& position, const Vector3& size, float force, const Vector3& euler,
                                     engine::Transform* parent) {
    engine::GameObject& pad = MakeFistPad(position, size, force, euler, parent);
    pad.SetName("PunchingFist");
    // The arm below the fist, pushing it out.
    engine::GameObject& arm = engine::GameObject::Create("Arm", &pad.transform());
    // Half the pad plus half the arm's length of 1.2, which puts the arm's top flush with the
    // pad's underside. For a pad 1 high the centre is at -1.1 and the arm covers -0.5 to -1.7.
    arm.transform().SetLocalPosition({0, -size.y * 0.5f - 0.6f, 0});
    // Sized from the narrower side of the pad, so the arm stays within its outline: 2 by 1.6 gives
    // 0.4.
    Show(arm, BarrelMesh(std::min(size.x, size.z) * 0.25f, 1.2f), CourseMaterial());
    return pad;
}

// `hub` may be null, in which case the spawners are still built but not announced to it. An empty
// level gives an empty root.
engine::GameObject& BuildFights(const LevelFile& level, game::General* hub) {
    engine::GameObject& root = engine::GameObject::Create("Fights");
    engine::Transform* parent = &root.transform();
    for (const CombatEntry& e : level.combat) {
        // A new kind builds nothing until it gets a case here.
        switch (e.kind) {
            case CombatKind::EnemySpawner: {
                game::EnemySpawner& spawner = MakeEnemySpawner(e.enemy, e.count, e.active, parent);
                // The hub has room for one spawner, so with several in a level the last entry is
                // the one it knows.
                if (hub) hub->EnemySpawner = &spawner;
                break;
            }
            case CombatKind::CrashingEnemySpawner:
                MakeCrashingEnemySpawner(e.position, e.size, e.spawnPoint, e.enemy, parent);
                break;
            case CombatKind::WeaponPickup:
                // The entry's value is cast straight to the enum, so reordering Weapons would
                // change the pickups of existing levels.
                MakeWeaponPickup(e.position, static_cast<game::WeaponEquipper::Weapons>(e.weapon), parent);
                break;
            case CombatKind::Fist: MakePunchingFist(e.position, e.size, e.force, e.euler, parent); break;
            case CombatKind::Crossbow: MakeCrossbow(e.position, e.euler, e.rateOfFire, e.speed, parent); break;
        }
    }
    return root;
}

}  // namespace content
