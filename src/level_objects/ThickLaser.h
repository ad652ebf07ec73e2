#pragma once
// A laser with a thick beam: a capsule of `_radius` along the beam instead of a ray. Walls do not stop
// it; it acts on the first body part inside the capsule, at the part's own position.
#include <array>

#include "level_objects/Laser.h"
#include "platform/physics/Collider.h"

namespace game {

class ThickLaser : public engine::Behaviour<ThickLaser, Laser> {
public:
    static constexpr const char* kTypeName = "ThickLaser";

    float _radius = 1;

    void LaserUpdate() override;
    void Fields(engine::FieldVisitor& f) override {
        Laser::Fields(f);
        f("_radius", _radius);
    }

private:
    // The overlap query's buffer, kept between frames so the beam never allocates.
    std::array<engine::Collider*, 32> _found{};
};

}  // namespace game
