// After a step: the bodies' poses written back to their transforms, parents before children.
#include "platform/physics/PhysicsWorldImpl.h"

#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

int PhysicsWorld::Impl::DepthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

void PhysicsWorld::Impl::Order() {
    orderDirty = false;
    writeOrder.clear();
    int deepest = 0;
    for (auto& b : bodies) {
        const Transform& t = *b->transform;
        b->depth = DepthOf(t);
        deepest = std::max(deepest, b->depth);
        b->parentTransform = t.parent();
        auto up = t.parent() ? bodyOf.find(&t.parent()->gameObject()) : bodyOf.end();
        b->parentBody = up != bodyOf.end() ? up->second : nullptr;
    }
    // By depth, in list order within a depth (a stable sort would take a buffer from the heap).
    for (int d = 0; d <= deepest; ++d)
        for (auto& b : bodies)
            if (b->depth == d) writeOrder.push_back(b.get());
}

bool PhysicsWorld::Impl::Uniform(const Vector3& s) {
    return std::fabs(s.x - s.y) <= 1e-6f * std::fabs(s.x) && std::fabs(s.x - s.z) <= 1e-6f * std::fabs(s.x) &&
           s.x != 0;
}

void PhysicsWorld::Impl::WriteBack() {
    ++stepCount;
    // The walk waits on memory (records, Bullet's bodies and transforms lie all over the heap), so
    // the records a few bodies ahead, and then what they point to, are fetched while this one is
    // written.
    constexpr std::size_t kRecordsAhead = 8, kBodiesAhead = 4;
    const std::size_t n = writeOrder.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kRecordsAhead < n) Prefetch(writeOrder[i + kRecordsAhead], kRecordBytesRead);
        if (i + kBodiesAhead < n) {
            const BodyRec* ahead = writeOrder[i + kBodiesAhead];
            Prefetch(ahead->body.get(), kBodyBytesRead);
            Prefetch(ahead->transform, kTransformBytesRead);
            // Game code reads the velocity in its next fixed update, before the step fetches it.
            Prefetch(&ahead->body->getLinearVelocity(), sizeof(btVector3));
        }
        BodyRec* b = writeOrder[i];
        if (!b->inWorld) continue;
        Transform& t = *b->transform;
        if (b->kinematic) {
            if (!b->hasMoveTarget) continue;
            b->hasMoveTarget = false;
        } else if (b->body->getActivationState() == ISLAND_SLEEPING && t.version() == b->writtenVersion) {
            continue;  // asleep and nothing above it moved
        }
        btTransform pivot = b->body->getWorldTransform() * b->frame.inverse();
        Vector3 p = FromBt(pivot.getOrigin());
        Quaternion q = FromBt(pivot.getRotation());
        BodyRec* up = b->parentBody;
        if (!t.parent()) {
            t.SetLocalPositionAndRotation(p, q);
        } else if (up && up->writtenStep == stepCount && Uniform(up->seenScale)) {
            // The parent's pose was written a moment ago: no walk up the hierarchy needed.
            Quaternion inv = glm::inverse(up->pivotRotation);
            t.SetLocalPositionAndRotation(inv * (p - up->pivotPosition) / up->seenScale.x, inv * q);
        } else {
            t.SetPositionAndRotation(p, q);
        }
        b->pivotPosition = p;
        b->pivotRotation = q;
        b->writtenStep = stepCount;
        // Every body comes after the bodies above it, so nothing later in this walk moves this
        // transform or the objects below it that hold its colliders: its stamps are final, and are
        // read now, while the transform is at hand.
        b->writtenVersion = t.version();
        UpdateTriggerPoses(*b);
        for (ColliderRec* r : b->offObject) r->seenVersion = r->owner->transform().version();
    }
}

}  // namespace engine
