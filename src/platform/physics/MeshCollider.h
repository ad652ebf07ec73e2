#pragma once
// A collider made of triangles (three indices per triangle into `vertices`), or their convex hull.
// A body can only carry convex shapes, so a mesh collider below a Rigidbody always uses the hull.
#include <vector>

#include "platform/physics/Collider.h"

namespace engine {

class MeshCollider : public Behaviour<MeshCollider, Collider> {
public:
    static constexpr const char* kTypeName = "MeshCollider";

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<unsigned>& indices() const { return indices_; }
    void SetMesh(std::vector<Vector3> vertices, std::vector<unsigned> indices);
    bool convex() const { return convex_; }
    void SetConvex(bool on);

    void Fields(FieldVisitor& f) override;
    void BuildShape(const Vector3& scale, physics_detail::BuiltShape& out) const override;
    Vector3 shapeCenter() const override { return Vector3(0); }

private:
    std::vector<Vector3> vertices_;
    std::vector<unsigned> indices_;
    bool convex_ = false;
};

}  // namespace engine
