/*
 * Grows, tests and transforms axis-aligned boxes held as a centre and half-size. Growing goes
 * through the corners and back, while the overlap tests compare centre distances with half-sizes,
 * and touching counts as inside.
 */
#include "platform/render/Bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

void Bounds::Encapsulate(const Vector3& p) {
    *this = FromMinMax(glm::min(min(), p), glm::max(max(), p));
}

void Bounds::Encapsulate(const Bounds& b) {
    *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
}

bool Bounds::Contains(const Vector3& p) const {
    Vector3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& b) const {
    Vector3 d = glm::abs(b.center - center);
    Vector3 e = extents + b.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

Bounds Bounds::Transformed(const Matrix4& m) const {
    // Centre moves with the matrix; the half-size grows by the absolute values of its linear part.
    Vector3 c = Vector3(m * Vector4(center, 1));
    glm::mat3 a(m);
    // A quarter turn about z takes extents (2, 1, 1) to (1, 2, 1). Absolute values keep negative
    // matrix entries from shrinking the box.
    Vector3 e(0);
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) e[row] += std::fabs(a[col][row]) * extents[col];
    return {c, e};
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Narrows the ray's range axis by axis; starting at 0 rules out boxes behind the origin.
    float tmin = 0, tmax = std::numeric_limits<float>::max();
    Vector3 lo = min(), hi = max();
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces can't be divided through, so it misses unless its
        // origin lies between them.
        if (std::fabs(ray.direction[i]) < 1e-12f) {
            if (ray.origin[i] < lo[i] || ray.origin[i] > hi[i]) return false;
            continue;
        }
        float inv = 1.0f / ray.direction[i];
        float t0 = (lo[i] - ray.origin[i]) * inv, t1 = (hi[i] - ray.origin[i]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        tmin = std::max(tmin, t0);
        tmax = std::min(tmax, t1);
        if (tmin > tmax) return false;
    }
    // From x = -5 along +x, a box from -1 to 1 gives 4; an origin inside gives 0. The unit is the
    // direction's length, and a miss leaves distance unchanged.
    distance = tmin;
    return true;
}

}  // namespace engine
