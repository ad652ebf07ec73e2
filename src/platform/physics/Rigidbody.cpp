/*
 * Keeps a body's settings and passes its motion calls on to its physics record. While a record is
 * linked, velocities live in Bullet's body; otherwise the fields hold them, and enabling and
 * disabling carry them across. Forces only add up in the record until the next step's ApplyPending
 * turns them into velocity, while velocity writes reach Bullet at once. A changed setting is
 * stored first and then announced to the world.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

using namespace physics_detail;

namespace {

// A velocity written to a sleeping body wakes it. On an awake body only a change above the sleep
// threshold restarts its sleep timer: steering that writes back a resting body's own near-zero
// velocity every step must not keep it awake for ever.
void WakeFor(btRigidBody& body, float change, float threshold) {
    if (!body.isActive() || change > threshold) body.activate(true);
}

}  // namespace

// Callers store the new value before calling this. With no record linked there is nothing to tell,
// and the value simply waits in its field.
void Rigidbody::SettingsChanged() {
    if (!rec_) return;
    if (auto* w = PhysicsWorld::Find()) w->BodyChanged(*this);
}

Vector3 Rigidbody::velocity() const { return rec_ ? FromBt(rec_->body->getLinearVelocity()) : velocity_; }

// The old velocity is read before the write because WakeFor judges the size of the change. With a
// sleep threshold of 0.8, an awake body rewritten from 0.01 to 0.01 keeps its sleep timer, while
// one set from 0 to 2 restarts it. Writing exactly zero wakes nothing, and neither does writing to
// a kinematic body.
void Rigidbody::SetVelocity(const Vector3& v) {
    if (!rec_) {
        velocity_ = v;
        return;
    }
    btRigidBody& body = *rec_->body;
    btVector3 before = body.getLinearVelocity();
    body.setLinearVelocity(ToBt(v));
    if (!rec_->kinematic && v != Vector3(0)) WakeFor(body, (ToBt(v) - before).length(), body.getLinearSleepingThreshold());
}

Vector3 Rigidbody::angularVelocity() const {
    return rec_ ? FromBt(rec_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!rec_) {
        angularVelocity_ = w;
        return;
    }
    btRigidBody& body = *rec_->body;
    btVector3 before = body.getAngularVelocity();
    body.setAngularVelocity(ToBt(w));
    if (!rec_->kinematic && w != Vector3(0))
        WakeFor(body, (ToBt(w) - before).length(), body.getAngularSleepingThreshold());
}

// Zero or negative mass becomes 1e-4, so the body never asks for the zero mass that Bullet reads
// as static.
void Rigidbody::SetMass(float m) {
    mass_ = m > 0 ? m : 1e-4f;
    SettingsChanged();
}
void Rigidbody::SetDrag(float d) {
    drag_ = d < 0 ? 0 : d;
    SettingsChanged();
}
void Rigidbody::SetAngularDrag(float d) {
    angularDrag_ = d < 0 ? 0 : d;
    SettingsChanged();
}
void Rigidbody::SetUseGravity(bool on) {
    if (on == useGravity_) return;
    useGravity_ = on;
    SettingsChanged();
}
void Rigidbody::SetIsKinematic(bool on) {
    if (on == isKinematic_) return;
    isKinematic_ = on;
    SettingsChanged();
}
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode m) {
    collisionDetection_ = m;
    SettingsChanged();
}
void Rigidbody::SetDetectCollisions(bool on) {
    if (on == detectCollisions_) return;
    detectCollisions_ = on;
    if (BodyRec* r = rec_.get()) r->proxy.detectCollisions = on;  // the pair filter reads it at once
    SettingsChanged();
}
void Rigidbody::SetConstraints(int bits) {
    constraints_ = bits;
    SettingsChanged();
}

// Force and Acceleration are multiplied by the fixed step here, so the record holds only impulses
// and velocity changes. A force of 10 at a step of 0.02 adds an impulse of 0.2, which gives a body
// of mass 2 a velocity change of 0.1. Without a record the call is dropped, and a kinematic body's
// sums are cleared unused at the step.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    BodyRec* r = rec_.get();
    if (!r) return;
    btVector3 f = ToBt(force);
    float dt = Time::fixedDeltaTime();
    switch (mode) {
        case ForceMode::Force: r->impulse += f * dt; break;
        case ForceMode::Acceleration: r->velocityChange += f * dt; break;
        case ForceMode::Impulse: r->impulse += f; break;
        case ForceMode::VelocityChange: r->velocityChange += f; break;
    }
    // Step passes over a sleeping body unless this is set, so without it the sums would not wake
    // the body.
    r->pending = true;
}

// Force and Impulse go through the inverse inertia tensor at the step; the other two modes change
// the spin directly, whatever the body's shape or mass.
void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    BodyRec* r = rec_.get();
    if (!r) return;
    btVector3 t = ToBt(torque);
    float dt = Time::fixedDeltaTime();
    switch (mode) {
        case ForceMode::Force: r->angularImpulse += t * dt; break;
        case ForceMode::Acceleration: r->angularVelocityChange += t * dt; break;
        case ForceMode::Impulse: r->angularImpulse += t; break;
        case ForceMode::VelocityChange: r->angularVelocityChange += t; break;
    }
    r->pending = true;
}

// The torque is the lever arm crossed with the force: (0, 0, 10) applied one unit along x from the
// centre gives (0, -10, 0). Both parts use the same mode, so the mass-independent modes ignore
// inertia as well.
void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    AddForce(force, mode);
    AddTorque(glm::cross(worldPoint - worldCenterOfMass(), force), mode);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    // Distance is measured to the real position; only the direction uses the lowered one. With
    // force 100, radius 5 and distance 2 the falloff is 0.6, so the push is 60.
    Vector3 centre = worldCenterOfMass();
    float distance = math::Distance(centre, position);
    if (radius > 0 && distance >= radius) return;
    float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    Vector3 away = centre - (position - Vector3(0, upwardsModifier, 0));
    if (math::SqrMagnitude(away) < 1e-12f) return;  // no direction to push in
    AddForce(glm::normalize(away) * (force * falloff), mode);
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!rec_) {
        transform().SetPosition(p);
        return;
    }
    rec_->movePosition = p;
    rec_->movePositionSet = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!rec_) {
        transform().SetRotation(q);
        return;
    }
    // Normalised so that a quaternion which has drifted from unit length still gives a pure
    // rotation.
    rec_->moveRotation = glm::normalize(q);
    rec_->moveRotationSet = true;
}

// Velocities are cleared so the body does not resume its old motion on waking. A force added
// afterwards wakes it at the next step, as ApplyPending activates the body.
void Rigidbody::Sleep() {
    if (!rec_ || rec_->kinematic) return;
    rec_->body->setLinearVelocity(btVector3(0, 0, 0));
    rec_->body->setAngularVelocity(btVector3(0, 0, 0));
    rec_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (rec_ && !rec_->kinematic) rec_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return rec_ && (rec_->inWorld || rec_->parked) && !rec_->kinematic && rec_->body->getActivationState() == ISLAND_SLEEPING;
}

// The record's frame holds the centre of mass relative to the pivot, so it is turned with the
// transform but not scaled. An offset of (0, 1, 0) on an object at (5, 0, 0) turned 90 degrees
// about z gives (4, 0, 0).
Vector3 Rigidbody::worldCenterOfMass() const {
    const Transform& t = transform();
    if (!rec_) return t.position();
    return t.position() + t.rotation() * FromBt(rec_->frame.getOrigin());
}

Vector3 Rigidbody::position() const { return transform().position(); }
Quaternion Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::SetPosition(const Vector3& p) { transform().SetPosition(p); }
void Rigidbody::SetRotation(const Quaternion& q) { transform().SetRotation(q); }

void Rigidbody::OnEnable() {
    // Add comes first because the stored velocities can only be handed over once a record is
    // linked.
    PhysicsWorld::Instance().Add(*this);
    if (rec_) {
        rec_->body->setLinearVelocity(ToBt(velocity_));
        rec_->body->setAngularVelocity(ToBt(angularVelocity_));
    }
}

void Rigidbody::OnDisable() {
    if (!rec_) return;
    // Both velocities must be read before Remove, while the record still leads to Bullet's body.
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
    if (auto* w = PhysicsWorld::Find()) w->Remove(*this);
}

}  // namespace engine
