#pragma once
// Base of every collider. A collider joins the nearest enabled Rigidbody on its object or above it
// (several colliders make one compound body); without one it is static. The transform's scale
// applies to the shape. A trigger collider pushes nothing and reports enter and exit instead.
#include "platform/engine/Component.h"
#include "platform/physics/RuntimeLink.h"
#include "platform/render/Bounds.h"

namespace engine {

namespace physics_detail {
struct BuiltShape;
}

class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    // Surface material. Two surfaces combine as the geometric mean of their values.
    float friction() const { return friction_; }
    void SetFriction(float f);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);

    // The body this collider belongs to, or null when it is static (or not in the world).
    Rigidbody* attachedRigidbody() const;
    // World box around the shape; a zero box at the object while the collider is not in the world.
    Bounds bounds() const;
    int layer() const;

    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override {
        f("isTrigger", isTrigger_);
        f("friction", friction_);
        f("bounciness", bounciness_);
    }

    // Used by the physics world.
    virtual void BuildShape(const Vector3& scale, physics_detail::BuiltShape& out) const = 0;
    // Local offset of the shape's centre from the object's pivot (before scale).
    virtual Vector3 shapeCenter() const = 0;
    physics_detail::ColliderRec* record() const { return rec_.get(); }
    void SetRecord(physics_detail::ColliderRec* r) { rec_.set(r); }

protected:
    // The shape's size changed: rebuild it before the next step or query.
    void ShapeChanged();

private:
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0;
    physics_detail::RuntimeLink<physics_detail::ColliderRec> rec_;
};

}  // namespace engine
