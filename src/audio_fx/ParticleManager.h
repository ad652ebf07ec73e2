#pragma once
// Pools of ready-made impact effects (hit, fall, fall on a parachute) played at a world point;
// reached as ParticleManager::Instance, one per level scene. Every effect is made on the manager's
// first frame; a request restarts the one of its pool played longest ago at the new place, so play
// never allocates. The templates are settings the level content fills (the effects' looks live there).
// It also keeps copies of the one-off effects the level's objects play (a coin's sparkle), made on
// the same first frame for every template they name: a copy plays for its life and is put away.
// And copies of the effects played under a parent or at a point for as long as their user wants
// (flames on a part, a muzzle flash, a blast): Spawn, made by PrepareEffect for the templates the
// level's objects and weapons will play.
#include <cstdint>
#include <vector>

#include "audio_fx/PooledParticle.h"
#include "audio_fx/SpawnedEffect.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectPool.h"
#include "platform/engine/SceneSingleton.h"
#include "platform/render/ParticleSystem.h"

namespace game {

// A pool's setting: the effect template (carrying a PooledParticle) and how many copies to keep.
struct PooledParticles {
    engine::Ref<PooledParticle> Particle;
    int Count = 3;
};

class ParticleManager : public engine::Behaviour<ParticleManager, engine::SceneSingleton<ParticleManager>> {
public:
    static constexpr const char* kTypeName = "ParticleManager";

    PooledParticles _hit, _fall, _fallOnParachute;

    void Hit(const engine::Vector3& point);
    void Fall(const engine::Vector3& point);
    void FallOnParachute(const engine::Vector3& point);
    // Plays the effect of `pool` played longest ago at `point`. An empty pool (no template set)
    // plays nothing.
    void PlayParticle(const engine::Vector3& point, engine::ObjectPool& pool);

    int HitCount() const { return _hits; }
    int FallCount() const { return _falls; }
    int FallOnParachuteCount() const { return _parachuteFalls; }
    const engine::Vector3& LastPoint() const { return _lastPoint; }
    const engine::ObjectPool& hitParticles() const { return _hitParticles; }
    const engine::ObjectPool& fallParticles() const { return _fallParticles; }
    const engine::ObjectPool& fallOnParachuteParticles() const { return _fallOnParachuteParticles; }

    // Plays `effect` once at `point` for `life` seconds (scaled): a copy made on the first frame when
    // the level declared the template (the oldest playing one when all are out), else a fresh copy.
    // Works without a manager too (a fresh copy).
    static void PlayOnce(const engine::ParticleSystem& effect, const engine::Vector3& point, float life);
    // Copies of `effect` to keep for PlayOnce (at most kOnceCopies; the first frame calls it for coins).
    void PrepareOnce(const engine::ParticleSystem& effect, int copies);
    static constexpr int kOnceCopies = 12;
    int OnceCopies(const engine::ParticleSystem& effect) const;

    // A playing copy of `effect` placed as Instantiate(effect, parent) places a new instance (or as
    // Instantiate(effect, position, rotation, parent)): one of the copies PrepareEffect made, the
    // free one used longest ago or, when every one is in use, the one taken longest ago (a debug
    // line says so once); a fresh instance when the level made none. Awake or not, a copy makes the
    // draw from the game's random source that a new instance makes as it wakes.
    static SpawnedEffect Spawn(const engine::ParticleSystem& effect, engine::Transform* parent);
    static SpawnedEffect Spawn(const engine::ParticleSystem& effect, const engine::Vector3& position,
                               const engine::Quaternion& rotation, engine::Transform* parent);
    // Ends what Spawn gave after `delay` seconds (scaled): a kept copy goes back under the manager,
    // inactive; a fresh instance is destroyed. A kept copy taken again since is left alone.
    static void End(const SpawnedEffect& effect, float delay = 0);
    // `copies` more copies of `effect` for Spawn (at most kSpawnCopies of a template in all), made
    // now, aside from the game's random source.
    void PrepareEffect(const engine::ParticleSystem& effect, int copies);
    static constexpr int kSpawnCopies = 32;
    int EffectCopies(const engine::ParticleSystem& effect) const;

    void Start() override;
    void Update() override;
    ParticleManager() = default;
    ParticleManager(const ParticleManager& o);
    void Fields(engine::FieldVisitor& f) override;

private:
    void Fill(const PooledParticles& setting, engine::ObjectPool& pool);
    void PrepareEffectsOnParts();
    void MakeRoomOnParts();

    struct Once {
        const engine::ParticleSystem* effect;
        engine::ObjectPool copies;
    };
    struct Playing {
        engine::Ref<engine::GameObject> copy;
        std::size_t pool;  // index in _once
        double until;
    };
    Once* OnceFor(const engine::ParticleSystem& effect);

    // What the manager keeps beside each copy of a Spawned pool, in the pool's order.
    struct Kept {
        std::vector<engine::Ref<engine::ParticleSystem>> systems;  // its effects, in waking order
        std::uint64_t lease = 0;  // its latest use (0: never taken)
        double until = 0;         // when it goes back, while out and ending
        bool out = false, ending = false;
    };
    struct Spawned {
        const engine::ParticleSystem* effect;
        engine::ObjectPool copies;
        std::vector<Kept> kept;
        // The kept state of `copy`, one of this pool's; null otherwise.
        Kept* KeptOf(const engine::GameObject& copy);
    };
    Spawned* SpawnedFor(const engine::ParticleSystem& effect);
    SpawnedEffect Place(engine::GameObject& copy, Kept& kept, const engine::ParticleSystem& effect,
                        engine::Transform* parent, const engine::Vector3* position, const engine::Quaternion* rotation);
    void PutAway(Spawned& spawned, std::size_t i);
    static SpawnedEffect SpawnAny(const engine::ParticleSystem& effect, engine::Transform* parent,
                                  const engine::Vector3* position, const engine::Quaternion* rotation);

    engine::ObjectPool _hitParticles{"Hit effects"}, _fallParticles{"Fall effects"},
        _fallOnParachuteParticles{"Parachute fall effects"};
    std::vector<Once> _once;
    std::vector<Playing> _playing;  // room for every copy, made with them
    std::vector<Spawned> _spawned;
    std::uint64_t _leases = 0;
    int _partsRoom = 0;  // room still to make under the parts' pieces on the first update
    int _hits = 0, _falls = 0, _parachuteFalls = 0;
    engine::Vector3 _lastPoint{0};
};

}  // namespace game
