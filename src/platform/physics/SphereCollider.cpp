/*
 * Turns a local radius into a Bullet sphere with its volume and thickness; each setter stores its
 * value before calling ShapeChanged.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/physics/PhysicsRecords.h"

namespace engine {

void SphereCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void SphereCollider::BuildShape(const Vector3& scale, physics_detail::BuiltShape& out) const {
    // A radius of -0.5 at scale (1, 3, 2) gives 1.5; the floor keeps a zero radius from making an
    // empty sphere.
    float r = std::max(std::fabs(radius_) * std::max({scale.x, scale.y, scale.z}), 1e-4f);
    out.shape = std::make_unique<btSphereShape>(r);
    out.volume = 4.18879f * r * r * r;
    out.thickness = 2 * r;
}

}  // namespace engine
