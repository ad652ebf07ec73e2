#pragma once
// The fight pieces a level places: enemies with their look and band, the enemy spawner, the
// crashing spawner's trigger, weapon pickups and the punching fist on its arm.
#include "combat/WeaponEquipper.h"
#include "content/levels/LevelFile.h"
#include "platform/engine/GameObject.h"

namespace game {
class General;
class Enemy;
class EnemySpawner;
class CrashingEnemySpawner;
class WeaponBonusPickUp;
}  // namespace game

namespace content {

// An enemy standing at the placement's position, wearing its skin and look, drifting in its band.
game::Enemy& PlaceEnemy(const EnemyPlacement& placement, engine::Transform* parent = nullptr);
// A template of such an enemy, for the spawners (made per call, dies with the scene).
engine::GameObject& EnemyTemplateFor(const EnemyPlacement& placement);

game::EnemySpawner& MakeEnemySpawner(const EnemyPlacement& enemy, int count, bool active, engine::Transform* parent = nullptr);
// A trigger box of `size` at `position` that drops one enemy at `spawnPoint`.
game::CrashingEnemySpawner& MakeCrashingEnemySpawner(const Vector3& position, const Vector3& size, const Vector3& spawnPoint,
                                                     const EnemyPlacement& enemy, engine::Transform* parent = nullptr);
// A floating, turning crate of `kind` in a glowing ring, with its burst ready.
game::WeaponBonusPickUp& MakeWeaponPickup(const Vector3& position, game::WeaponEquipper::Weapons kind,
                                          engine::Transform* parent = nullptr);
// A fist on an arm that starts punching at its first hit.
engine::GameObject& MakePunchingFist(const Vector3& position, const Vector3& size, float force, const Vector3& euler,
                                     engine::Transform* parent = nullptr);

// The course's fight entries (spawners, pickups, fists) under a "Fights" object; the level's spawner
// goes to the hub's EnemySpawner.
engine::GameObject& BuildFights(const LevelFile& level, game::General* hub);

}  // namespace content
