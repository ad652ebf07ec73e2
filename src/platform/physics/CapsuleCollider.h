#pragma once
// A capsule collider: centre, radius and full height (end cap to end cap) along the local axis
// `direction` (0 = x, 1 = y, 2 = z). A height below twice the radius makes a sphere.
#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Behaviour<CapsuleCollider, Collider> {
public:
    static constexpr const char* kTypeName = "CapsuleCollider";

    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);

    void Fields(FieldVisitor& f) override {
        Collider::Fields(f);
        f("center", center_);
        f("radius", radius_);
        f("height", height_);
        f("direction", direction_);
    }
    void BuildShape(const Vector3& scale, physics_detail::BuiltShape& out) const override;
    Vector3 shapeCenter() const override { return center_; }

private:
    Vector3 center_{0};
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace engine
