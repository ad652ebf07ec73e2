/*
 * Stores joint settings and, while the joint has a record, passes each change on to the physics
 * world; enabling and disabling add and remove the joint.
 */
#include "platform/physics/Joint.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

void Joint::Changed(bool reconfigure) {
    if (!rec_) return;
    if (auto* w = PhysicsWorld::Find()) w->JointChanged(*this, reconfigure);
}

Rigidbody* Joint::connectedBody() const { return connectedBody_.get(); }

void Joint::SetConnectedBody(Rigidbody* body) {
    connectedBody_ = body;
    Changed(true);
}

void Joint::SetAnchor(const Vector3& a) {
    anchor_ = a;
    // With automatic configuration the connected anchor is derived from this one, so moving it
    // calls for a new set-up.
    Changed(autoConfigure_);
}

void Joint::SetConnectedAnchor(const Vector3& a) {
    connectedAnchor_ = a;
    Changed(false);
}

void Joint::SetAutoConfigureConnectedAnchor(bool on) {
    autoConfigure_ = on;
    Changed(on);
}

void Joint::SetAxis(const Vector3& a) {
    axis_ = a;
    Changed(false);
}

void Joint::SetBreakForce(float f) {
    breakForce_ = f;
    Changed(false);
}

void Joint::SetEnableCollision(bool on) {
    enableCollision_ = on;
    Changed(false);
}

void Joint::OnEnable() {
    // A broken joint must not rejoin the world if it is enabled again before its component is
    // destroyed.
    if (broken_) return;
    PhysicsWorld::Instance().Add(*this);
}

void Joint::OnDisable() {
    if (!rec_) return;
    if (auto* w = PhysicsWorld::Find()) w->Remove(*this);
}

}  // namespace engine
