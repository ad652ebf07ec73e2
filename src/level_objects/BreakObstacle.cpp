/*
 * Swaps an intact piece for its shards and then runs their whole life as one routine. Start parks
 * the shards, recording each layer and renderer it changes; Break undoes exactly those changes and
 * starts Shattering, which releases, drops, shrinks and destroys them over several seconds. If
 * nothing was parked, Break still works: the recorded lists are empty and activating the parent
 * shows the shards.
 */
#include "level_objects/BreakObstacle.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void BreakObstacle::Start() { ParkShards(); }

void BreakObstacle::ParkShards() {
    engine::GameObject* parent = _shardsParent.get();
    // Parking is skipped when the parent is already active, since its shards are then in play, and
    // when a list exists, since a second pass would record Parked as the original layer.
    if (_isBreak || !parent || parent->activeSelf() || !_parked.empty()) return;
    // Hidden and out of play on the Parked layer, but in the physics world from now on.
    std::vector<engine::Transform*> walk;
    for (auto& s : _shards)
        if (engine::Transform* shard = s.get()) {
            walk.push_back(shard);
            for (engine::Collider* c : shard->gameObject().GetComponents<engine::Collider>()) _shardColliders.emplace_back(c);
        }
    // SetLayer is applied object by object, so the walk visits every descendant and saves each
    // one's own layer.
    while (!walk.empty()) {
        engine::Transform* t = walk.back();
        walk.pop_back();
        _parked.push_back({engine::Ref<engine::GameObject>(&t->gameObject()), t->gameObject().layer()});
        t->gameObject().SetLayer(engine::Layers::Parked);
        for (engine::Transform* child : t->children()) walk.push_back(child);
    }
    // Only renderers enabled now are recorded, so one that was already off stays off after the
    // break.
    for (engine::MeshRenderer* r : parent->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (r->enabled()) {
            _hidden.emplace_back(r);
            r->SetEnabled(false);
        }
    // Activation comes last, so the shards enter the world already hidden and on the Parked layer.
    parent->SetActive(true);
}

void BreakObstacle::UnparkShards() {
    for (Parked& p : _parked)
        if (engine::GameObject* o = p.object.get()) o->SetLayer(p.layer);
    for (auto& r : _hidden)
        if (engine::MeshRenderer* renderer = r.get()) renderer->SetEnabled(true);
}

void BreakObstacle::Break(engine::GameObject& collisiton) {
    if (_isBreak) return;
    _isBreak = true;
    if (engine::GameObject* whole = _firtsObject.get()) whole->SetActive(false);
    UnparkShards();
    if (engine::GameObject* shards = _shardsParent.get()) shards->SetActive(true);
    // The position is passed by value, so the routine does not need the touching object to outlive
    // this call.
    StartRoutine(Shattering(collisiton.transform().position()));
}

engine::Routine BreakObstacle::Shattering(engine::Vector3 p) {
    // 1. Let the touch finish, then stop the intact piece from colliding.
    co_await engine::EndOfFrame();
    co_await engine::FixedStep();
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);

    // 2. Release the shards three per frame, in list order.
    for (std::size_t i = 0; i < _shards.size(); i += 3) {
        // The bound keeps a short last group in range: seven shards go as 0-2, 3-5 and 6.
        for (std::size_t j = i; j < std::min(i + 3, _shards.size()); ++j) {
            engine::Transform* shard = _shards[j].get();
            if (!shard) continue;
            if (auto* body = shard->gameObject().GetComponent<engine::Rigidbody>()) {
                // A kinematic body ignores forces, so this must precede the explosion.
                body->SetIsKinematic(false);
                body->AddExplosionForce(4, p, 15, 0.2f, engine::ForceMode::VelocityChange);
            }
        }
        co_await engine::EndOfFrame();
    }

    // 3. After a second the shards stop colliding and fall through the level.
    co_await engine::Wait(1);
    if (!_parked.empty()) {
        for (auto& c : _shardColliders)
            if (engine::Collider* collider = c.get()) engine::Destroy(*collider);
    } else {
        for (auto& s : _shards)
            if (engine::Transform* shard = s.get())
                for (auto* c : shard->gameObject().GetComponents<engine::Collider>()) engine::Destroy(*c);
    }
    co_await engine::Wait(3);

    // 4. Shrink them away over about three seconds.
    float value = 1;
    while (value > 0) {
        co_await engine::NextFrame();
        value -= engine::Time::deltaTime() / 3;
        // The last step usually overshoots zero, and a negative scale would mirror the shards:
        // 0.01 less a 0.05 s frame's 0.0167 is below zero and becomes 0.
        const float scale = std::max(value, 0.0f);
        for (auto& s : _shards)
            if (engine::Transform* shard = s.get()) shard->SetLocalScale(engine::Vector3(scale));
    }

    // 5. Destroy them one per frame.
    for (auto& s : _shards) {
        co_await engine::EndOfFrame();
        if (engine::Transform* shard = s.get()) engine::Destroy(shard->gameObject());
    }
}

}  // namespace game
