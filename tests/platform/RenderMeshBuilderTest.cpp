// The low-poly primitives: closed surfaces, outward normals, right bounds; combining under transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "platform/render/MeshBuilder.h"

using namespace engine;

namespace {

using Key = std::tuple<long, long, long>;
// Rounds to steps of 1e-4 so that vertices split for their normals or colours, or differing by
// rounding, count as one point: 0.30004 and 0.3 both give 3000.
Key KeyOf(const Vector3& p) {
    auto q = [](float v) { return std::lround(static_cast<double>(v) * 1e4); };
    return {q(p.x), q(p.y), q(p.z)};
}

// Closed and consistently wound: every directed edge (by position) is matched by its reverse exactly once.
bool IsClosed(const Mesh& m, std::string& why) {
    std::map<std::pair<Key, Key>, int> edges;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            Key a = KeyOf(m.positions[m.indices[i + k]]), b = KeyOf(m.positions[m.indices[i + (k + 1) % 3]]);
            ++edges[{a, b}];
        }
    for (auto& [e, n] : edges) {
        // An open rim shows up as 1 against 0, two neighbours wound against each other as 2
        // against 0. An edge whose ends share a key is its own reverse, so a side collapsed to a
        // point does not fail the mesh.
        auto rev = edges.find({e.second, e.first});
        int back = rev == edges.end() ? 0 : rev->second;
        if (n != back) {
            why = "edge used " + std::to_string(n) + " times one way, " + std::to_string(back) + " the other";
            return false;
        }
    }
    return true;
}

// One row of the table: how to make the shape, the exact box it must fill, and a way to find a
// point inside it from a point on its surface.
struct Primitive {
    const char* name;
    std::function<Mesh()> make;
    Vector3 min, max;
    // Outward is judged against this point (for the torus: the nearest point of its core circle).
    std::function<Vector3(const Vector3&)> inside;
    bool closed = true;
};

Vector3 Origin(const Vector3&) { return Vector3(0); }

// The fixed inside points are centroids. The cone from y = -1 to 1 has its own a quarter of the
// way up, at -0.5. The wedge's side has corners (y, z) of (-0.5, -2), (-0.5, 2) and (0.5, 2),
// which average to -1/6 and 2/3. Two rows ask for the impossible, a bevel of 5 on a unit box and a
// capsule 0.2 high with radius 0.5, and must still give closed shapes.
std::vector<Primitive> Primitives() {
    return {
        {"Box", [] { return MeshBuilder::Box({2, 4, 6}); }, {-1, -2, -3}, {1, 2, 3}, Origin},
        {"BevelledBox", [] { return MeshBuilder::BevelledBox({2, 4, 6}, 0.3f); }, {-1, -2, -3}, {1, 2, 3}, Origin},
        {"BevelledBoxHugeBevel", [] { return MeshBuilder::BevelledBox({1, 1, 1}, 5); }, {-.5f, -.5f, -.5f}, {.5f, .5f, .5f}, Origin},
        {"Sphere", [] { return MeshBuilder::Sphere(1.5f, 12, 6); }, {-1.5f, -1.5f, -1.5f}, {1.5f, 1.5f, 1.5f}, Origin},
        {"Icosphere", [] { return MeshBuilder::Icosphere(2, 2); }, {-2, -2, -2}, {2, 2, 2}, Origin},
        {"Capsule", [] { return MeshBuilder::Capsule(0.5f, 3, 8, 3); }, {-.5f, -1.5f, -.5f}, {.5f, 1.5f, .5f}, Origin},
        {"CapsuleShorterThanItsCaps", [] { return MeshBuilder::Capsule(0.5f, 0.2f, 8, 3); }, {-.5f, -.5f, -.5f}, {.5f, .5f, .5f}, Origin},
        {"Cylinder", [] { return MeshBuilder::Cylinder(1, 2, 12); }, {-1, -1, -1}, {1, 1, 1}, Origin},
        {"Cone", [] { return MeshBuilder::Cone(1, 2, 12); }, {-1, -1, -1}, {1, 1, 1},
         [](const Vector3&) { return Vector3(0, -0.5f, 0); }},
        {"Torus", [] { return MeshBuilder::Torus(2, 0.5f, 16, 8); }, {-2.5f, -.5f, -2.5f}, {2.5f, .5f, 2.5f},
         [](const Vector3& p) { return math::Normalized(Vector3(p.x, 0, p.z)) * 2.0f; }},
        {"Wedge", [] { return MeshBuilder::Wedge({2, 1, 4}); }, {-1, -.5f, -2}, {1, .5f, 2},
         [](const Vector3&) { return Vector3(0, -1 / 6.0f, 2 / 3.0f); }},
    };
}

TEST(RenderMeshBuilderTest, PrimitivesAreClosedWithOutwardNormalsAndRightBounds) {
    for (const Primitive& p : Primitives()) {
        SCOPED_TRACE(p.name);
        Mesh m = p.make();
        ASSERT_GT(m.triangleCount(), 0);
        ASSERT_EQ(m.normals.size(), m.positions.size());
        ASSERT_EQ(m.colors.size(), m.positions.size());
        std::string why;
        EXPECT_TRUE(IsClosed(m, why)) << why;
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const Vector3 &a = m.positions[m.indices[i]], &b = m.positions[m.indices[i + 1]],
                          &c = m.positions[m.indices[i + 2]];
            Vector3 centroid = (a + b + c) / 3.0f;
            Vector3 face = glm::cross(b - a, c - a);
            // The cross product is left at its own length since only the sign matters. A triangle
            // with no area gives 0 and fails too, so slivers collapsed to a line are caught here.
            EXPECT_GT(glm::dot(face, centroid - p.inside(centroid)), 0) << "triangle " << i / 3 << " faces inwards";
            for (int k = 0; k < 3; ++k) {
                const Vector3& n = m.normals[m.indices[i + k]];
                EXPECT_NEAR(glm::length(n), 1, 1e-4);
                // The inside point is asked for again at the vertex, because the torus has a
                // different one for each place: (2.5, 0, 0) is judged from (2, 0, 0). The small
                // negative limit allows for rounding.
                EXPECT_GT(glm::dot(n, m.positions[m.indices[i + k]] - p.inside(m.positions[m.indices[i + k]])), -1e-4)
                    << "vertex normal points inwards";
            }
        }
        for (int k = 0; k < 3; ++k) {
            // Round shapes reach their full radius on both x and z because their side counts
            // divide by four. A ring of 10 starting on x would get only to 0.951 of it along z.
            EXPECT_NEAR(m.bounds().min()[k], p.min[k], 1e-4);
            EXPECT_NEAR(m.bounds().max()[k], p.max[k], 1e-4);
        }
    }
}

TEST(RenderMeshBuilderTest, PlaneAndQuadFaceUpAndTowardsTheCamera) {
    Mesh plane = MeshBuilder::Plane({4, 2});
    for (const Vector3& n : plane.normals) EXPECT_NEAR(n.y, 1, 1e-5);
    EXPECT_NEAR(plane.bounds().size().x, 4, 1e-5);
    EXPECT_NEAR(plane.bounds().size().z, 2, 1e-5);
    // A camera looks along +z, so a quad it sees faces -z.
    Mesh quad = MeshBuilder::Quad({1, 3});
    for (const Vector3& n : quad.normals) EXPECT_NEAR(n.z, -1, 1e-5);
}

TEST(RenderMeshBuilderTest, CombiningTransformsPositionsNormalsAndTints) {
    Mesh box = MeshBuilder::Box({1, 1, 1}, {0.5f, 1, 1, 1});
    MeshBuilder b("Pair");
    // Scaling has to come before turning. The half sizes (0.5, 0.5, 0.5) become (1, 0.5, 0.5),
    // then (0.5, 0.5, 1), so x ends at 3 + 0.5 = 3.5; turned first, it would end at 4.
    b.Add(box, Vector3(3, 0, 0), math::Euler(0, 90, 0), Vector3(2, 1, 1), {1, 0.5f, 1, 1});
    b.Add(box, Vector3(-3, 0, 0), math::Identity());
    Mesh m = b.Build();
    EXPECT_EQ(m.name, "Pair");
    EXPECT_EQ(m.triangleCount(), 2 * box.triangleCount());
    // Scaled 2 along x, then turned 90 degrees about y: the long side lies along z.
    EXPECT_NEAR(m.bounds().max().x, 3.5f, 1e-4);
    EXPECT_NEAR(m.bounds().min().x, -3.5f, 1e-4);
    EXPECT_NEAR(m.bounds().max().z, 1.0f, 1e-4);
    // Vertex 0 belongs to the part added first. Its colour is the box's times the tint: red 0.5 *
    // 1 and green 1 * 0.5, so neither colour alone would give both values.
    EXPECT_FLOAT_EQ(m.colors[0].r, 0.5f);
    EXPECT_FLOAT_EQ(m.colors[0].g, 0.5f);
    std::string why;
    EXPECT_TRUE(IsClosed(m, why)) << why;
}

TEST(RenderMeshBuilderTest, MirroringKeepsTheFrontOutside) {
    MeshBuilder b;
    // A negative scale on one axis turns the winding inside out unless two corners are swapped.
    // The wedge is symmetric in x, so its outline stays the same and the facing is what is tested.
    b.Add(MeshBuilder::Wedge({1, 1, 1}), Vector3(0), math::Identity(), Vector3(-1, 1, 1));
    Mesh m = b.Build();
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector3 &a = m.positions[m.indices[i]], &bb = m.positions[m.indices[i + 1]], &c = m.positions[m.indices[i + 2]];
        Vector3 inside(0, -1 / 6.0f, 1 / 6.0f);
        EXPECT_GT(glm::dot(glm::cross(bb - a, c - a), (a + bb + c) / 3.0f - inside), 0);
        // Needed beside the check above: that one catches winding left unswapped, this one catches
        // normals that were turned round along with it.
        EXPECT_GT(glm::dot(m.normals[m.indices[i]], glm::cross(bb - a, c - a)), 0) << "normal disagrees with winding";
    }
}

TEST(RenderMeshBuilderTest, FlatBuildGivesEveryTriangleItsOwnFaceNormal) {
    MeshBuilder b;
    b.Add(MeshBuilder::Icosphere(1, 1));
    Mesh m = b.Build(true);
    // Flat shading needs three vertices per triangle, since a corner shared by two faces could
    // hold just one of their normals.
    ASSERT_EQ(m.vertexCount(), m.triangleCount() * 3);
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector3 face = math::Normalized(glm::cross(m.positions[m.indices[i + 1]] - m.positions[m.indices[i]],
                                                   m.positions[m.indices[i + 2]] - m.positions[m.indices[i]]));
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(glm::dot(m.normals[m.indices[i + k]], face), 1, 1e-4);
    }
}

TEST(RenderMeshBuilderTest, BadIndicesAreDroppedNotRead) {
    Mesh m;
    m.name = "broken";
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // The first three are good, the next three hold 7 where there are just three positions, and
    // the last 2 is a triangle cut short. Validate drops the latter two in place and returns
    // false; with three indices left, the second call finds nothing to drop.
    m.indices = {0, 1, 2, 0, 1, 7, 2};
    EXPECT_FALSE(m.Validate());
    EXPECT_EQ(m.indices.size(), 3u);
    EXPECT_TRUE(m.Validate());
}

TEST(RenderMeshBuilderTest, RaycastFindsTheNearestFace) {
    Mesh box = MeshBuilder::Box({2, 2, 2});
    float d = 0;
    Vector3 n;
    // From y = 5 the top face at y = 1 is 4 away and the bottom one 6, so the distance and the
    // upward normal both show that the nearer was taken. The same ray with a reach of 3 stops
    // short of it.
    ASSERT_TRUE(box.Raycast({Vector3(0, 5, 0), Vector3(0, -1, 0)}, 100, d, &n));
    EXPECT_NEAR(d, 4, 1e-4);
    EXPECT_NEAR(n.y, 1, 1e-4);
    EXPECT_FALSE(box.Raycast({Vector3(3, 5, 0), Vector3(0, -1, 0)}, 100, d));
    EXPECT_FALSE(box.Raycast({Vector3(0, 5, 0), Vector3(0, -1, 0)}, 3, d)) << "beyond the reach";
}

}  // namespace

TEST(RenderMeshBuilderTest, OnlyPartsWhollyInsideClosedConvexPartsAreLeftOut) {
    // Red marks the part meant to enclose and blue the one put in it, so the triangles left after
    // the pass can be told apart by their blue channel.
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    struct Case {
        const char* what;
        std::function<void(MeshBuilder&)> build;
        // In triangles, 12 for each box that goes.
        int leftOut;
    };
    const Case cases[] = {
        {"a small box inside a big one goes, added after it",
         [&](MeshBuilder& b) {
             b.Add(MeshBuilder::Box({1, 1, 1}, red));
             b.Add(MeshBuilder::Box({0.5f, 0.5f, 0.5f}, blue));
         },
         12},
        {"or before it",
         [&](MeshBuilder& b) {
             b.Add(MeshBuilder::Box({0.5f, 0.5f, 0.5f}, blue));
             b.Add(MeshBuilder::Box({1, 1, 1}, red));
         },
         12},
        {"boxes nested in a box, both",
         [&](MeshBuilder& b) {
             b.Add(MeshBuilder::Box({0.5f, 0.5f, 0.5f}, blue));
             b.Add(MeshBuilder::Box({1, 1, 1}, red));
             // Lies inside both of the others but is counted once: 12 for this box and 12 for the
             // middle one.
             b.Add(MeshBuilder::Box({0.2f, 0.2f, 0.2f}, blue));
         },
         24},
        {"inside a sphere",
         [&](MeshBuilder& b) {
             b.Add(MeshBuilder::Sphere(1, 12, 8, red));
             b.Add(MeshBuilder::Box({0.5f, 0.5f, 0.5f}, blue));
         },
         12},
        {"poking out of it, nothing goes (its bottom alone would leave a hole)",
         [&](MeshBuilder& b) {
             b.Add(MeshBuilder::Box({1, 1, 1}, red));
             // Spans y from 0.25 to 0.75 while the big box ends at 0.5, so its bottom face is
             // enclosed and its top is not. Parts go whole or not at all.
             b.Add(MeshBuilder::Box({0.5f, 0.5f, 0.5f}, blue), Vector3(0, 0.5f, 0), math::Identity());
         },
         0},
        {"closer to the faces than the margin, nothing goes",
         [&](MeshBuilder& b) {
             b.Add(MeshBuilder::Box({1, 1, 1}, red));
             // The gap is 0.0005 on each side, so the box is inside but too close to the faces to
             // be left out.
             b.Add(MeshBuilder::Box({0.999f, 0.999f, 0.999f}, blue));
         },
         0},
        {"inside a part that is not closed (a cone with no base), nothing goes",
         [&](MeshBuilder& b) {
             b.Add(MeshBuilder::Cone(1, 2, 12, red, false));
             b.Add(MeshBuilder::Box({0.2f, 0.2f, 0.2f}, blue));
         },
         0},
        {"inside a part that is not convex (a ring's tube), nothing goes",
         [&](MeshBuilder& b) {
             b.Add(MeshBuilder::Torus(1, 0.3f, 16, 8, red));
             // The box sits at the middle of the tube, well within its radius of 0.3, so nothing
             // but the ring's shape keeps it.
             b.Add(MeshBuilder::Box({0.05f, 0.05f, 0.05f}, blue), Vector3(1, 0, 0), math::Identity());
         },
         0},
        {"a box through another, nothing goes",
         [&](MeshBuilder& b) {
             b.Add(MeshBuilder::Box({1, 1, 1}, red));
             // Reaches x = -1.5 to 1.5 through a box ending at 0.5. None of its corners is inside,
             // though its middle is.
             b.Add(MeshBuilder::Box({3, 0.5f, 0.5f}, blue));
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshBuilder b;
        c.build(b);
        auto redTriangles = [](const Mesh& m) {
            int n = 0;
            for (std::size_t i = 0; i < m.indices.size(); i += 3) n += m.colors[m.indices[i]].b < 0.5f ? 1 : 0;
            return n;
        };
        // Building leaves the parts in the builder, so the same one can be built before the pass,
        // after it and again with more added.
        const Mesh whole = b.Build(true);
        const int before = whole.triangleCount();
        EXPECT_EQ(b.LeaveOutEnclosed(), c.leftOut);
        const Mesh m = b.Build(true);
        EXPECT_EQ(m.triangleCount(), before - c.leftOut);
        EXPECT_EQ(redTriangles(m), redTriangles(whole)) << "the enclosing part stays whole";
        // Compared exactly: an enclosed part never reaches the outermost points, so leaving it out
        // must not shift the bounds at all.
        EXPECT_EQ(m.bounds().center, whole.bounds().center);
        EXPECT_EQ(m.bounds().extents, whole.bounds().extents);
        // A second pass finds nothing more, and adding after it still works.
        EXPECT_EQ(b.LeaveOutEnclosed(), 0);
        // Far outside the rest at x = 5, so it must survive the next pass and add its full 12
        // triangles.
        b.Add(MeshBuilder::Box({0.1f, 0.1f, 0.1f}, blue), Vector3(5, 0, 0), math::Identity());
        EXPECT_EQ(b.LeaveOutEnclosed(), 0);
        EXPECT_EQ(b.Build(true).triangleCount(), before - c.leftOut + 12);
    }
}
