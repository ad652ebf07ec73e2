/*
 * Keeps a capsule's settings, reports each accepted change through ShapeChanged, and builds the
 * Bullet capsule for the chosen axis on request.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/physics/PhysicsRecords.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& c) {
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Warn("CapsuleCollider on ", name(), ": direction must be 0, 1 or 2, got ", axis, "; kept ", direction_);
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

void CapsuleCollider::BuildShape(const Vector3& scale, physics_detail::BuiltShape& out) const {
    // Checked here too because direction_ also indexes scale; a value outside 0 to 2 falls back to
    // y.
    int axis = direction_ >= 0 && direction_ <= 2 ? direction_ : 1;
    float along = scale[axis];
    // The cross-section must stay round, so the larger cross scale wins: (2, 1, 3) along y gives
    // 3.
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    float r = std::max(std::fabs(radius_) * across, 1e-4f);
    // Bullet wants the length between the cap centres: height 2 with radius 0.5 at scale 1 gives
    // 1.
    float cylinder = std::max(std::fabs(height_) * along - 2 * r, 0.0f);
    if (axis == 0)
        out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (axis == 2)
        out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    else
        out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
    // The cylinder plus both caps, which together make one sphere of 4/3 pi r cubed.
    out.volume = 3.14159265f * r * r * cylinder + 4.18879f * r * r * r;
    out.thickness = 2 * r;
}

}  // namespace engine
