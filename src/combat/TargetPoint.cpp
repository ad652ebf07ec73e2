/*
 * Runs the shared enemy search and turns its first hit into a target point; GetFirst reflects the
 * current search only after FillBuffer has returned true.
 */
#include "combat/TargetPoint.h"

#include "characters/Enemy.h"
#include "platform/engine/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"

namespace game {

void TargetPoint::Awake() {
    _enemy = GetComponent<game::Enemy>();
    // The target capsule is the trigger one; the root may also carry a plain capsule of its own.
    engine::CapsuleCollider* capsule = nullptr;
    // The first capsule is the fallback; the first trigger capsule replaces it and later ones
    // don't.
    for (auto* c : gameObject().GetComponents<engine::CapsuleCollider>())
        if (!capsule || (c->isTrigger() && !capsule->isTrigger())) capsule = c;
    // Only the x scale counts: radius 0.5 at scale 2 gives 1; no capsule gives 0.
    _colliderSize = capsule ? capsule->radius() * transform().localScale().x : 0;
}

engine::Vector3 TargetPoint::Position() const { return transform().position(); }

bool TargetPoint::FillBuffer(const engine::Vector3& position, float range) {
    // Equal end points shrink the capsule to a sphere.
    _bufferedCount = engine::Physics::OverlapCapsuleNonAlloc(position, position, range, _buffer.data(), kBufferSize,
                                                             ENEMY_LAYER_MASK);
    return _bufferedCount > 0;
}

TargetPoint* TargetPoint::GetFirst() {
    engine::Collider* first = _buffer[0].get();
    return first ? first->GetComponent<TargetPoint>() : nullptr;
}

bool TargetPoint::TargetAvailable() { return _buffer[0].get() != nullptr; }

}  // namespace game
