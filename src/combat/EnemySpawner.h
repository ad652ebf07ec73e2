#pragma once
// Drops a fixed number of enemies from above the flying player, one every two seconds, from the
// launch on (General.Instance.EnemySpawner; the launch calls StartSpawning).
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace game {

class Enemy;

class EnemySpawner : public engine::Behaviour<EnemySpawner> {
public:
    static constexpr const char* kTypeName = "EnemySpawner";
    static constexpr float kInterval = 2;   // scaled seconds between two enemies
    static constexpr float kHeight = 10;    // above the player
    static constexpr float kSpread = 3;     // at most this far off the player on x and on z

    engine::Ref<engine::GameObject> _enemyPrefab;  // an Enemy template
    bool _spawnerActive = true;
    int _count = 3;  // enemies still to spawn (a negative count spawns one)

    void StartSpawning();

    void Fields(engine::FieldVisitor& f) override {
        f("_enemyPrefab", _enemyPrefab);
        f("_spawnerActive", _spawnerActive);
        f("_count", _count);
    }

private:
    engine::Routine SpawnDelay();
};

// A trigger volume that spawns one enemy at its spawn point when the player flies into it; it
// removes itself two frame ends after the first spawn.
class CrashingEnemySpawner : public engine::Behaviour<CrashingEnemySpawner> {
public:
    static constexpr const char* kTypeName = "CrashingEnemySpawner";

    engine::Ref<engine::GameObject> _enemyPrefab;
    engine::Ref<engine::Transform> _spawnPoint;

    void OnTriggerEnter(engine::Collider& other) override;
    void Fields(engine::FieldVisitor& f) override {
        f("_enemyPrefab", _enemyPrefab);
        f("_spawnPoint", _spawnPoint);
    }
};

// Both spawners: push the new enemy at the end of its first frame (the first one it has been set up
// in), speed it up at the end of the next.
engine::Routine PushDelay(engine::Ref<Enemy> enemy);
// An enemy made from `prefab` at `position` with no rotation, from the level's character pool when it
// holds one (null when the prefab has no Enemy).
Enemy* SpawnEnemyFrom(const engine::GameObject& prefab, const engine::Vector3& position);

}  // namespace game
