/*
 * Builds closed, flat-shaded shapes out of loose triangles. Prism and Lathe feed their triangles
 * to a local Soup, which winds each one by an outward hint, so they need not order corners
 * themselves. Limb and Annulus only work out a profile for Lathe, and Sector an outline for Prism.
 * Disc and TargetMark then turn or merge such results with a MeshBuilder. Nothing is kept between
 * calls.
 */
#include "content/looks/ShapeKit.h"

#include <algorithm>
#include <cmath>

namespace content::kit {

namespace {

constexpr float kPi = engine::math::kPi;

// Faceted triangles, each turned so its front faces along `outward`.
struct Soup {
    Mesh mesh;
    Color color;

    // Vertices are not shared between triangles: three new ones carry the same face normal, which
    // gives the faceted look. Swapping b and c flips the cross product, so the order the caller
    // gives does not matter, only the hint.
    void Tri(Vector3 a, Vector3 b, Vector3 c, const Vector3& outward) {
        Vector3 n = glm::cross(b - a, c - a);
        if (glm::dot(n, n) < 1e-16f) return;  // degenerate (a pole of a lathe)
        if (glm::dot(n, outward) < 0) std::swap(b, c);
        auto base = static_cast<std::uint32_t>(mesh.positions.size());
        Vector3 face = engine::math::Normalized(glm::cross(b - a, c - a));
        for (const Vector3& p : {a, b, c}) {
            mesh.positions.push_back(p);
            mesh.normals.push_back(face);
            mesh.colors.push_back(color);
        }
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
    }
    // Moves the mesh out and leaves the Soup without it, so this has to be the last call.
    Mesh Finish(const char* name) {
        mesh.name = name;
        mesh.MarkChanged();
        return std::move(mesh);
    }
};

Vector3 OnRing(float radius, float angle, float y) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

}  // namespace

// Read from the right: the scale acts in the shape's own axes, then the turn, then the move.
Matrix4 TRS(const Vector3& position, const Vector3& eulerDegrees, const Vector3& scale) {
    return glm::translate(Matrix4(1), position) * glm::mat4_cast(engine::math::Euler(eulerDegrees)) *
           glm::scale(Matrix4(1), scale);
}

Quaternion AimUp(const Vector3& direction) { return engine::math::FromToRotation(engine::math::kUp, direction); }

// The hints run from the average of the corners to each edge's middle, which is why the outline
// must be convex. Fewer than 3 points give an empty mesh; 4 points give 4 triangles per edge, 16
// in all.
Mesh Prism(const std::vector<Vector2>& outline, float depth, Color color) {
    Soup s{{}, color};
    if (outline.size() < 3) return s.Finish("Prism");
    Vector2 c(0);
    for (const Vector2& p : outline) c += p;
    c /= static_cast<float>(outline.size());
    float h = depth * 0.5f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vector2& a = outline[i];
        const Vector2& b = outline[(i + 1) % outline.size()];
        Vector3 a0(a, -h), a1(a, h), b0(b, -h), b1(b, h);
        Vector2 mid = (a + b) * 0.5f - c;
        Vector3 out(mid, 0);
        s.Tri(a0, b0, b1, out);
        s.Tri(a0, b1, a1, out);
        s.Tri(Vector3(c, h), a1, b1, Vector3(0, 0, 1));
        s.Tri(Vector3(c, -h), a0, b0, Vector3(0, 0, -1));
    }
    return s.Finish("Prism");
}

Mesh Lathe(const std::vector<Vector2>& profileIn, int segments, Color color, bool loop) {
    Soup s{{}, color};
    segments = std::max(segments, 3);
    std::vector<Vector2> p = profileIn;
    if (p.size() < 2) return s.Finish("Lathe");
    // The profile (r, -h), (r, h) becomes (0, -h), (r, -h), (r, h), (0, h): bottom cap, wall and
    // top cap.
    if (!loop) {
        if (p.front().x > 0) p.insert(p.begin(), Vector2(0, p.front().y));
        if (p.back().x > 0) p.push_back(Vector2(0, p.back().y));
    }
    // The loop's turning sense in the (radius, y) plane decides which side of each edge is outside.
    float area = 0;
    // The shoelace sum, twice the signed area. For the four points above it is positive, and the
    // wall's step (0, 2h) then gives the normal (2h, 0), away from the axis.
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2& a = p[i];
        const Vector2& b = p[(i + 1) % p.size()];
        area += a.x * b.y - b.x * a.y;
    }
    float sense = area >= 0 ? 1.0f : -1.0f;
    std::size_t edges = loop ? p.size() : p.size() - 1;
    for (std::size_t i = 0; i < edges; ++i) {
        Vector2 a = p[i], b = p[(i + 1) % p.size()];
        if (a.x <= 0 && b.x <= 0) continue;  // along the axis
        Vector2 t = b - a;
        Vector2 n = Vector2(t.y, -t.x) * sense;  // outward in (radius, y)
        for (int g = 0; g < segments; ++g) {
            float u0 = 2 * kPi * static_cast<float>(g) / static_cast<float>(segments);
            float u1 = 2 * kPi * static_cast<float>(g + 1) / static_cast<float>(segments);
            float um = (u0 + u1) * 0.5f;
            Vector3 out(n.x * std::cos(um), n.y, n.x * std::sin(um));
            // The cosine in a dome profile can round to just below zero at the pole, hence the
            // clamp. With a radius of 0 two corners coincide, and Tri drops that half of the quad.
            Vector3 a0 = OnRing(std::max(a.x, 0.0f), u0, a.y), a1 = OnRing(std::max(a.x, 0.0f), u1, a.y);
            Vector3 b0 = OnRing(std::max(b.x, 0.0f), u0, b.y), b1 = OnRing(std::max(b.x, 0.0f), u1, b.y);
            s.Tri(a0, a1, b1, out);
            s.Tri(a0, b1, b0, out);
        }
    }
    return s.Finish("Lathe");
}

Mesh Limb(float length, float top, float bottom, int segments, Color color) {
    top = std::max(top, 1e-3f);
    bottom = std::max(bottom, 1e-3f);
    // Keeps the dome centres from crossing: length 0.46 with radii 0.092 and 0.076 puts them at y
    // = -0.092 and -0.384.
    length = std::max(length, top + bottom);
    // Half-domes at both ends joined by a straight taper; three rings per dome keep it low-poly.
    std::vector<Vector2> profile;
    float yBottom = -length + bottom, yTop = -top;
    // Angles -90, -60, -30, 0 here and 0, 30, 60, 90 below, so the profile climbs from pole to
    // pole.
    for (int i = 0; i <= 3; ++i) {
        float a = -0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / 3.0f;
        profile.emplace_back(bottom * std::cos(a), yBottom + bottom * std::sin(a));
    }
    for (int i = 0; i <= 3; ++i) {
        float a = 0.5f * kPi * static_cast<float>(i) / 3.0f;
        profile.emplace_back(top * std::cos(a), yTop + top * std::sin(a));
    }
    Mesh m = Lathe(profile, segments, color);
    m.name = "Limb";
    return m;
}

Mesh Annulus(float inner, float outer, float height, int segments, Color color) {
    inner = std::max(inner, 0.0f);
    outer = std::max(outer, inner + 1e-3f);
    float h = height * 0.5f;
    // Without a hole the open profile is closed through the axis into a solid cylinder.
    Mesh m = inner <= 0 ? Lathe({{outer, -h}, {outer, h}}, segments, color)
                        : Lathe({{inner, -h}, {outer, -h}, {outer, h}, {inner, h}}, segments, color, true);
    m.name = "Annulus";
    return m;
}

Mesh Disc(float radius, float depth, int segments, Color color) {
    MeshBuilder b("Disc");
    b.Add(Annulus(0, radius, depth, segments, color), TRS(Vector3(0), Vector3(90, 0, 0)));
    return b.Build();
}

Mesh Sector(float radius, float depth, float fromDegrees, float toDegrees, int segments, Color color) {
    segments = std::max(segments, 1);
    // The centre is a corner of the outline, so the slice stays convex up to a half turn.
    std::vector<Vector2> outline{{0, 0}};
    for (int i = 0; i <= segments; ++i) {
        float a = (fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / static_cast<float>(segments)) *
                  engine::math::kDeg2Rad;
        outline.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    Mesh m = Prism(outline, depth, color);
    m.name = "Sector";
    return m;
}

Mesh TargetMark(float radius, float depth, Color a, Color b) {
    MeshBuilder m("TargetMark");
    for (int q = 0; q < 4; ++q)
        m.Add(Sector(radius, depth, 90.0f * static_cast<float>(q), 90.0f * static_cast<float>(q + 1), 3, q % 2 ? b : a));
    // A thin rim in the dark colour frames the quarters.
    m.Add(Annulus(radius, radius * 1.15f, depth * 0.9f, 12, b), TRS(Vector3(0), Vector3(90, 0, 0)));
    return m.Build();
}

// Adds up the tetrahedra from the origin to each triangle. The parts outside a closed shape
// cancel, so its place does not matter; the double sum limits rounding in that cancelling.
float SignedVolume(const Mesh& m) {
    double v = 0;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector3& a = m.positions[m.indices[i]];
        const Vector3& b = m.positions[m.indices[i + 1]];
        const Vector3& c = m.positions[m.indices[i + 2]];
        v += static_cast<double>(glm::dot(a, glm::cross(b, c)));
    }
    return static_cast<float>(v / 6.0);
}

}  // namespace content::kit
