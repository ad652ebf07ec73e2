#pragma once
// Triangles facing away from the eye left out on the CPU, before a software rasteriser shades their
// vertices and sets them up only to cull them (llvmpipe does both on the main thread: about half
// of a closed mesh's triangles). Only those clearly behind their plane go, so the GL, which culls
// by the winding it rasterises, would have culled every one of them too.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/MeshVertex.h"

namespace engine {

// Per triangle of `indices` (three a triangle): its unit normal (out of its front, see Mesh.h) and
// offset, so that normal . p - offset is the height of p over its plane; zero for a degenerate one.
void TrianglePlanes(const std::vector<MeshVertex>& vertices, const std::uint32_t* indices, std::size_t triangles,
                    std::vector<glm::vec4>& planes);

// Relative to the eye's reach across a mesh (its distance to the centre plus the half diagonal): a
// triangle goes only when the eye is behind its plane by more than this part of it, so rounding
// never decides a triangle the GL would draw.
constexpr float kFacingMargin = 1e-3f;

// An eye (in the triangles' space) and how far behind a plane it must be for that triangle to go.
struct FacingEye {
    Vector3 eye;
    float margin;
};

// The eye `eye` for triangles whose bounds have this centre and half size.
inline FacingEye EyeFor(const Vector3& eye, const Vector3& center, const Vector3& extents) {
    return {eye, kFacingMargin * (glm::length(eye - center) + glm::length(extents))};
}

// Appends to `out` the indices of the triangles that some eye of `eyes` is not clearly behind (a
// height over the plane of -margin or more; degenerate triangles always stay): all the instances
// of one draw see the triangles that any of them faces. Returns how many indices it appended.
std::size_t AppendFacing(const std::uint32_t* indices, const glm::vec4* planes, std::size_t triangles,
                         const std::vector<FacingEye>& eyes, std::vector<std::uint32_t>& out);

}  // namespace engine
