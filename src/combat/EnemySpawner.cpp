#include "combat/EnemySpawner.h"

#include "characters/CharacterPool.h"
#include "characters/Enemy.h"
#include "characters/Player.h"
#include "flow/General.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"

namespace game {

using engine::Vector3;

Enemy* SpawnEnemyFrom(const engine::GameObject& prefab, const Vector3& position) {
    engine::GameObject& made = CharacterPool::Spawn(prefab, position, engine::math::Identity());
    Enemy* enemy = made.GetComponent<Enemy>();
    if (!enemy) engine::Log::Warn("Enemy spawner: ", prefab.name(), " has no Enemy");
    return enemy;
}

engine::Routine PushDelay(engine::Ref<Enemy> enemy) {
    co_await engine::EndOfFrame();
    // One made outside a fixed step is set up only at the next frame's start, which would make it
    // stand animated again: it is pushed at the end of its first frame set up.
    while (enemy && !enemy->IsSetUp()) co_await engine::EndOfFrame();
    if (Enemy* e = enemy.get()) e->Push();
    co_await engine::EndOfFrame();
    if (Enemy* e = enemy.get()) e->EnableSpeedUp();
}

void EnemySpawner::StartSpawning() {
    if (_spawnerActive) StartRoutine(SpawnDelay());
}

engine::Routine EnemySpawner::SpawnDelay() {
    // 1. Nothing left (a negative count still spawns one: the repeat test is > 0).
    if (_count == 0) co_return;
    // 2-3. Two seconds, then one fewer to go.
    co_await engine::Wait(kInterval);
    --_count;
    // 4. Ten above the player, a little off to the side.
    General* hub = General::Instance.get();
    Player* player = hub ? hub->Player.get() : nullptr;
    engine::GameObject* prefab = _enemyPrefab.get();
    if (player && prefab) {
        const Vector3 at = player->transform().position() +
                           Vector3(engine::Random::Range(-kSpread, kSpread), kHeight, engine::Random::Range(-kSpread, kSpread));
        // 5. Pushed and sped up once it is in the world.
        if (Enemy* enemy = SpawnEnemyFrom(*prefab, at)) StartRoutine(PushDelay(engine::Ref<Enemy>(enemy)));
    } else {
        engine::Log::Warn("Enemy spawner: ", player ? "no enemy template" : "no player", "; nothing spawned");
    }
    // 6. The next one.
    if (_count > 0) StartRoutine(SpawnDelay());
}

void CrashingEnemySpawner::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    engine::GameObject* prefab = _enemyPrefab.get();
    engine::Transform* point = _spawnPoint.get();
    if (!prefab) return;
    Enemy* enemy = SpawnEnemyFrom(*prefab, point ? point->position() : transform().position());
    if (!enemy) return;
    engine::Ref<CrashingEnemySpawner> self(this);
    engine::Ref<Enemy> made(enemy);
    StartRoutine([](engine::Ref<CrashingEnemySpawner> spawner, engine::Ref<Enemy> e) -> engine::Routine {
        co_await PushDelay(e);
        if (CrashingEnemySpawner* s = spawner.get()) engine::Destroy(s->gameObject());
    }(self, made));
}

}  // namespace game
