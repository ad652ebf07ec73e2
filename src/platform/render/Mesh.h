#pragma once
// Triangle geometry with a position, normal and colour per vertex, shared between renderers.
// Triangles are wound clockwise seen from their front (left-handed), so cross(b - a, c - a) points out.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Bounds.h"
#include "platform/render/Ray.h"

namespace engine {

class Mesh {
public:
    Mesh();
    Mesh(const Mesh& o);
    Mesh& operator=(const Mesh& o);

    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Color> colors;  // white when shorter than positions
    std::vector<std::uint32_t> indices;

    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    const Bounds& bounds() const { return bounds_; }

    void RecalculateBounds();
    // Smooth normals: the area-weighted average of the faces around each vertex.
    void RecalculateNormals();
    // Gives every triangle its own three vertices with the face normal: the faceted low-poly look.
    void MakeFlat();
    // Drops triangles whose indices point past the vertices; false (with a log line) if any did.
    bool Validate();

    // Call after editing the arrays so the renderer uploads them again (also refreshes the bounds).
    void MarkChanged();
    std::uint64_t version() const { return version_; }
    // Unique for the life of the process; the renderer keys its GPU buffers by it.
    std::uint64_t id() const { return id_; }

    // Nearest triangle hit in mesh space, front or back; distance and face normal out.
    bool Raycast(const Ray& ray, float maxDistance, float& distance, Vector3* normal = nullptr) const;

private:
    Bounds bounds_;
    std::uint64_t version_ = 1;
    std::uint64_t id_;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
