/*
 * Ties a collider component to its record in the physics world: enabling adds it, disabling
 * removes it, and the setters report changes in between. The record also marks whether the
 * collider is in the world, so without one the body lookup gives null and the bounds shrink to a
 * point.
 */
#include "platform/physics/Collider.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

void Collider::SetIsTrigger(bool on) {
    if (on == isTrigger_) return;
    isTrigger_ = on;
    if (auto* w = PhysicsWorld::Find()) w->ColliderChanged(*this);
}

void Collider::SetFriction(float f) {
    friction_ = f;
    ShapeChanged();
}

void Collider::SetBounciness(float b) {
    bounciness_ = b;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (!rec_) return;
    if (auto* w = PhysicsWorld::Find()) w->ColliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!rec_) return nullptr;
    // The search starts at this object and passes over a Rigidbody that has no record, so one
    // higher up can be the answer.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->record()) return rb;
    return nullptr;
}

int Collider::layer() const { return gameObject().layer(); }

Bounds Collider::bounds() const {
    if (rec_)
        if (auto* w = PhysicsWorld::Find()) w->Refresh();
    const ColliderRec* r = rec_.get();
    if (!r || !r->placed || !r->built.shape) return Bounds{transform().position(), Vector3(0)};
    btTransform pose;
    if (r->object)
        pose = r->object->getWorldTransform();
    else if (r->body)
        pose = r->body->body->getWorldTransform() * r->body->frame.inverse() * r->local;
    else
        return Bounds{transform().position(), Vector3(0)};
    btVector3 lo, hi;
    r->built.shape->getAabb(pose, lo, hi);
    return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

void Collider::OnEnable() { PhysicsWorld::Instance().Add(*this); }

void Collider::OnDisable() {
    if (!rec_) return;
    if (auto* w = PhysicsWorld::Find()) w->Remove(*this);
}

}  // namespace engine
