/*
 * Works out a plane for each triangle, then copies out the indices of the triangles that at least
 * one eye may see from the front. AppendFacing pairs planes and indices by position, so both must
 * come from the same index order.
 */
#include "platform/render/FacingTriangles.h"

#include <cmath>

namespace engine {

// Appends to `planes`; the caller clears it first when refilling.
void TrianglePlanes(const std::vector<MeshVertex>& vertices, const std::uint32_t* indices, std::size_t triangles,
                    std::vector<glm::vec4>& planes) {
    auto at = [&](std::uint32_t i) {
        const float* p = vertices[i].position;
        return Vector3(p[0], p[1], p[2]);
    };
    for (std::size_t t = 0; t < triangles; ++t) {
        const Vector3 a = at(indices[t * 3]), b = at(indices[t * 3 + 1]), c = at(indices[t * 3 + 2]);
        const Vector3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // Written as a negation so that a NaN length is caught as well.
        if (!(len > 0) || !std::isfinite(len)) {
            planes.emplace_back(0, 0, 0, -1);  // height 1 everywhere: always kept
            continue;
        }
        const Vector3 u = n / len;
        planes.emplace_back(u, glm::dot(u, a));
    }
}

std::size_t AppendFacing(const std::uint32_t* indices, const glm::vec4* planes, std::size_t triangles,
                         const std::vector<FacingEye>& eyes, std::vector<std::uint32_t>& out) {
    const std::size_t before = out.size();
    // Grown for the case that every triangle stays, then trimmed to what was written.
    out.resize(before + triangles * 3);
    std::uint32_t* to = out.data() + before;
    // One eye is enough, and the break stops a second one from copying the triangle again.
    for (std::size_t t = 0; t < triangles; ++t)
        for (const FacingEye& e : eyes)
            if (glm::dot(planes[t], glm::vec4(e.eye, -1)) >= -e.margin) {
                to[0] = indices[t * 3], to[1] = indices[t * 3 + 1], to[2] = indices[t * 3 + 2];
                to += 3;
                break;
            }
    out.resize(static_cast<std::size_t>(to - out.data()));
    return out.size() - before;
}

}  // namespace engine
