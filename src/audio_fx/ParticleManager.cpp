#include "audio_fx/ParticleManager.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace game {

void ParticleManager::Awake() { Instance = this; }

void ParticleManager::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void ParticleManager::Start() {
    Fill(_hit, _hitParticles);
    Fill(_fall, _fallParticles);
    Fill(_fallOnParachute, _fallOnParachuteParticles);
}

void ParticleManager::Fill(const PooledParticles& setting, std::deque<engine::Ref<PooledParticle>>& pool) {
    PooledParticle* original = setting.Particle.get();
    if (!original) return;
    for (int i = 0; i < setting.Count; ++i) {
        engine::GameObject& copy = engine::Instantiate(original->gameObject(), &transform());
        auto* p = copy.GetComponent<PooledParticle>();
        if (!p) continue;
        p->Initialize();
        pool.push_back(p);
    }
}

void ParticleManager::PlayParticle(const engine::Vector3& point, std::deque<engine::Ref<PooledParticle>>& pool) {
    // Entries destroyed with their objects drop out of the rotation.
    while (!pool.empty() && !pool.front()) pool.pop_front();
    if (pool.empty()) return;
    // Rotated in place: popping and pushing a deque allocates a block every few dozen turns.
    std::rotate(pool.begin(), pool.begin() + 1, pool.end());
    pool.back()->Play(point);
}

void ParticleManager::Hit(const engine::Vector3& point) {
    ++_hits;
    _lastPoint = point;
    PlayParticle(point, _hitParticles);
}

void ParticleManager::Fall(const engine::Vector3& point) {
    ++_falls;
    _lastPoint = point;
    PlayParticle(point, _fallParticles);
}

void ParticleManager::FallOnParachute(const engine::Vector3& point) {
    ++_parachuteFalls;
    _lastPoint = point;
    PlayParticle(point, _fallOnParachuteParticles);
}

void ParticleManager::Fields(engine::FieldVisitor& f) {
    f("_hit.Particle", _hit.Particle);
    f("_hit.Count", _hit.Count);
    f("_fall.Particle", _fall.Particle);
    f("_fall.Count", _fall.Count);
    f("_fallOnParachute.Particle", _fallOnParachute.Particle);
    f("_fallOnParachute.Count", _fallOnParachute.Count);
}

}  // namespace game
