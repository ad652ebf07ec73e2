#include "audio_fx/ParticleManager.h"

#include <algorithm>

#include "level_objects/Coin.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace game {

// A copy starts with no pools of its own: copies belong to the manager that made them.
ParticleManager::ParticleManager(const ParticleManager& o)
    : Behaviour(o), _hit(o._hit), _fall(o._fall), _fallOnParachute(o._fallOnParachute) {}

void ParticleManager::Start() {
    Fill(_hit, _hitParticles);
    Fill(_fall, _fallParticles);
    Fill(_fallOnParachute, _fallOnParachuteParticles);
    // One-off effects the level's objects will play: copies for as many as may play at once.
    std::vector<std::pair<const engine::ParticleSystem*, int>> wanted;
    for (Coin* coin : engine::FindObjectsOfType<Coin>()) {
        const engine::ParticleSystem* sparkle = coin->_coinPickVFX.get();
        if (!sparkle) continue;
        auto it = std::find_if(wanted.begin(), wanted.end(), [&](const auto& w) { return w.first == sparkle; });
        if (it == wanted.end())
            wanted.emplace_back(sparkle, 1);
        else
            ++it->second;
    }
    for (auto& [effect, count] : wanted) PrepareOnce(*effect, count);
}

ParticleManager::Once* ParticleManager::OnceFor(const engine::ParticleSystem& effect) {
    for (Once& o : _once)
        if (o.effect == &effect) return &o;
    return nullptr;
}

void ParticleManager::PrepareOnce(const engine::ParticleSystem& effect, int copies) {
    Once* once = OnceFor(effect);
    const int have = once ? once->copies.size() : 0;
    const int more = std::min(copies, kOnceCopies) - have;
    if (more <= 0) return;
    if (!once) {
        _once.push_back({&effect, engine::ObjectPool(std::string(effect.name()) + " copies")});
        once = &_once.back();
    }
    once->copies.Fill(effect.gameObject(), more, &transform(), [](engine::GameObject& copy) { copy.SetActive(false); });
    int total = 0;
    for (const Once& o : _once) total += o.copies.size();
    _playing.reserve(static_cast<std::size_t>(total));
}

int ParticleManager::OnceCopies(const engine::ParticleSystem& effect) const {
    for (const Once& o : _once)
        if (o.effect == &effect) return o.copies.size();
    return 0;
}

void ParticleManager::PlayOnce(const engine::ParticleSystem& effect, const engine::Vector3& point, float life) {
    ParticleManager* self = Instance.get();
    Once* once = self ? self->OnceFor(effect) : nullptr;
    engine::GameObject* copy = once ? once->copies.Take() : nullptr;
    if (!copy) {
        engine::GameObject& fresh = engine::Instantiate(effect.gameObject(), point, engine::math::Identity());
        engine::Destroy(fresh, life);
        return;
    }
    // Restarted from its beginning, even when it was still playing (the oldest, taken back).
    copy->SetActive(false);
    copy->transform().SetPosition(point);
    copy->transform().SetRotation(engine::math::Identity());
    copy->SetActive(true);
    const double until = engine::Time::time() + life;
    for (Playing& p : self->_playing)
        if (p.copy.get() == copy) {
            p.until = until;
            return;
        }
    self->_playing.push_back({engine::Ref<engine::GameObject>(copy), static_cast<std::size_t>(once - self->_once.data()), until});
}

void ParticleManager::Update() {
    const double now = engine::Time::time();
    for (std::size_t i = 0; i < _playing.size();) {
        Playing& p = _playing[i];
        engine::GameObject* copy = p.copy.get();
        if (copy && p.until > now) {
            ++i;
            continue;
        }
        if (copy) {
            copy->SetActive(false);
            _once[p.pool].copies.Return(*copy);
        }
        p = _playing.back();
        _playing.pop_back();
    }
}

void ParticleManager::Fill(const PooledParticles& setting, engine::ObjectPool& pool) {
    PooledParticle* original = setting.Particle.get();
    if (!original) return;
    pool.Fill(original->gameObject(), setting.Count, &transform(), [](engine::GameObject& copy) {
        if (auto* p = copy.GetComponent<PooledParticle>()) p->Initialize();
    });
}

void ParticleManager::PlayParticle(const engine::Vector3& point, engine::ObjectPool& pool) {
    // Taken and given back at once: the pool hands them out in turn, skipping destroyed ones.
    engine::GameObject* copy = pool.Take();
    if (!copy) return;
    pool.Return(*copy);
    if (auto* p = copy->GetComponent<PooledParticle>()) p->Play(point);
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
