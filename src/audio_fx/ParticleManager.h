#pragma once
// Pools of ready-made impact effects (hit, fall, fall on a parachute) played at a world point;
// reached as ParticleManager::Instance, one per level scene. Every effect is made on the manager's
// first frame; a request restarts the oldest one of its pool at the new place, so play never
// allocates. The templates are settings the level content fills (the effects' looks live there).
#include <deque>

#include "audio_fx/PooledParticle.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace game {

// A pool's setting: the effect template (carrying a PooledParticle) and how many copies to keep.
struct PooledParticles {
    engine::Ref<PooledParticle> Particle;
    int Count = 3;
};

class ParticleManager : public engine::Behaviour<ParticleManager> {
public:
    static constexpr const char* kTypeName = "ParticleManager";
    static inline engine::Ref<ParticleManager> Instance;

    PooledParticles _hit, _fall, _fallOnParachute;

    void Hit(const engine::Vector3& point);
    void Fall(const engine::Vector3& point);
    void FallOnParachute(const engine::Vector3& point);
    // Plays the front effect of `pool` at `point` and moves it to the back. An empty pool (no
    // template set) plays nothing.
    void PlayParticle(const engine::Vector3& point, std::deque<engine::Ref<PooledParticle>>& pool);

    int HitCount() const { return _hits; }
    int FallCount() const { return _falls; }
    int FallOnParachuteCount() const { return _parachuteFalls; }
    const engine::Vector3& LastPoint() const { return _lastPoint; }
    const std::deque<engine::Ref<PooledParticle>>& hitParticles() const { return _hitParticles; }
    const std::deque<engine::Ref<PooledParticle>>& fallParticles() const { return _fallParticles; }
    const std::deque<engine::Ref<PooledParticle>>& fallOnParachuteParticles() const { return _fallOnParachuteParticles; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Fill(const PooledParticles& setting, std::deque<engine::Ref<PooledParticle>>& pool);

    std::deque<engine::Ref<PooledParticle>> _hitParticles, _fallParticles, _fallOnParachuteParticles;
    int _hits = 0, _falls = 0, _parachuteFalls = 0;
    engine::Vector3 _lastPoint{0};
};

}  // namespace game
