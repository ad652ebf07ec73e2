/*
 * The setters store a value and then report a shape change, while BuildShape turns the size and
 * the object's scale into a Bullet box when the world asks for one.
 */
#pragma once
// A box collider: centre and full size in the object's local space.
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Behaviour<BoxCollider, Collider> {
public:
    static constexpr const char* kTypeName = "BoxCollider";

    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s);

    void Fields(FieldVisitor& f) override {
        Collider::Fields(f);
        f("center", center_);
        f("size", size_);
    }
    void BuildShape(const Vector3& scale, physics_detail::BuiltShape& out) const override;
    Vector3 shapeCenter() const override { return center_; }

private:
    Vector3 center_{0};
    // Full extents, so the default is a unit cube reaching 0.5 each way before scale.
    Vector3 size_{1};
};

}  // namespace engine
