#pragma once
// An axis-aligned box given by centre and half-size (mesh and renderer bounds, culling).
#include "platform/engine/Math.h"
#include "platform/render/Ray.h"

namespace engine {

struct Bounds {
    Vector3 center{0};
    Vector3 extents{0};

    static Bounds FromMinMax(const Vector3& min, const Vector3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }

    void Encapsulate(const Vector3& p);
    void Encapsulate(const Bounds& b);
    bool Contains(const Vector3& p) const;
    bool Intersects(const Bounds& b) const;
    // The box around this box after `m` (bounds of a mesh in world space).
    Bounds Transformed(const Matrix4& m) const;
    // Distance along the ray to the box (0 when the origin is inside); false when it misses.
    bool IntersectRay(const Ray& ray, float& distance) const;
};

}  // namespace engine
