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
    // Optional: the same triangles again in other orders, each nearest first for a camera looking
    // along `towards` (mesh space). The renderer draws the one nearest its view, so a field of pieces
    // that hide one another goes front to back and a software rasteriser rejects what is hidden at the
    // depth test instead of shading it and then what covers it. Each must hold every triangle once.
    struct DrawOrder {
        Vector3 towards;
        std::vector<std::uint32_t> indices;
    };
    std::vector<DrawOrder> drawOrders;
    static constexpr int kMaxDrawOrders = 16;

    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    const Bounds& bounds() const { return bounds_; }

    void RecalculateBounds();
    // Smooth normals: the area-weighted average of the faces around each vertex.
    void RecalculateNormals();
    // Gives every triangle its own three vertices with the face normal: the faceted low-poly look.
    void MakeFlat();
    // Drops triangles whose indices point past the vertices; false (with a log line) if any did.
    // Draw orders that do not hold as many indices as `indices`, or point past the vertices, go too.
    bool Validate();
    // The draw order for a camera looking along `view` (mesh space): an index into drawOrders, or -1
    // (draw `indices`) when there are none.
    int DrawOrderFor(const Vector3& view) const;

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
