#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include "platform/physics/PhysicsRecords.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
    size_ = s;
    ShapeChanged();
}

void BoxCollider::BuildShape(const Vector3& scale, physics_detail::BuiltShape& out) const {
    Vector3 half = glm::max(glm::abs(size_) * scale * 0.5f, Vector3(1e-4f));
    auto box = std::make_unique<btBoxShape>(physics_detail::ToBt(half));
    // Bullet rounds a box's edges by its margin; thin hand and foot boxes need a small one.
    float smallest = std::min({half.x, half.y, half.z});
    box->setMargin(std::min(0.04f, 0.25f * smallest));
    out.shape = std::move(box);
    out.volume = 8 * half.x * half.y * half.z;
    out.thickness = 2 * smallest;
}

}  // namespace engine
