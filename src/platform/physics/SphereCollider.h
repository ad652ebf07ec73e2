#pragma once
// A sphere collider: centre and radius in the object's local space (the largest scale axis applies).
#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Behaviour<SphereCollider, Collider> {
public:
    static constexpr const char* kTypeName = "SphereCollider";

    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);

    void Fields(FieldVisitor& f) override {
        Collider::Fields(f);
        f("center", center_);
        f("radius", radius_);
    }
    void BuildShape(const Vector3& scale, physics_detail::BuiltShape& out) const override;
    Vector3 shapeCenter() const override { return center_; }

private:
    Vector3 center_{0};
    float radius_ = 0.5f;
};

}  // namespace engine
