// Vertices shared for the GPU copy: only those equal in every byte merge, every triangle keeps the
// vertex values it had, and the first of each kept set stays in its order.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshVertex.h"

using namespace engine;

namespace {

MeshVertex V(float x, float y, float z, float nx = 0, float ny = 1, float nz = 0, std::uint8_t r = 255) {
    return {{x, y, z}, {nx, ny, nz}, {r, 255, 255, 255}};
}

bool Same(const MeshVertex& a, const MeshVertex& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(RenderMeshVertexTest, OnlyVerticesEqualInEveryByteMerge) {
    const MeshVertex a = V(1, 2, 3);
    struct Case {
        const char* what;
        MeshVertex other;
        bool merges;
    };
    const Case cases[] = {
        {"the same bytes", a, true},
        {"another position", V(1, 2, 3.0001f), false},
        {"another normal", V(1, 2, 3, 0, 0, 1), false},
        {"another colour", V(1, 2, 3, 0, 1, 0, 254), false},
        {"zero of the other sign", V(1, 2, 3, -0.0f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<MeshVertex> v = {a, V(7, 7, 7), c.other};
        const std::vector<std::uint32_t> index = ShareVertices(v);
        ASSERT_EQ(index.size(), 3u);
        EXPECT_EQ(v.size(), c.merges ? 2u : 3u);
        EXPECT_EQ(index[0], 0u);
        EXPECT_EQ(index[1], 1u);
        EXPECT_EQ(index[2], c.merges ? 0u : 2u);
    }
}

TEST(RenderMeshVertexTest, AFlatMeshKeepsEveryTriangleAsItWasWithFewerVertices) {
    MeshBuilder b;
    b.Add(MeshBuilder::Box({1, 2, 3}, {0.8f, 0.2f, 0.1f, 1}));
    b.Add(MeshBuilder::BevelledBox({2, 1, 1}, 0.1f), Vector3(3, 0, 0), math::Identity());
    const Mesh m = b.Build(true);
    std::vector<MeshVertex> plain;
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        const Vector3 &p = m.positions[i], &n = m.normals[i];
        const Color c = m.colors[i];
        plain.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {static_cast<std::uint8_t>(c.r * 255), static_cast<std::uint8_t>(c.g * 255),
                                                           static_cast<std::uint8_t>(c.b * 255), 255}});
    }
    std::vector<MeshVertex> shared = plain;
    const std::vector<std::uint32_t> index = ShareVertices(shared);
    ASSERT_EQ(index.size(), plain.size());
    // The box's six sides are two triangles each: four corners a side instead of six.
    EXPECT_LT(shared.size(), plain.size() - 12);
    for (std::uint32_t i : m.indices) {
        ASSERT_LT(index[i], shared.size());
        EXPECT_TRUE(Same(shared[index[i]], plain[i])) << "vertex " << i;
    }
    // No two kept vertices are equal, and they keep the order they first appeared in.
    for (std::size_t i = 0; i < shared.size(); ++i)
        for (std::size_t j = i + 1; j < shared.size(); ++j) EXPECT_FALSE(Same(shared[i], shared[j])) << i << " " << j;
    std::uint32_t next = 0;
    for (std::uint32_t k : index) {
        EXPECT_LE(k, next);
        if (k == next) ++next;
    }
}
