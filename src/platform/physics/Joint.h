#pragma once
// Base of the joints: ties the Rigidbody on this object to `connectedBody` (or to the world while
// that is null). Anchors are in each body's local space; with automatic configuration the connected
// anchor is placed where this body's anchor is when the joint is set up. The pose at set-up is the
// joint's rest pose. A joint whose break force is exceeded is removed and its component destroyed.
#include <limits>

#include "platform/engine/Component.h"
#include "platform/physics/RuntimeLink.h"

namespace engine {

class Rigidbody;

class Joint : public Component {
public:
    Rigidbody* connectedBody() const;
    void SetConnectedBody(Rigidbody* body);
    const Vector3& anchor() const { return anchor_; }
    void SetAnchor(const Vector3& a);
    const Vector3& connectedAnchor() const { return connectedAnchor_; }
    void SetConnectedAnchor(const Vector3& a);
    bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
    void SetAutoConfigureConnectedAnchor(bool on);
    const Vector3& axis() const { return axis_; }
    void SetAxis(const Vector3& a);
    // Force (newtons) above which the joint breaks; infinity never breaks, 0 breaks at the next step.
    float breakForce() const { return breakForce_; }
    void SetBreakForce(float f);
    // Whether the two connected bodies collide with each other.
    bool enableCollision() const { return enableCollision_; }
    void SetEnableCollision(bool on);
    // Set once the joint has broken (the component is destroyed at the end of the frame).
    bool broken() const { return broken_; }

    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override {
        f("connectedBody", connectedBody_);
        f("anchor", anchor_);
        f("connectedAnchor", connectedAnchor_);
        f("autoConfigureConnectedAnchor", autoConfigure_);
        f("axis", axis_);
        f("breakForce", breakForce_);
        f("enableCollision", enableCollision_);
    }

    // Used by the physics world.
    physics_detail::JointRec* record() const { return rec_.get(); }
    void SetRecord(physics_detail::JointRec* r) { rec_.set(r); }
    void SetConnectedAnchorFromSetUp(const Vector3& a) { connectedAnchor_ = a; }
    void MarkBroken() { broken_ = true; }

protected:
    // A setting changed: rebuild the joint before the next step. `reconfigure` takes a new rest pose.
    void Changed(bool reconfigure);

private:
    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_{0};
    Vector3 connectedAnchor_{0};
    bool autoConfigure_ = true;
    Vector3 axis_{1, 0, 0};
    float breakForce_ = std::numeric_limits<float>::infinity();
    bool enableCollision_ = false;
    bool broken_ = false;
    physics_detail::RuntimeLink<physics_detail::JointRec> rec_;
};

}  // namespace engine
