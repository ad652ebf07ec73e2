/*
 * Makes primitive meshes and merges meshes into one. Each primitive hands its triangles, with a
 * point known to be inside the shape, to a Soup, which settles the winding, welds or facets the
 * corners and returns a mesh centred on the origin. Add appends transformed copies to a shared
 * mesh and notes where each begins. LeaveOutEnclosed relies on those starts to remove whole parts
 * buried in others, so it belongs after the Add calls and before Build, which copies the result
 * and leaves the builder as it was.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace engine {

namespace {

// Triangles collected loosely, then welded: group 0 is faceted, triangles of the same group > 0
// share vertices (and so smooth normals) where their corners meet.
class Soup {
public:
    explicit Soup(Color c) : color_(c) {}

    // Orients the triangle so its front faces away from `inside`.
    void Tri(Vector3 a, Vector3 b, Vector3 c, int group, const Vector3& inside) {
        Vector3 n = glm::cross(b - a, c - a);
        // The length of n is twice the area, so this drops areas below about 5e-8. The top row of
        // a sphere or capsule depends on it: there two corners of each quad meet at the pole and
        // one of its triangles collapses.
        if (glm::dot(n, n) < 1e-14f) return;  // degenerate
        // The normal must point the same way as the line from `inside` to the triangle's middle;
        // swapping two corners reverses it. Callers can therefore list corners in either
        // direction.
        if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) std::swap(b, c);
        tris_.push_back({a, b, c, group});
    }
    // Cuts along the diagonal a to c, so the corners must be given in order around the outline.
    // Each half is oriented on its own.
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, int group, const Vector3& inside) {
        Tri(a, b, c, group, inside);
        Tri(a, c, d, group, inside);
    }

    // Turns the collected triangles into an indexed mesh. The group is part of the weld key, so
    // corners at the same place in different groups stay separate vertices and the edge between
    // them stays hard.
    Mesh Finish(const char* name) const {
        Mesh m;
        m.name = name;
        std::map<std::tuple<int, long, long, long>, std::uint32_t> welded;
        auto key = [](int g, const Vector3& p) {
            // Rounds to steps of 0.00001, so x = 0.123454 and x = 0.123451 both become 12345 and
            // weld. This absorbs the small differences between sine and cosine at angle 0 and at a
            // full turn, which closes the seam of round shapes.
            auto q = [](float v) { return std::lround(static_cast<double>(v) * 1e5); };
            return std::make_tuple(g, q(p.x), q(p.y), q(p.z));
        };
        for (const T& t : tris_) {
            for (const Vector3* p : {&t.a, &t.b, &t.c}) {
                if (t.group > 0) {
                    // The offered index is the one the position would get if pushed now; when the
                    // key already exists, try_emplace ignores it and the older index is used.
                    auto [it, fresh] = welded.try_emplace(key(t.group, *p), static_cast<std::uint32_t>(m.positions.size()));
                    if (fresh) m.positions.push_back(*p);
                    m.indices.push_back(it->second);
                } else {
                    m.indices.push_back(static_cast<std::uint32_t>(m.positions.size()));
                    m.positions.push_back(*p);
                }
            }
        }
        m.RecalculateNormals();  // faceted vertices belong to one face only, so this is their face normal
        m.colors.assign(m.positions.size(), color_);
        // The positions were pushed directly, so the bounds are still those of an empty mesh until
        // this call.
        m.MarkChanged();
        return m;
    }

private:
    struct T {
        Vector3 a, b, c;
        int group;
    };
    std::vector<T> tris_;
    Color color_;
};

// Angle 0 lies along +x and a quarter turn along +z.
Vector3 OnCircle(float radius, float angle, float y) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

}  // namespace

MeshBuilder& MeshBuilder::Add(const Mesh& mesh, const Matrix4& transform, Color tint) {
    glm::mat3 linear(transform);
    // The inverse transpose keeps normals perpendicular under uneven scale. Stretching x by 2
    // turns the surface direction (1, -1, 0) into (2, -1, 0) and the normal (1, 1, 0) into (0.5,
    // 1, 0), and their dot product is still 0. The transform must be invertible, so no axis may be
    // scaled to zero.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    bool mirrored = glm::determinant(linear) < 0;
    // Taken before any vertex is pushed: it is what shifts the incoming indices past the vertices
    // already here.
    auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    // Counted in indices, not triangles; LeaveOutEnclosed divides by three.
    partStarts_.push_back(mesh_.indices.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        mesh_.positions.push_back(Vector3(transform * Vector4(mesh.positions[i], 1)));
        // Missing normals become straight up and missing colours the default, so the three vertex
        // arrays grow in step.
        Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 1, 0);
        mesh_.normals.push_back(math::Normalized(normalMatrix * n));
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color{};
        mesh_.colors.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
    }
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (mirrored) std::swap(b, c);  // a mirror turns clockwise into anticlockwise
        mesh_.indices.insert(mesh_.indices.end(), {base + a, base + b, base + c});
    }
    return *this;
}

MeshBuilder& MeshBuilder::Add(const Mesh& mesh, const Vector3& position, const Quaternion& rotation,
                              const Vector3& scale, Color tint) {
    // Read from the right: scale first, then rotate, then move, so the scale acts along the mesh's
    // own axes and does not stretch the offset.
    Matrix4 m = glm::translate(Matrix4(1), position) * glm::mat4_cast(rotation) * glm::scale(Matrix4(1), scale);
    return Add(mesh, m, tint);
}

namespace {

// Every edge of triangles [first, end) (by exact position) met once each way.
bool ClosedPart(const Mesh& m, std::size_t first, std::size_t end) {
    std::map<std::pair<std::array<float, 3>, std::array<float, 3>>, int> edges;
    auto key = [](const Vector3& v) { return std::array<float, 3>{v.x, v.y, v.z}; };
    for (std::size_t t = first; t < end; ++t)
        for (std::size_t k = 0; k < 3; ++k) {
            auto a = key(m.positions[m.indices[t * 3 + k]]), b = key(m.positions[m.indices[t * 3 + (k + 1) % 3]]);
            auto rev = edges.find({b, a});
            if (rev != edges.end()) {
                if (--rev->second == 0) edges.erase(rev);
            } else {
                ++edges[{a, b}];
            }
        }
    return edges.empty();
}

}  // namespace

// Finds the closed convex parts, marks the triangles of other parts that lie inside one of them,
// then drops each closed part whose triangles are all marked. Returns the number of triangles
// dropped.
int MeshBuilder::LeaveOutEnclosed(float margin) {
    // P and ClosedPart index the positions without checking, so bad indices have to go first.
    mesh_.Validate();
    const std::size_t total = mesh_.indices.size() / 3;
    std::vector<std::size_t> starts;  // parts in triangles, the end last
    for (std::size_t s : partStarts_) starts.push_back(std::min(s, mesh_.indices.size()) / 3);
    starts.push_back(total);
    auto P = [&](std::size_t t, std::size_t k) { return mesh_.positions[mesh_.indices[t * 3 + k]]; };
    // Worked out for all parts up front, since it decides both which parts may hide others and
    // which may be removed.
    std::vector<bool> closed(starts.size() - 1), enclosed(total, false);
    for (std::size_t part = 0; part + 1 < starts.size(); ++part)
        closed[part] = starts[part + 1] > starts[part] && ClosedPart(mesh_, starts[part], starts[part + 1]);
    for (std::size_t part = 0; part + 1 < starts.size(); ++part) {
        const std::size_t first = starts[part], end = starts[part + 1];
        if (!closed[part]) continue;
        // Convex: every corner of the part on or behind every face of it.
        std::vector<std::pair<Vector3, float>> planes;
        for (std::size_t t = first; t < end; ++t) {
            Vector3 n = glm::cross(P(t, 1) - P(t, 0), P(t, 2) - P(t, 0));
            const float len = glm::length(n);
            if (len < 1e-12f) continue;
            n /= len;
            // A plane is kept as its unit outward normal and its distance d, so dot(n, v) - d is
            // how far v lies in front of the face, negative when behind. This relies on the
            // winding that Soup and Add keep up.
            planes.push_back({n, glm::dot(n, P(t, 0))});
        }
        bool convex = !planes.empty();
        for (std::size_t t = first; t < end && convex; ++t)
            for (std::size_t k = 0; k < 3 && convex; ++k)
                for (const auto& [n, d] : planes)
                    if (glm::dot(n, P(t, k)) - d > 1e-5f) {
                        convex = false;
                        break;
                    }
        // The test of being behind every face describes the solid only when it is convex. A torus
        // stops here: it can be hidden by others but hides nothing.
        if (!convex) continue;
        Vector3 lo = P(first, 0), hi = lo;
        for (std::size_t t = first; t < end; ++t)
            for (std::size_t k = 0; k < 3; ++k) lo = glm::min(lo, P(t, k)), hi = glm::max(hi, P(t, k));
        // The point must be at least `margin` behind every face. For a unit cube and a margin of
        // 0.01, x = 0.48 passes at 0.02 deep and x = 0.495 fails at 0.005. A positive margin also
        // keeps two coincident parts from each hiding the other. The box test before it is a cheap
        // way out.
        auto inside = [&](const Vector3& v) {
            if (glm::any(glm::lessThan(v, lo)) || glm::any(glm::greaterThan(v, hi))) return false;
            for (const auto& [n, d] : planes)
                if (glm::dot(n, v) - d > -margin) return false;
            return true;
        };
        // Three corners inside a convex solid mean the whole triangle is inside. The part's own
        // triangles are skipped, and marks add up over all hiding parts, so a part may be covered
        // by several together.
        for (std::size_t t = 0; t < total; ++t)
            if ((t < first || t >= end) && !enclosed[t] && inside(P(t, 0)) && inside(P(t, 1)) && inside(P(t, 2))) enclosed[t] = true;
    }
    // Only whole closed parts go, so what stays is as closed as it was.
    std::vector<std::uint32_t> kept;
    std::vector<std::size_t> keptStarts;
    int dropped = 0;
    for (std::size_t part = 0; part + 1 < starts.size(); ++part) {
        const std::size_t first = starts[part], end = starts[part + 1];
        // An open part starts as not hidden and is kept even if all its triangles are marked.
        bool hidden = closed[part];
        for (std::size_t t = first; t < end && hidden; ++t) hidden = enclosed[t];
        if (hidden) {
            dropped += static_cast<int>(end - first);
            continue;
        }
        // Noted before the insert, so it is where this part begins in the shortened list.
        keptStarts.push_back(kept.size());
        kept.insert(kept.end(), mesh_.indices.begin() + static_cast<std::ptrdiff_t>(first * 3),
                    mesh_.indices.begin() + static_cast<std::ptrdiff_t>(end * 3));
    }
    // Triangles before the first part (none from Add) stay too.
    if (!starts.empty() && starts[0] > 0) {
        kept.insert(kept.begin(), mesh_.indices.begin(), mesh_.indices.begin() + static_cast<std::ptrdiff_t>(starts[0] * 3));
        // Putting triangles in front moves every part back by the same number of indices.
        for (std::size_t& s : keptStarts) s += starts[0] * 3;
    }
    // Only the indices shrink. The vertices keep their places, so the remaining indices need no
    // renumbering, and those of dropped parts stay behind unused.
    mesh_.indices = std::move(kept);
    partStarts_ = std::move(keptStarts);
    return dropped;
}

// Works on a copy, so more parts can be added and Build called again. With `flat`, MakeFlat copies
// only vertices that triangles use, which also sheds those left by LeaveOutEnclosed.
Mesh MeshBuilder::Build(bool flat) const {
    Mesh m = mesh_;
    m.name = name_;
    m.Validate();
    if (flat) m.MakeFlat();
    // Add does not refresh the bounds, so a mesh that is not flattened gets them here.
    m.MarkChanged();
    return m;
}

Mesh MeshBuilder::Box(const Vector3& size, Color color) {
    Soup s(color);
    Vector3 h = size * 0.5f;
    // Takes a sign per axis and gives that corner: for size (2, 4, 6), p(1, -1, 1) is (1, -2, 3).
    auto p = [&](float x, float y, float z) { return Vector3(x * h.x, y * h.y, z * h.z); };
    Vector3 o(0);
    s.Quad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), 0, o);
    s.Quad(p(-1, -1, -1), p(-1, 1, -1), p(-1, 1, 1), p(-1, -1, 1), 0, o);
    s.Quad(p(-1, 1, -1), p(1, 1, -1), p(1, 1, 1), p(-1, 1, 1), 0, o);
    s.Quad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), 0, o);
    s.Quad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), 0, o);
    s.Quad(p(-1, -1, -1), p(1, -1, -1), p(1, 1, -1), p(-1, 1, -1), 0, o);
    return s.Finish("Box");
}

Mesh MeshBuilder::BevelledBox(const Vector3& size, float bevel, Color color) {
    Vector3 h = glm::abs(size) * 0.5f;
    // Held to 98% of the smallest half size so that the flat faces never vanish. For size (2, 1,
    // 1) and a bevel of 1, b is 0.49 and the x face still reaches 0.01 to each side in y and z.
    float b = std::min(bevel, std::min(h.x, std::min(h.y, h.z)) * 0.98f);
    // Too small a bevel, a negative one or a box with no thickness would give only slivers, so a
    // plain box stands in.
    if (b <= 1e-5f) {
        Mesh m = Box(size, color);
        m.name = "BevelledBox";
        return m;
    }
    Soup s(color);
    Vector3 o(0);
    // Each corner of the box becomes three points, one on each of the faces meeting there.
    auto P = [&](int axis, float sx, float sy, float sz) {
        // Pulled in by b on all axes, then pushed back out to the face on one. A cube of size 2
        // with b = 0.2 has (1, 0.8, 0.8) on its x face and (0.8, 1, 0.8) on its y face for the
        // same corner.
        Vector3 v(sx * (h.x - b), sy * (h.y - b), sz * (h.z - b));
        Vector3 sign(sx, sy, sz);
        v[axis] = sign[axis] * h[axis];
        return v;
    };
    // Addresses a point by axis number instead of x, y, z, so one loop body serves all three face
    // directions.
    auto at = [&](int axis, int a1, float s1, int a2, float s2, float sAxis) {
        Vector3 sg(0);
        sg[axis] = sAxis;
        sg[a1] = s1;
        sg[a2] = s2;
        return P(axis, sg.x, sg.y, sg.z);
    };
    for (int axis = 0; axis < 3; ++axis) {
        int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
        for (float sA : {-1.0f, 1.0f}) {
            // Face.
            s.Quad(at(axis, a1, -1, a2, -1, sA), at(axis, a1, 1, a2, -1, sA), at(axis, a1, 1, a2, 1, sA),
                   at(axis, a1, -1, a2, 1, sA), 0, o);
            // Edge strip towards the next axis: points on this face and on face a1, along a2.
            for (float s1 : {-1.0f, 1.0f}) {
                // Strips go only towards the next axis (x to y, y to z, z to x), so each of the 12
                // edges is made once: 3 axes times 2 sides times 2 neighbours.
                Vector3 sg0(0), sg1(0);
                sg0[axis] = sA, sg0[a1] = s1, sg0[a2] = -1;
                sg1[axis] = sA, sg1[a1] = s1, sg1[a2] = 1;
                s.Quad(P(axis, sg0.x, sg0.y, sg0.z), P(axis, sg1.x, sg1.y, sg1.z), P(a1, sg1.x, sg1.y, sg1.z),
                       P(a1, sg0.x, sg0.y, sg0.z), 0, o);
            }
        }
    }
    // Fills the triangular hole at each of the 8 corners. With 12 face and 24 strip triangles,
    // that makes 44.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) s.Tri(P(0, sx, sy, sz), P(1, sx, sy, sz), P(2, sx, sy, sz), 0, o);
    return s.Finish("BevelledBox");
}

// Ring 0 is the top pole and the last ring the bottom one. Sphere(1, 4, 2) gives the two poles and
// four points on the equator, the corners of an octahedron.
Mesh MeshBuilder::Sphere(float radius, int segments, int rings, Color color) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Soup s(color);
    Vector3 o(0);
    auto point = [&](int ring, int seg) {
        float theta = math::kPi * static_cast<float>(ring) / static_cast<float>(rings);
        float phi = 2 * math::kPi * static_cast<float>(seg) / static_cast<float>(segments);
        return OnCircle(radius * std::sin(theta), phi, radius * std::cos(theta));
    };
    // The last segment ends at a full turn and not at 0; welding in Finish joins the two. Group 1
    // throughout gives smooth normals.
    for (int r = 0; r < rings; ++r)
        for (int g = 0; g < segments; ++g)
            s.Quad(point(r, g), point(r, g + 1), point(r + 1, g + 1), point(r + 1, g), 1, o);
    return s.Finish("Sphere");
}

// Starts from the 20 faces of an icosahedron, whose corners follow from the golden ratio t, and
// splits every face into four per level.
Mesh MeshBuilder::Icosphere(float radius, int subdivisions, Color color) {
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<Vector3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                              {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    std::vector<std::array<int, 3>> f = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                         {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                         {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                         {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (auto& p : v) p = glm::normalize(p);
    // The cap matters because the count grows fourfold: 20 faces become 320 after two levels and
    // 20480 after five.
    for (int level = 0; level < std::clamp(subdivisions, 0, 5); ++level) {
        std::map<std::pair<int, int>, int> mid;
        auto middle = [&](int a, int b) {
            // The two triangles on an edge name its ends in opposite order; sorting them finds the
            // same midpoint instead of adding a second.
            auto k = std::minmax(a, b);
            auto it = mid.find(k);
            if (it != mid.end()) return it->second;
            // Normalising lifts the midpoint from the flat edge onto the unit sphere. The radius
            // is applied only when the triangles are emitted.
            v.push_back(glm::normalize(v[static_cast<std::size_t>(a)] + v[static_cast<std::size_t>(b)]));
            return mid[k] = static_cast<int>(v.size() - 1);
        };
        std::vector<std::array<int, 3>> next;
        for (auto& tri : f) {
            int a = middle(tri[0], tri[1]), b = middle(tri[1], tri[2]), c = middle(tri[2], tri[0]);
            // One triangle at each old corner and one in the middle.
            next.push_back({tri[0], a, c});
            next.push_back({tri[1], b, a});
            next.push_back({tri[2], c, b});
            next.push_back({a, b, c});
        }
        f = std::move(next);
    }
    Soup s(color);
    for (auto& tri : f)
        s.Tri(v[static_cast<std::size_t>(tri[0])] * radius, v[static_cast<std::size_t>(tri[1])] * radius,
              v[static_cast<std::size_t>(tri[2])] * radius, 1, Vector3(0));
    return s.Finish("Icosphere");
}

Mesh MeshBuilder::Capsule(float radius, float height, int segments, int capRings, Color color) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    // The height includes both caps. At twice the radius the straight part has no length and the
    // shape is a sphere, so smaller heights are raised to that.
    height = std::max(height, 2 * radius);
    float half = height * 0.5f - radius;  // half-length of the straight part
    // Rings from the top pole down to the bottom pole; the two equators bound the straight part.
    std::vector<std::pair<float, float>> rings;  // (ring radius, y)
    for (int i = 0; i <= capRings; ++i) {
        float th = 0.5f * math::kPi * static_cast<float>(i) / static_cast<float>(capRings);
        rings.emplace_back(radius * std::sin(th), half + radius * std::cos(th));
    }
    // The equator is repeated at the lower height, and the wall between the two equators is the
    // straight part. With radius 0.5 and height 2, half is 0.5, so the rings run from y = 1 down
    // to 0.5, then from -0.5 to -1.
    for (int i = 0; i <= capRings; ++i) {
        float th = 0.5f * math::kPi + 0.5f * math::kPi * static_cast<float>(i) / static_cast<float>(capRings);
        rings.emplace_back(radius * std::sin(th), -half + radius * std::cos(th));
    }
    Soup s(color);
    for (std::size_t r = 0; r + 1 < rings.size(); ++r)
        for (int g = 0; g < segments; ++g) {
            float a0 = 2 * math::kPi * static_cast<float>(g) / static_cast<float>(segments);
            float a1 = 2 * math::kPi * static_cast<float>(g + 1) / static_cast<float>(segments);
            s.Quad(OnCircle(rings[r].first, a0, rings[r].second), OnCircle(rings[r].first, a1, rings[r].second),
                   OnCircle(rings[r + 1].first, a1, rings[r + 1].second),
                   OnCircle(rings[r + 1].first, a0, rings[r + 1].second), 1, Vector3(0));
        }
    return s.Finish("Capsule");
}

Mesh MeshBuilder::Cylinder(float radius, float height, int segments, Color color) {
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    Soup s(color);
    Vector3 o(0);
    for (int g = 0; g < segments; ++g) {
        float a0 = 2 * math::kPi * static_cast<float>(g) / static_cast<float>(segments);
        float a1 = 2 * math::kPi * static_cast<float>(g + 1) / static_cast<float>(segments);
        // The wall is in group 1 and the caps in group 0, so the wall is smooth around while the
        // rim stays a hard edge.
        s.Quad(OnCircle(radius, a0, -h), OnCircle(radius, a1, -h), OnCircle(radius, a1, h), OnCircle(radius, a0, h), 1, o);
        s.Tri(Vector3(0, h, 0), OnCircle(radius, a0, h), OnCircle(radius, a1, h), 0, o);
        s.Tri(Vector3(0, -h, 0), OnCircle(radius, a0, -h), OnCircle(radius, a1, -h), 0, o);
    }
    return s.Finish("Cylinder");
}

Mesh MeshBuilder::Cone(float radius, float height, int segments, Color color, bool base) {
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    Soup s(color);
    // For height 4 the base is at y = -2 and this point at y = -1, a quarter of the height above
    // it.
    Vector3 inside(0, -h * 0.5f, 0);  // the centroid of a cone sits a quarter up from the base
    for (int g = 0; g < segments; ++g) {
        float a0 = 2 * math::kPi * static_cast<float>(g) / static_cast<float>(segments);
        float a1 = 2 * math::kPi * static_cast<float>(g + 1) / static_cast<float>(segments);
        s.Tri(OnCircle(radius, a0, -h), OnCircle(radius, a1, -h), Vector3(0, h, 0), 0, inside);
        // Without the base the cone is open, and LeaveOutEnclosed then neither removes it nor lets
        // it hide other parts.
        if (base) s.Tri(Vector3(0, -h, 0), OnCircle(radius, a0, -h), OnCircle(radius, a1, -h), 0, inside);
    }
    return s.Finish("Cone");
}

Mesh MeshBuilder::Torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments, Color color) {
    majorSegments = std::max(majorSegments, 3);
    minorSegments = std::max(minorSegments, 3);
    Soup s(color);
    auto point = [&](int i, int j) {
        float u = 2 * math::kPi * static_cast<float>(i) / static_cast<float>(majorSegments);
        float v = 2 * math::kPi * static_cast<float>(j) / static_cast<float>(minorSegments);
        float r = majorRadius + minorRadius * std::cos(v);
        return OnCircle(r, u, minorRadius * std::sin(v));
    };
    for (int i = 0; i < majorSegments; ++i)
        for (int j = 0; j < minorSegments; ++j) {
            Vector3 a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
            // Outward is away from the tube's centre line, not from the origin.
            Vector3 mid = (a + b + c + d) * 0.25f;
            // The nearest point of the centre circle to the quad's middle. With major radius 2 and
            // minor 0.5, the innermost wall lies at 1.5 while core is at 2, so outward there
            // points towards the axis.
            Vector3 core = math::Normalized(Vector3(mid.x, 0, mid.z)) * majorRadius;
            s.Quad(a, b, c, d, 1, core);
        }
    return s.Finish("Torus");
}

Mesh MeshBuilder::Plane(const Vector2& size, Color color) {
    Soup s(color);
    float x = size.x * 0.5f, z = size.y * 0.5f;
    // size.y runs along z. The inside point lies below, so the single face looks up.
    s.Quad({-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, 0, Vector3(0, -1, 0));
    return s.Finish("Plane");
}

Mesh MeshBuilder::Quad(const Vector2& size, Color color) {
    Soup s(color);
    float x = size.x * 0.5f, y = size.y * 0.5f;
    // With the inside point at +z, the face looks towards -z.
    s.Quad({-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}, 0, Vector3(0, 0, 1));
    return s.Finish("Quad");
}

Mesh MeshBuilder::Wedge(const Vector3& size, Color color) {
    Vector3 h = glm::abs(size) * 0.5f;
    Soup s(color);
    Vector3 b0(-h.x, -h.y, -h.z), b1(h.x, -h.y, -h.z), b2(h.x, -h.y, h.z), b3(-h.x, -h.y, h.z);
    // Only the +z side has top corners, so the slope climbs from the bottom edge at -z to the top
    // edge at +z.
    Vector3 t2(h.x, h.y, h.z), t3(-h.x, h.y, h.z);
    // In y, four corners at -h.y and two at +h.y average to -h.y / 3; in z, two at -h.z and four
    // at +h.z average to h.z / 3. The origin would not do, as it lies on the slope itself.
    Vector3 inside(0, -h.y / 3, h.z / 3);  // the mean of the six corners, strictly inside
    s.Quad(b0, b1, b2, b3, 0, inside);
    s.Quad(b3, b2, t2, t3, 0, inside);
    s.Quad(b0, b1, t2, t3, 0, inside);
    s.Tri(b0, b3, t3, 0, inside);
    s.Tri(b1, b2, t2, 0, inside);
    return s.Finish("Wedge");
}

}  // namespace engine
