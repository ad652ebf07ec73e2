#pragma once
// A vertex as the mesh shader reads it, and the merging of vertices that agree byte for byte, for
// the GPU copies of meshes and static batches.
#include <cstdint>
#include <vector>

namespace engine {

struct MeshVertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
};

// Keeps the first of every set of vertices equal in all their bytes, in their order, and returns
// the new index of each old vertex. A flat mesh gives every triangle three vertices of its own;
// where triangles of one face meet (the two halves of a box's side) the vertex stage then shades
// their shared corners once instead of once a triangle. The picture stays the same: what the
// shader makes of a vertex depends on nothing but its bytes, its instance and the uniforms.
std::vector<std::uint32_t> ShareVertices(std::vector<MeshVertex>& vertices);

}  // namespace engine
