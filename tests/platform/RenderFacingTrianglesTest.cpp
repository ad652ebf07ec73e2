// Triangles facing away left out on the CPU: what any eye may see stays, what every eye is clearly
// behind goes, and a degenerate triangle is never judged.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/render/FacingTriangles.h"
#include "platform/render/MeshBuilder.h"

using namespace engine;

namespace {

// One mesh in the form AppendFacing takes it. The three lists belong together: three entries in
// indices make triangle t, and planes[t] is that same triangle's plane, so none may be reordered
// on its own.
struct Closed {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<glm::vec4> planes;
};

Closed Ball() {
    Closed c;
    const Mesh m = MeshBuilder::Icosphere(1, 1);
    // The normal and colour are only fillers, the same for each vertex. Height works from the
    // positions alone, so the planes are checked against the real corners and not against a stored
    // normal.
    for (const Vector3& p : m.positions) c.vertices.push_back({{p.x, p.y, p.z}, {0, 1, 0}, {255, 255, 255, 255}});
    c.indices = m.indices;
    TrianglePlanes(c.vertices, c.indices.data(), c.indices.size() / 3, c.planes);
    return c;
}

// The height of `eye` over triangle t's plane, worked out from its corners.
float Height(const Closed& c, std::size_t t, const Vector3& eye) {
    auto p = [&](int k) {
        const float* v = c.vertices[c.indices[t * 3 + static_cast<std::size_t>(k)]].position;
        return Vector3(v[0], v[1], v[2]);
    };
    // A signed distance: positive on the side the winding faces, negative behind it. The division
    // by the cross product's length needs a triangle with area, which those of the ball have.
    return glm::dot(glm::normalize(glm::cross(p(1) - p(0), p(2) - p(0))), eye - p(0));
}

}  // namespace

TEST(RenderFacingTrianglesTest, WhatSomeEyeMaySeeStaysAndWhatAllAreBehindGoes) {
    const Closed ball = Ball();
    const std::size_t triangles = ball.indices.size() / 3;
    struct Case {
        const char* what;
        std::vector<FacingEye> eyes;
    };
    // For a plane at distance d from the ball's centre, an eye at y = 1.5 has height 1.5 * n.y -
    // d. With n.y = 0.4 and d = 0.9 that is -0.3: the face goes at a margin of 0.002 but stays at
    // 0.5.
    const Case cases[] = {
        {"far along x", {{{50, 0, 0}, 0.05f}}},
        {"close above", {{{0, 1.5f, 0}, 0.002f}}},
        {"a wide margin keeps more", {{{0, 1.5f, 0}, 0.5f}}},
        {"two eyes opposite: each sees its half", {{{0, 0, 10}, 0.01f}, {{0, 0, -10}, 0.01f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint32_t> out = {7, 7, 7};  // appended to, not replaced
        const std::size_t added = AppendFacing(ball.indices.data(), ball.planes.data(), triangles, c.eyes, out);
        ASSERT_EQ(out.size(), 3 + added);
        EXPECT_EQ(out[0], 7u);
        // Exactly the triangles some eye is not more than its margin behind, in their order.
        std::vector<std::uint32_t> expected = {7, 7, 7};
        for (std::size_t t = 0; t < triangles; ++t) {
            bool seen = false;
            // The 1e-4 leaves a narrow band where rounding may decide either way. At a margin of
            // 0.05 a height of -0.0499 or more must stay and one below -0.0501 must go; between
            // them neither check applies.
            for (const FacingEye& e : c.eyes) seen = seen || Height(ball, t, e.eye) >= -e.margin + 1e-4f;
            bool clearlyBehind = true;
            for (const FacingEye& e : c.eyes) clearlyBehind = clearlyBehind && Height(ball, t, e.eye) < -e.margin - 1e-4f;
            const bool kept = std::search(out.begin() + 3, out.end(), ball.indices.begin() + static_cast<std::ptrdiff_t>(t * 3),
                                          ball.indices.begin() + static_cast<std::ptrdiff_t>(t * 3 + 3)) != out.end();
            if (seen) {
                EXPECT_TRUE(kept) << "triangle " << t << " faces an eye";
            }
            if (clearlyBehind) {
                EXPECT_FALSE(kept) << "triangle " << t << " faces away from every eye";
            }
            // Built from what was kept, so the comparison after the loop tests the layout: the
            // three sevens still in front, triangles in mesh order, none twice and no stray index.
            if (kept) expected.insert(expected.end(), ball.indices.begin() + static_cast<std::ptrdiff_t>(t * 3),
                                      ball.indices.begin() + static_cast<std::ptrdiff_t>(t * 3 + 3));
        }
        EXPECT_EQ(out, expected);
        // The count is in indices. Even two opposite eyes miss some faces: with d = 0.9 and n.z =
        // 0.05, eyes at z = 10 and -10 have heights -0.4 and -1.4, both beyond the margin of 0.01.
        EXPECT_LT(added, ball.indices.size()) << "a closed ball always has faces turned away";
    }
}

TEST(RenderFacingTrianglesTest, ADegenerateTriangleAlwaysStays) {
    // The first triangle has its corners in a line along x, the second is a single point. Both
    // have a zero cross product and so no facing; all six indices must come back from above, below
    // and on them.
    std::vector<MeshVertex> v = {{{0, 0, 0}, {0, 1, 0}, {}}, {{1, 0, 0}, {0, 1, 0}, {}}, {{2, 0, 0}, {0, 1, 0}, {}}};
    const std::vector<std::uint32_t> indices = {0, 1, 2, 0, 0, 0};
    std::vector<glm::vec4> planes;
    TrianglePlanes(v, indices.data(), 2, planes);
    ASSERT_EQ(planes.size(), 2u);
    std::vector<std::uint32_t> out;
    for (const Vector3& eye : {Vector3(0, 5, 0), Vector3(0, -5, 0), Vector3(0, 0, 0)}) {
        out.clear();
        EXPECT_EQ(AppendFacing(indices.data(), planes.data(), 2, {{eye, 0}}, out), 6u);
    }
}
