#include "characters/CharacterPool.h"

#include <algorithm>
#include <string>

#include "characters/ClonePortal.h"
#include "characters/Human.h"
#include "characters/PartsManager.h"
#include "characters/Player.h"
#include "combat/EnemySpawner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Parking.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"

namespace game {

using engine::GameObject;
using engine::Vector3;

namespace {

// Far above any level: a copy waiting there is out of every camera's way.
const Vector3 kParking(0, 5000, 0);

template <class F>
void ForEachObject(GameObject& o, F& visit) {
    visit(o);
    for (engine::Transform* child : o.transform().children()) ForEachObject(child->gameObject(), visit);
}

}  // namespace

CharacterPool::CharacterPool() = default;
// A copy starts empty: copies belong to the pool that made them.
CharacterPool::CharacterPool(const CharacterPool& o) : Behaviour(o) {}
CharacterPool::~CharacterPool() = default;

void CharacterPool::Awake() {
    SceneSingleton::Awake();
    // Copies are made under the pool, out of every camera's way: their bodies start there, since
    // moving a body later would wake it.
    transform().SetPosition(kParking);
}

void CharacterPool::Start() {
    // Sized from what the level can spawn, waiting to be switched on included: a spawner's count (a
    // negative count spawns one), one enemy per crashing spawner, a portal's multiplier less the player.
    for (EnemySpawner* s : engine::FindObjectsOfType<EnemySpawner>(true))
        if (const GameObject* templ = s->_enemyPrefab.get(); templ && s->_spawnerActive && s->_count != 0)
            Fill(*templ, s->_count < 0 ? 1 : s->_count);
    for (CrashingEnemySpawner* s : engine::FindObjectsOfType<CrashingEnemySpawner>(true))
        if (const GameObject* templ = s->_enemyPrefab.get()) Fill(*templ, 1);
    for (ClonePortal* p : engine::FindObjectsOfType<ClonePortal>(true))
        // A template that carries the player's own component is made into a clone only in play.
        if (const GameObject* templ = p->_clone.get(); templ && !p->IsUse() && !templ->GetComponent<Player>())
            Fill(*templ, p->_count - 1);
}

void CharacterPool::Fill(const GameObject& templ, int count) {
    Group* g = GroupOf(templ);
    if (!g) {
        _groups.push_back(std::make_unique<Group>());
        g = _groups.back().get();
        g->templ = const_cast<GameObject*>(&templ);
        g->pool = engine::ObjectPool(templ.name() + " copies");
        const PartsManager* parts = templ.GetComponentInChildren<PartsManager>(true);
        g->drawsSkin = parts && parts->WearsRandomSkin();
    }
    const int n = std::min(count, kMaxCopies - static_cast<int>(g->copies.size()));
    if (n <= 0) return;
    g->copies.reserve(g->copies.size() + static_cast<std::size_t>(n));
    // Made ahead of need, the copies draw nothing from the game's random source: the level's draws
    // (spawn points, drift turns, skins) come out as they would without the pool.
    const engine::Random::State kept = engine::Random::Save();
    g->pool.Fill(templ, n, &transform(), [g](GameObject& made) {
        Copy& c = g->copies.emplace_back();
        c.object = &made;
        c.character = made.GetComponent<Human>();
        // Met by nothing from the first step on; the rest is recorded once its setup has run.
        auto park = [&c](GameObject& o) {
            c.layers.emplace_back(&o, o.layer());
            o.SetLayer(engine::Layers::Parked);
        };
        ForEachObject(made, park);
    });
    engine::Random::Restore(kept);
    _waiting = true;
}

void CharacterPool::Update() {
    // The copies made this frame have been set up by now (the frame's starts ran before it).
    if (!_waiting) return;
    _waiting = false;
    for (auto& g : _groups)
        for (Copy& c : g->copies) {
            if (c.settling && !c.inPlay) {
                // Parked before its bodies joined the world (the level's first frame has no step), a
                // ragdoll's bodies join it awake: asleep once they are there, they cost no step.
                for (auto& [body, kinematic] : c.kinematic)
                    if (engine::Rigidbody* b = body.get(); b && !b->isKinematic()) b->Sleep();
            }
            c.settling = false;
            if (c.recorded || c.inPlay || !c.object) continue;
            if (Human* h = c.character.get(); h && !h->IsSetUp()) {
                _waiting = true;
                continue;
            }
            Record(c);
            Park(c);
            c.settling = true;
            _waiting = true;
        }
}

void CharacterPool::Record(Copy& c) {
    auto record = [&c](GameObject& o) {
        // What the setup added (the dress) is not parked yet.
        if (o.layer() != engine::Layers::Parked) c.layers.emplace_back(&o, o.layer());
        c.active.emplace_back(&o, o.activeSelf());
        engine::Transform& t = o.transform();
        c.poses.push_back({&t, t.parent(), t.localPosition(), t.localScale(), t.localRotation()});
        for (auto& component : o.components()) {
            if (auto* body = engine::ComponentCast<engine::Rigidbody>(component.get()))
                c.kinematic.emplace_back(body, body->isKinematic());
            else if (!engine::StaysOnWhenParked(*component))
                c.enabled.emplace_back(component.get(), component->enabled());
        }
    };
    ForEachObject(*c.object, record);
    c.recorded = true;
}

// Left where it is: moving its bodies would wake them. The Parked layer stills them (a body put on
// it sleeps from the next step, its velocities cleared), bodies not yet in the world included.
void CharacterPool::Park(Copy& c) {
    for (auto& [component, on] : c.enabled)
        if (engine::Component* k = component.get()) k->SetEnabled(false);
    for (auto& [o, layer] : c.layers)
        if (GameObject* object = o.get()) object->SetLayer(engine::Layers::Parked);
}

void CharacterPool::Unpark(Copy& c, const Vector3& position, const engine::Quaternion& rotation) {
    // 1. Every pose as it was recorded (bodies follow their transforms), the root at the spawn point.
    for (const Copy::Pose& p : c.poses)
        if (engine::Transform* t = p.transform.get()) {
            t->SetLocalPosition(p.position);
            t->SetLocalRotation(p.rotation);
            t->SetLocalScale(p.scale);
        }
    engine::Transform& root = c.object->transform();
    if (root.parent()) root.SetParent(nullptr, false);
    root.SetPosition(position);
    root.SetRotation(rotation);
    // 2. Still bodies, kinematic as they were.
    for (auto& [b, kinematic] : c.kinematic)
        if (engine::Rigidbody* body = b.get()) {
            body->SetIsKinematic(kinematic);
            if (kinematic) continue;
            body->SetVelocity(Vector3(0));
            body->SetAngularVelocity(Vector3(0));
        }
    // 3. Shown and switched on as it was; back on its layers, so its bodies wake at the next step.
    for (auto& [o, on] : c.active)
        if (GameObject* object = o.get(); object && object->activeSelf() != on) object->SetActive(on);
    for (auto& [component, on] : c.enabled)
        if (engine::Component* k = component.get()) k->SetEnabled(on);
    for (auto& [o, layer] : c.layers)
        if (GameObject* object = o.get()) object->SetLayer(layer);
    for (auto& [b, kinematic] : c.kinematic)
        if (engine::Rigidbody* body = b.get(); body && !kinematic) body->WakeUp();
}

GameObject* CharacterPool::Take(const GameObject& templ, const Vector3& position, const engine::Quaternion& rotation) {
    Group* g = GroupOf(templ);
    GameObject* made = g ? g->pool.TakeFree() : nullptr;
    Copy* c = made ? CopyOf(*made) : nullptr;
    if (!c) return nullptr;
    c->inPlay = true;
    ++c->lease;
    // The draw a new instance makes as it wakes, so that the draws after it stay as they were.
    if (g->drawsSkin) PartsManager::DrawRandomSkin();
    if (c->recorded) {
        Unpark(*c, position, rotation);
        return made;
    }
    // Taken before its setup ran: it goes into play as a new instance does (and is not reused).
    for (auto& [o, layer] : c->layers)
        if (GameObject* object = o.get()) object->SetLayer(layer);
    made->transform().SetParent(nullptr, false);
    made->transform().SetPosition(position);
    made->transform().SetRotation(rotation);
    return made;
}

bool CharacterPool::Whole(const Copy& c) {
    for (const Copy::Pose& p : c.poses) {
        const engine::Transform* t = p.transform.get();
        if (!t || (t != &c.object->transform() && t->parent() != p.parent.get())) return false;
    }
    for (auto& [component, on] : c.enabled)
        if (!component) return false;
    for (auto& [body, kinematic] : c.kinematic)
        if (!body) return false;
    const Human* h = c.character.get();
    return !h || h->CanBeReused();
}

void CharacterPool::DropStrangers(Copy& c, engine::Transform& t) {
    for (engine::Transform* child : t.children()) {
        const bool known = std::any_of(c.poses.begin(), c.poses.end(),
                                       [child](const Copy::Pose& p) { return p.transform.get() == child; });
        if (known)
            DropStrangers(c, *child);
        else
            engine::Destroy(child->gameObject());  // an effect attached in play
    }
}

bool CharacterPool::Return(GameObject& copy) {
    Copy* c = CopyOf(copy);
    if (!c || !c->inPlay || !c->recorded || !Whole(*c)) return false;
    Group* g = GroupOf(*c);
    // Nothing it started in play goes on (routines, shakes); what play attached to it goes.
    for (auto& [component, on] : c->enabled)
        if (engine::Component* k = component.get()) k->StopAllRoutines();
    for (auto& [o, on] : c->active)
        if (GameObject* object = o.get(); object && engine::Tweens::IsTweening(*object)) engine::Tweens::Kill(*object);
    DropStrangers(*c, copy.transform());
    if (Human* h = c->character.get()) h->ResetForReuse();
    Park(*c);
    c->inPlay = false;
    ++c->lease;
    if (g) g->pool.Return(copy);
    return true;
}

GameObject& CharacterPool::Spawn(const GameObject& templ, const Vector3& position, const engine::Quaternion& rotation) {
    if (CharacterPool* pool = Instance.get()) {
        if (GameObject* made = pool->Take(templ, position, rotation)) return *made;
        if (Group* g = pool->GroupOf(templ); g && !g->warned) {
            g->warned = true;
            engine::Log::Info("Character pool: no free copy of ", templ.name(), " left; more are made in play");
        }
    }
    return engine::Instantiate(templ, position, rotation);
}

void CharacterPool::Remove(GameObject& character) {
    CharacterPool* pool = Instance.get();
    if (!pool || !pool->Return(character)) engine::Destroy(character);
}

std::uint32_t CharacterPool::Lease(const GameObject& character) {
    CharacterPool* pool = Instance.get();
    const Copy* c = pool ? pool->CopyOf(character) : nullptr;
    return c ? c->lease : 0;
}

CharacterPool::Group* CharacterPool::GroupOf(const GameObject& templ) const {
    for (auto& g : _groups)
        if (g->templ.get() == &templ) return g.get();
    return nullptr;
}

CharacterPool::Group* CharacterPool::GroupOf(const Copy& c) const {
    for (auto& g : _groups)
        for (const Copy& k : g->copies)
            if (&k == &c) return g.get();
    return nullptr;
}

CharacterPool::Copy* CharacterPool::CopyOf(const GameObject& object) {
    for (auto& g : _groups)
        for (Copy& c : g->copies)
            if (c.object.get() == &object) return &c;
    return nullptr;
}

int CharacterPool::size(const GameObject& templ) const {
    const Group* g = GroupOf(templ);
    return g ? g->pool.size() : 0;
}

int CharacterPool::inUse(const GameObject& templ) const {
    const Group* g = GroupOf(templ);
    return g ? g->pool.inUse() : 0;
}

}  // namespace game
