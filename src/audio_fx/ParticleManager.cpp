/*
 * Keeps copies of particle effects ready so that playing one in a level can reuse an object
 * instead of creating it. Start fills the pools from the settings and from what the scene's coins
 * and lasers may ask for. Impact effects are taken and returned within one call, one-off effects
 * are switched off by Update at a deadline, and attached effects are lent to a parent under a
 * lease number until End. When no pool or copy is available, the one-off and attached kinds fall
 * back to a new instance. Pools are found by the address of the template effect, so callers must
 * pass the same template that was prepared.
 */
#include "audio_fx/ParticleManager.h"

#include <algorithm>

#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "level_objects/Coin.h"
#include "level_objects/Laser.h"
#include "save/BodyPartIndex.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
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
    // Counts the coins that share each sparkle template: 12 coins with one template make a single
    // entry of 12, which PrepareOnce then cuts to its cap.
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
    PrepareEffectsOnParts();
}

// Flames and sparks that the level's lasers put on parts: a part in a flame catches a new fire
// every frame, each burning for four seconds, so flames get every copy; a shock comes once a part.
void ParticleManager::PrepareEffectsOnParts() {
    bool flames = false, shocks = false;
    for (Laser* laser : engine::FindObjectsOfType<Laser>()) {
        flames = flames || laser->_type == Laser::Type::Flamethrower;
        shocks = shocks || laser->_type == Laser::Type::Electricity;
    }
    // Flames take precedence when a level has both kinds of laser. The room itself is made by the
    // first Update, which takes any value above zero as work still to do.
    _partsRoom = flames ? kSpawnCopies : shocks ? 1 : 0;
    if (!flames && !shocks) return;
    for (PartsManager* parts : engine::FindObjectsOfType<PartsManager>()) {
        // The requests of several characters add up inside PrepareEffect, up to its cap, so
        // characters that share a template share one pool.
        if (flames && parts->FireEffect()) PrepareEffect(*parts->FireEffect(), kSpawnCopies);
        if (shocks && parts->ElectricityEffect()) PrepareEffect(*parts->ElectricityEffect(), kBodyPartCount);
    }
}

// Room under each piece a part may show for the copies attached to it (flames pile up), once the
// first frame has dressed the level's characters.
void ParticleManager::MakeRoomOnParts() {
    // Both renderers of a part get the room, since either may be the one an effect is attached to.
    // Parts and renderers that are not set are skipped.
    for (PartsManager* parts : engine::FindObjectsOfType<PartsManager>())
        for (PartOfBody* part : parts->Parts())
            if (part)
                for (engine::SkinnedMeshRenderer* r : {part->SkinnedRenderer.get(), part->SkeletionskinnedRenderer.get()})
                    if (r) r->transform().ReserveChildren(r->transform().childCount() + _partsRoom);
    // Zero marks the work as done, so Update does not reserve again in later frames.
    _partsRoom = 0;
}

// Gives a pointer into the vector, valid only until another pool is added to it.
ParticleManager::Once* ParticleManager::OnceFor(const engine::ParticleSystem& effect) {
    for (Once& o : _once)
        if (o.effect == &effect) return &o;
    return nullptr;
}

void ParticleManager::PrepareOnce(const engine::ParticleSystem& effect, int copies) {
    Once* once = OnceFor(effect);
    const int have = once ? once->copies.size() : 0;
    // Here the request is a total, not an addition: with 3 copies made and 5 asked for, 2 more are
    // made, if the cap allows. PrepareEffect adds instead.
    const int more = std::min(copies, kOnceCopies) - have;
    if (more <= 0) return;
    if (!once) {
        _once.push_back({&effect, engine::ObjectPool(std::string(effect.name()) + " copies")});
        // Fetched again after the push, which may have moved the elements.
        once = &_once.back();
    }
    once->copies.Fill(effect.gameObject(), more, &transform(), [](engine::GameObject& copy) { copy.SetActive(false); });
    int total = 0;
    for (const Once& o : _once) total += o.copies.size();
    // Room for one entry per copy, which is enough because PlayOnce reuses the entry of a copy
    // that is already listed.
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
        // The fallback instance belongs to no pool, so it is destroyed after its life instead of
        // being returned.
        engine::Destroy(fresh, life);
        return;
    }
    // Restarted from its beginning, even when it was still playing (the oldest, taken back).
    copy->SetActive(false);
    copy->transform().SetPosition(point);
    copy->transform().SetRotation(engine::math::Identity());
    copy->SetActive(true);
    const double until = engine::Time::time() + life;
    // A copy taken back while playing keeps its one entry with a later deadline. Started at 10 for
    // 4 seconds and taken again at 12, it must run to 16; a second entry would leave the old one
    // to switch it off at 14.
    for (Playing& p : self->_playing)
        if (p.copy.get() == copy) {
            p.until = until;
            return;
        }
    // The pool is stored as an index, because a pointer would dangle if the vector of pools grew.
    self->_playing.push_back({engine::Ref<engine::GameObject>(copy), static_cast<std::size_t>(once - self->_once.data()), until});
}

ParticleManager::Spawned* ParticleManager::SpawnedFor(const engine::ParticleSystem& effect) {
    for (Spawned& s : _spawned)
        if (s.effect == &effect) return &s;
    return nullptr;
}

void ParticleManager::PrepareEffect(const engine::ParticleSystem& effect, int copies) {
    Spawned* spawned = SpawnedFor(effect);
    if (!spawned)
        spawned = &_spawned.emplace_back(Spawned{&effect, engine::ObjectPool(std::string("Effect pool of ") + effect.name()), {}});
    const int have = spawned->copies.made();
    // The request is added to what exists and the sum is capped: with 4 made and 4 more asked for,
    // the target is 8 or the cap, whichever is smaller.
    const int more = std::min(have + copies, kSpawnCopies) - have;
    if (more <= 0) return;
    spawned->kept.reserve(static_cast<std::size_t>(kSpawnCopies));
    transform().ReserveChildren(transform().childCount() + more);
    // Made aside: the copies wake here, and each use draws what a new instance would.
    const engine::Random::State kept = engine::Random::Save();
    spawned->copies.Fill(effect.gameObject(), more, &transform(), [spawned](engine::GameObject& copy) {
        // One record is added per copy, in the order the copies are made, so both lists share an
        // index. KeptOf, PutAway and End rely on that. The particle systems are gathered now so
        // that Place need not search for them at each use.
        Kept& k = spawned->kept.emplace_back();
        for (engine::ParticleSystem* p : copy.GetComponentsInChildren<engine::ParticleSystem>(true))
            k.systems.emplace_back(p);
        copy.SetActive(false);
    });
    // Puts the random sequence back where it was, so the number of copies made ahead does not
    // change what the level draws later.
    engine::Random::Restore(kept);
}

int ParticleManager::EffectCopies(const engine::ParticleSystem& effect) const {
    for (const Spawned& s : _spawned)
        if (s.effect == &effect) return s.copies.made();
    return 0;
}

ParticleManager::Kept* ParticleManager::Spawned::KeptOf(const engine::GameObject& copy) {
    for (int i = 0; i < copies.made(); ++i)
        if (copies.Copy(i) == &copy) return &kept[static_cast<std::size_t>(i)];
    return nullptr;
}

// Makes a reused copy look like a new instance: switched off, put under the parent with the
// template's local values, moved to the asked pose if there is one, reseeded and switched on.
// Activation comes last so that the effect starts in its final place.
SpawnedEffect ParticleManager::Place(engine::GameObject& copy, Kept& kept, const engine::ParticleSystem& effect,
                                     engine::Transform* parent, const engine::Vector3* position,
                                     const engine::Quaternion* rotation) {
    copy.SetActive(false);  // restarted from its beginning when it was taken back in use
    // Where a new instance would stand: the template's local values under the parent, then the pose asked.
    const engine::Transform& from = effect.gameObject().transform();
    engine::Transform& t = copy.transform();
    t.SetParent(parent, false);
    t.SetLocalPosition(from.localPosition());
    t.SetLocalRotation(from.localRotation());
    t.SetLocalScale(from.localScale());
    if (position) t.SetPosition(*position);
    if (rotation) t.SetRotation(*rotation);
    for (auto& system : kept.systems)
        if (engine::ParticleSystem* p = system.get()) p->Reseed();
    // A new number for each use makes older handles to the same copy stale, so an End from an
    // earlier user cannot stop this one.
    kept.lease = ++_leases;
    kept.out = true;
    // Drops a delayed end left by the previous user, which Update would otherwise apply to the new
    // use.
    kept.ending = false;
    copy.SetActive(true);
    return {engine::Ref<engine::GameObject>(&copy), kept.lease};
}

void ParticleManager::PutAway(Spawned& spawned, std::size_t i) {
    Kept& kept = spawned.kept[i];
    // Cleared before the copy is checked, so that Update does not come back to a destroyed copy in
    // every frame.
    kept.out = kept.ending = false;
    engine::GameObject* copy = spawned.copies.Copy(static_cast<int>(i));
    if (!copy) return;
    spawned.copies.Return(*copy);
    copy->SetActive(false);
    // Back under the manager, so an idle copy no longer hangs on the object it was lent to.
    copy->transform().SetParent(&transform(), false);
}

SpawnedEffect ParticleManager::SpawnAny(const engine::ParticleSystem& effect, engine::Transform* parent,
                                        const engine::Vector3* position, const engine::Quaternion* rotation) {
    ParticleManager* self = Instance.get();
    Spawned* spawned = self ? self->SpawnedFor(effect) : nullptr;
    if (engine::GameObject* copy = spawned ? spawned->copies.Take() : nullptr)
        return self->Place(*copy, *spawned->KeptOf(*copy), effect, parent, position, rotation);
    // The two Spawn overloads pass either both position and rotation or neither, so testing the
    // pair covers both forms.
    engine::GameObject& fresh = position && rotation
                                    ? engine::Instantiate(effect.gameObject(), *position, *rotation, parent)
                                    : engine::Instantiate(effect.gameObject(), parent);
    // Lease 0 marks an instance from outside the pools, and End destroys such an instance.
    return {engine::Ref<engine::GameObject>(&fresh), 0};
}

SpawnedEffect ParticleManager::Spawn(const engine::ParticleSystem& effect, engine::Transform* parent) {
    return SpawnAny(effect, parent, nullptr, nullptr);
}

SpawnedEffect ParticleManager::Spawn(const engine::ParticleSystem& effect, const engine::Vector3& position,
                                     const engine::Quaternion& rotation, engine::Transform* parent) {
    return SpawnAny(effect, parent, &position, &rotation);
}

// Ends a spawned effect now or after a delay. A pooled copy is put away only if the handle still
// holds its current lease: a handle with lease 3 does nothing once the copy has been lent again as
// lease 7. A handle whose object is gone is ignored, and an instance that belongs to no pool is
// destroyed.
void ParticleManager::End(const SpawnedEffect& effect, float delay) {
    engine::GameObject* copy = effect.get();
    if (!copy) return;
    ParticleManager* self = Instance.get();
    if (effect.lease != 0 && self)
        for (Spawned& s : self->_spawned)
            for (int i = 0; i < s.copies.made(); ++i) {
                if (s.copies.Copy(i) != copy) continue;
                Kept& k = s.kept[static_cast<std::size_t>(i)];
                if (k.lease != effect.lease || !k.out) return;  // since taken for another use
                if (delay <= 0) {
                    self->PutAway(s, static_cast<std::size_t>(i));
                } else {
                    // Only marked here; Update puts the copy away in the first frame at or after
                    // this time, unless it is taken for another use before then.
                    k.ending = true;
                    k.until = engine::Time::time() + delay;
                }
                return;
            }
    engine::Destroy(*copy, delay);
}

void ParticleManager::Update() {
    if (_partsRoom > 0) MakeRoomOnParts();
    const double now = engine::Time::time();
    for (Spawned& s : _spawned)
        for (std::size_t i = 0; i < s.kept.size(); ++i)
            if (s.kept[i].out && s.kept[i].ending && s.kept[i].until <= now) PutAway(s, i);
    // The index moves on only past entries that stay. A finished entry is overwritten by the last
    // one, which must then be looked at in the same place: when A of A, B, C ends, the list
    // becomes C, B and index 0 is read again.
    for (std::size_t i = 0; i < _playing.size();) {
        Playing& p = _playing[i];
        engine::GameObject* copy = p.copy.get();
        if (copy && p.until > now) {
            ++i;
            continue;
        }
        // An entry whose copy was destroyed is simply dropped, as there is nothing to switch off
        // or return.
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
    // Without a template the pool stays unfilled, and PlayParticle does nothing when it gets no
    // copy from it.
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
    // The count and the point are recorded whether or not a copy is available to play, and the
    // fall methods do the same.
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

// Only the settings are listed; the pools are working state that Start builds from them.
void ParticleManager::Fields(engine::FieldVisitor& f) {
    f("_hit.Particle", _hit.Particle);
    f("_hit.Count", _hit.Count);
    f("_fall.Particle", _fall.Particle);
    f("_fall.Count", _fall.Count);
    f("_fallOnParachute.Particle", _fallOnParachute.Particle);
    f("_fallOnParachute.Count", _fallOnParachute.Count);
}

}  // namespace game
