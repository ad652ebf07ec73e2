#pragma once
// How a model matrix turns normals: the cofactor of its linear part (the inverse transpose up to
// scale, right under any scale), negated for a mirroring pose so a normal keeps facing out of the
// surface. Made once per piece on the CPU for the mesh shader and for static batches alike, so a
// batched piece is lit exactly as it would be on its own.
#include "platform/engine/Math.h"

namespace engine {

inline glm::mat3 NormalMatrix(const Matrix4& model) {
    const glm::mat3 m(model);
    glm::mat3 cof(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
    if (glm::dot(m[0], cof[0]) < 0) cof = -cof;
    return cof;
}

}  // namespace engine
