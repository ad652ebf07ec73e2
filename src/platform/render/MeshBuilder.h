#pragma once
// Low-poly primitives (centred on the origin, y up) and a builder that combines meshes under
// transforms into one, e.g. a saw = cylinder + teeth of wedges. Every primitive is closed except
// Plane (faces +y) and Quad (faces -z, towards a camera looking along +z).
#include <string>

#include "platform/render/Mesh.h"

namespace engine {

class MeshBuilder {
public:
    explicit MeshBuilder(std::string name = "Mesh") : name_(std::move(name)) {}

    // Appends `mesh` moved by `transform`, its vertex colours multiplied by `tint`.
    MeshBuilder& Add(const Mesh& mesh, const Matrix4& transform = Matrix4(1), Color tint = {});
    MeshBuilder& Add(const Mesh& mesh, const Vector3& position, const Quaternion& rotation,
                     const Vector3& scale = Vector3(1), Color tint = {});
    // Leaves out every closed part (one Add) that lies wholly inside other closed, convex parts added
    // before or after it, at least `margin` behind each of their faces (a joint ball sunk into a
    // block): from outside nobody sees it, whatever the view, and what stays is as closed as it was.
    // Only for opaque meshes. Returns how many triangles went.
    int LeaveOutEnclosed(float margin = 1e-3f);
    // One mesh of everything added; `flat` gives it the faceted look (no shared vertices).
    Mesh Build(bool flat = false) const;
    MeshPtr BuildShared(bool flat = false) const { return std::make_shared<Mesh>(Build(flat)); }

    static Mesh Box(const Vector3& size, Color color = {});
    // A box whose twelve edges are cut at `bevel` (clamped to just under half the smallest side).
    static Mesh BevelledBox(const Vector3& size, float bevel, Color color = {});
    static Mesh Sphere(float radius, int segments = 12, int rings = 8, Color color = {});
    static Mesh Icosphere(float radius, int subdivisions = 1, Color color = {});
    // Along y; `height` includes both caps and is raised to 2 * radius when smaller.
    static Mesh Capsule(float radius, float height, int segments = 12, int capRings = 4, Color color = {});
    static Mesh Cylinder(float radius, float height, int segments = 12, Color color = {});
    // Base at -height/2, apex at +height/2; without `base` the bottom disc is left out (a cone standing
    // on a surface, whose base nobody can see).
    static Mesh Cone(float radius, float height, int segments = 12, Color color = {}, bool base = true);
    // A ring around the y axis.
    static Mesh Torus(float majorRadius, float minorRadius, int majorSegments = 16, int minorSegments = 8,
                      Color color = {});
    static Mesh Plane(const Vector2& size, Color color = {});
    static Mesh Quad(const Vector2& size, Color color = {});
    // A ramp: full depth at the bottom, rising from the -z edge to full height at the +z end.
    static Mesh Wedge(const Vector3& size, Color color = {});

private:
    std::string name_;
    Mesh mesh_;
    std::vector<std::size_t> partStarts_;  // where each Add's indices begin
};

}  // namespace engine
