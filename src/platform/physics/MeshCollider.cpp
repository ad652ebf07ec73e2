#include "platform/physics/MeshCollider.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/physics/PhysicsRecords.h"

namespace engine {

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<unsigned> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool on) {
    convex_ = on;
    ShapeChanged();
}

void MeshCollider::Fields(FieldVisitor& f) {
    Collider::Fields(f);
    f("convex", convex_);
    f("vertices", vertices_);
    std::vector<int> triangles(indices_.begin(), indices_.end());
    f("triangles", triangles);
    indices_.assign(triangles.begin(), triangles.end());
}

void MeshCollider::BuildShape(const Vector3& scale, physics_detail::BuiltShape& out) const {
    using physics_detail::ToBt;
    if (vertices_.empty()) return;  // the world puts a tiny placeholder in its place
    Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Vector3& v : vertices_) {
        lo = glm::min(lo, v * scale);
        hi = glm::max(hi, v * scale);
    }
    Vector3 extent = hi - lo;
    out.volume = std::max(extent.x * extent.y * extent.z, 1e-9f);
    out.thickness = std::min({extent.x, extent.y, extent.z});

    // Whole triangles only; indices past the vertex list make the mesh fall back to its hull.
    std::size_t usable = indices_.size() - indices_.size() % 3;
    bool indicesOk = usable > 0;
    for (std::size_t i = 0; i < usable && indicesOk; ++i) indicesOk = indices_[i] < vertices_.size();
    bool concave = !convex_ && !out.onBody && indicesOk;
    if (!convex_ && out.onBody)
        Log::Debug("MeshCollider on ", name(), ": a body needs a convex shape; using the convex hull");
    else if (!convex_ && !indicesOk)
        Log::Warn("MeshCollider on ", name(), ": triangle indices are missing or past the ", vertices_.size(),
                  " vertices; using the convex hull");

    if (!concave) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vector3& v : vertices_) hull->addPoint(ToBt(v * scale), false);
        hull->optimizeConvexHull();
        // A hull's margin grows it outwards; keep it small. Its cached bounds include the margin, so
        // they are made after it (made before, a thin shard's box was three times its thickness).
        hull->setMargin(std::min(0.01f, 0.25f * std::max(out.thickness, 1e-4f)));
        hull->recalcLocalAabb();
        out.shape = std::move(hull);
        return;
    }
    out.vertices.reserve(vertices_.size());
    for (const Vector3& v : vertices_) out.vertices.push_back(ToBt(v * scale));
    out.indices.assign(indices_.begin(), indices_.begin() + static_cast<std::ptrdiff_t>(usable));
    auto mesh = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(usable / 3), out.indices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(out.vertices.size()), &out.vertices[0][0], static_cast<int>(sizeof(btVector3)));
    out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    out.mesh = std::move(mesh);
}

}  // namespace engine
