// Course pieces: closed meshes (spikes stand open on their block, which covers them) that take the size the level file gives them, with the finish rings
// and squares in their own colours and the cannon pointing along +z.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "LooksMeshChecks.h"
#include "content/looks/CourseLooks.h"

using namespace engine;

namespace {

struct Sized {
    const char* name;
    std::function<MeshPtr(float k)> make;  // the piece at k times its base size
    Vector3 baseSize;                      // expected bounds size at k = 1 (zero: free-form shards)
    float tolerance;                       // relative, for pieces with protruding detail
    bool coveredOpenings = false;          // open where it covers itself (see looks_test::IsClosed)
};

// Slabs, blocks and boxes fill exactly the box the level gives; round pieces scale with their radius.
std::vector<Sized> Pieces() {
    return {
        {"GroundSlab", [](float k) { return content::GroundSlabMesh(Vector3(6, 0.5f, 10) * k); }, {6, 0.5f, 10}, 0.001f},
        {"Ramp", [](float k) { return content::RampMesh(Vector3(2, 1, 3) * k); }, {2, 1, 3}, 0.08f},
        {"GlassPane", [](float k) { return content::GlassPaneMesh(Vector3(2, 1.5f, 0.05f) * k); }, {2, 1.5f, 0.05f}, 0.001f},
        {"GlassBlock", [](float k) { return content::GlassBlockMesh(Vector3(1, 1, 1) * k); }, {1, 1, 1}, 0.001f},
        {"SpikeBlock", [](float k) { return content::SpikeBlockMesh(Vector3(2, 0.6f, 1) * k); }, {2, 0.6f, 1}, 0.001f, true},
        {"Crate", [](float k) { return content::CrateMesh(Vector3(1, 1, 1) * k); }, {1, 1, 1}, 0.001f},
        {"DeathTrigger", [](float k) { return content::DeathTriggerMesh(Vector3(3, 2, 1) * k); }, {3, 2, 1}, 0.001f},
        {"Barrel", [](float k) { return content::BarrelMesh(0.4f * k, 1.2f * k); }, {0.8f, 1.212f, 0.8f}, 0.03f},
        {"SawRing", [](float k) { return content::SawRingMesh(1.5f * k, 0.12f * k); }, {3.12f, 0.12f, 3.12f}, 0.01f},
        {"SawBlade", [](float k) { return content::SawBladeMesh(0.8f * k); }, {1.6f, 0.077f, 1.6f}, 0.02f},
        {"WoodRing", [](float k) { return content::WoodRingMesh(1.2f * k, 0.25f * k); }, {2.65f, 0.25f, 2.65f}, 0.01f},
        {"LaunchPlatform", [](float k) { return content::LaunchPlatformMesh(1.5f * k, 0.4f * k); }, {3.0f, 0.4f, 3.0f}, 0.02f},
        {"GlassShard", [](float k) { return content::GlassShardMesh(0.5f * k, 3); }, Vector3(0), 0},
        {"WoodShard", [](float k) { return content::WoodShardMesh(0.5f * k, 3); }, Vector3(0), 0},
    };
}

class CoursePiece : public ::testing::TestWithParam<Sized> {};

TEST_P(CoursePiece, ClosedAndSizedByItsParameters) {
    const Sized& p = GetParam();
    MeshPtr one = p.make(1), two = p.make(2);
    ASSERT_TRUE(one && two);
    ASSERT_GT(one->triangleCount(), 0);
    std::string why;
    EXPECT_TRUE(looks_test::IsClosed(*one, why, p.coveredOpenings)) << why;
    EXPECT_GT(looks_test::SignedVolume(*one), 0);
    if (p.baseSize != Vector3(0)) {
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(one->bounds().size()[a], p.baseSize[a], p.baseSize[a] * p.tolerance + 1e-4f) << "axis " << a;
        EXPECT_NEAR(glm::length(one->bounds().center), 0, 0.05f) << "centred on its origin like its collider";
    }
    // Twice the parameters, twice the piece (trims such as rails may keep their own size).
    for (int a = 0; a < 3; ++a)
        EXPECT_NEAR(two->bounds().size()[a], 2 * one->bounds().size()[a], 0.03f * one->bounds().size()[a] + 0.07f) << "axis " << a;
}

INSTANTIATE_TEST_SUITE_P(Course, CoursePiece, ::testing::ValuesIn(Pieces()),
                         [](const auto& info) { return std::string(info.param.name); });

// A piece's solid box (MeshRenderer::occluder) hides what lies behind it, so its mesh must wrap it:
// a ray from outside towards any point of the box meets the mesh before the box, from every side.
TEST(CourseLooks, SolidBoxesLieInsideTheirPieces) {
    struct Case {
        const char* name;
        MeshPtr mesh;
        Bounds solid;
    };
    const Vector3 slab(6, 0.5f, 10), thin(2, 0.05f, 2), crate(1, 1, 1), tall(0.6f, 1.2f, 0.8f), spikes(6, 1, 3.5f);
    const Case cases[] = {
        {"slab", content::GroundSlabMesh(slab), content::GroundSlabBody(slab)},
        {"thin slab", content::GroundSlabMesh(thin), content::GroundSlabBody(thin)},
        {"crate", content::CrateMesh(crate), content::CrateBody(crate)},
        {"tall crate", content::CrateMesh(tall), content::CrateBody(tall)},
        {"spike block", content::SpikeBlockMesh(spikes), content::SpikeBaseBox(spikes)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.mesh) << c.name;
        EXPECT_GT(glm::min(c.solid.extents.x, glm::min(c.solid.extents.y, c.solid.extents.z)), 0) << c.name;
        // The box's corners, edge middles and face middles, approached from 26 directions.
        for (int i = 0; i < 27; ++i) {
            const Vector3 at = c.solid.center + c.solid.extents * Vector3(i % 3 - 1, i / 3 % 3 - 1, i / 9 - 1);
            for (int d = 0; d < 27; ++d) {
                if (d == 13) continue;
                const Vector3 dir = glm::normalize(Vector3(d % 3 - 1, d / 3 % 3 - 1, d / 9 - 1) + Vector3(0.01f, 0.02f, 0.03f));
                // From just outside the piece: farther, float rounding lets rays through its edges.
                const float far = glm::length(c.mesh->bounds().size()) + 1;
                float hit = 0;
                ASSERT_TRUE(c.mesh->Raycast({at - dir * far, dir}, 2 * far, hit)) << c.name;
                EXPECT_LE(hit, far + 1e-4f) << c.name << ": point " << i << " seen from direction " << d;
            }
        }
    }
}

TEST(CourseLooks, NonsenseSizesStillGiveSmallValidMeshes) {
    for (MeshPtr m : {content::GroundSlabMesh({0, -1, 0}), content::RampMesh({-2, 0, 0}), content::SawBladeMesh(-1),
                      content::WoodRingMesh(0, 0), content::BarrelMesh(0, 0), content::FinishTargetMesh({3, 1, 0}),
                      content::MultiplierSquaresMesh(-3, 0), content::SpikeBlockMesh(Vector3(0))}) {
        ASSERT_NE(m, nullptr);
        for (const Vector3& p : m->positions) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << m->name;
        std::string why;
        EXPECT_TRUE(looks_test::IsClosed(*m, why, m->name == "SpikeBlock")) << m->name << ": " << why;
    }
}

// Every draw order of a spike block holds each of its triangles once, the spikes nearest first for a
// camera looking along the order's direction, and the base (what they stand on) after them all.
TEST(CourseLooks, SpikeBlockDrawOrdersAreNearestFirstWithTheBaseLast) {
    for (int sides : {6, 3}) {
        MeshPtr m = content::SpikeBlockMesh({2, 0.6f, 1}, sides);
        ASSERT_FALSE(m->drawOrders.empty());
        auto triangles = [&](const std::vector<std::uint32_t>& idx) {
            std::vector<std::array<std::uint32_t, 3>> t;
            for (std::size_t i = 0; i + 2 < idx.size(); i += 3) t.push_back({idx[i], idx[i + 1], idx[i + 2]});
            return t;
        };
        auto all = triangles(m->indices);
        std::sort(all.begin(), all.end());
        const float top = m->bounds().max().y;
        for (const auto& order : m->drawOrders) {
            auto t = triangles(order.indices);
            // A spike triangle reaches the tip height; the base's do not.
            std::size_t spikes = 0;
            while (spikes < t.size() && std::any_of(t[spikes].begin(), t[spikes].end(), [&](std::uint32_t v) { return m->positions[v].y > top - 1e-4f; }))
                ++spikes;
            ASSERT_GT(spikes, 0u);
            for (std::size_t i = spikes; i < t.size(); ++i)
                for (std::uint32_t v : t[i]) EXPECT_LT(m->positions[v].y, top - 1e-4f) << "a spike after the base";
            float last = -1e9f;
            for (std::size_t i = 0; i < spikes; ++i) {
                const Vector3 sum = m->positions[t[i][0]] + m->positions[t[i][1]] + m->positions[t[i][2]];
                // A triangle's centre lies within a spike's radius of its spike's: that much slack.
                const float along = glm::dot(sum / 3.0f, order.towards);
                EXPECT_GE(along, last - 0.2f) << "sides " << sides;
                last = std::max(last, along);
            }
            std::sort(t.begin(), t.end());
            EXPECT_EQ(t, all) << "every triangle once";
        }
    }
}

TEST(CourseLooks, ShardVariantsDifferAndRepeat) {
    EXPECT_EQ(content::GlassShardMesh(0.5f, 1)->positions, content::GlassShardMesh(0.5f, 1)->positions);
    EXPECT_NE(content::GlassShardMesh(0.5f, 1)->positions, content::GlassShardMesh(0.5f, 2)->positions);
    EXPECT_NE(content::WoodShardMesh(0.5f, 1)->positions, content::WoodShardMesh(0.5f, 2)->positions);
}

// The colour of the top face of the target at a distance from its centre.
Vector3 TargetColourAt(const Mesh& m, float radius) {
    float bestY = -1;
    Vector3 colour(-1);
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        Vector3 n = glm::cross(b - a, c - a);
        if (n.y <= 0 || std::fabs(n.x) + std::fabs(n.z) > 1e-4f * glm::length(n)) continue;  // upward faces only
        // Does the vertical line at (radius, 0) pass through this triangle?
        Vector2 p(radius, 0), A(a.x, a.z), B(b.x, b.z), C(c.x, c.z);
        auto side = [](Vector2 u, Vector2 v, Vector2 w) { return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x); };
        float s1 = side(A, B, p), s2 = side(B, C, p), s3 = side(C, A, p);
        bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
        if (inside && a.y > bestY) {
            bestY = a.y;
            const Color& col = m.colors[m.indices[i]];
            colour = {col.r, col.g, col.b};
        }
    }
    return colour;
}

TEST(CourseLooks, FinishTargetShowsThreeRingsOfDistinctColoursAtTheirRadii) {
    MeshPtr target = content::FinishTargetMesh();
    EXPECT_NEAR(target->bounds().max().x, 5.75f, 0.06f);
    EXPECT_NEAR(target->bounds().min().y, 0, 1e-4f);
    EXPECT_NEAR(target->bounds().max().y, content::kFinishTargetHeight, 1e-4f);
    Vector3 centre = TargetColourAt(*target, 1.0f), middle = TargetColourAt(*target, 3.1f), outer = TargetColourAt(*target, 4.9f);
    EXPECT_GT(glm::length(centre - middle), 0.3f);
    EXPECT_GT(glm::length(middle - outer), 0.3f);
    EXPECT_GT(glm::length(centre - outer), 0.3f);
    // Past the outer ring there is no target.
    EXPECT_EQ(TargetColourAt(*target, 6.2f), Vector3(-1));
    // Other radii move the rings.
    MeshPtr small = content::FinishTargetMesh({1, 2, 3});
    EXPECT_NEAR(small->bounds().max().x, 3, 0.06f);
    EXPECT_GT(glm::length(TargetColourAt(*small, 1.5f) - TargetColourAt(*small, 0.5f)), 0.3f);
}

TEST(CourseLooks, MultiplierSquaresRunAlongZInTheirOwnColours) {
    MeshPtr row = content::MultiplierSquaresMesh(4, 1.5f, 0.1f);
    EXPECT_NEAR(row->bounds().size().z, 4 * 1.5f + 3 * 0.1f, 1e-3f);
    EXPECT_NEAR(row->bounds().min().z, -0.75f, 1e-3f);
    EXPECT_NEAR(row->bounds().max().y, content::kMultiplierSquareHeight * 0.5f + 0.01f, 0.01f);
    for (int i = 0; i < 6; ++i)
        for (int j = i + 1; j < 6; ++j) {
            Color a = content::MultiplierSquareColor(i), b = content::MultiplierSquareColor(j);
            EXPECT_GT(std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b), 0.2f) << i << " and " << j;
        }
    EXPECT_EQ(content::MultiplierSquareColor(-1), content::MultiplierSquareColor(5));
    EXPECT_NEAR(content::MultiplierSquareMesh(2, 2)->bounds().size().x, 2, 1e-3f);
}

TEST(CourseLooks, CannonPointsAlongPlusZFromItsPivot) {
    MeshPtr barrel = content::CannonBarrelMesh(2, 0.3f);
    EXPECT_GT(barrel->bounds().max().z, 1.4f);
    EXPECT_GT(barrel->bounds().min().z, -0.8f);
    EXPECT_NEAR(barrel->bounds().center.x, 0, 1e-3f);
    EXPECT_NEAR(barrel->bounds().center.y, 0, 1e-3f);
    MeshPtr cannon = content::CannonMesh();
    EXPECT_NEAR(cannon->bounds().min().y, 0, 0.01f) << "stands on the ground";
    EXPECT_GT(cannon->bounds().max().z, 1.5f);
    std::string why;
    EXPECT_TRUE(looks_test::IsClosed(*cannon, why)) << why;
}

TEST(CourseLooks, GlassAndMarkerAreTransparentTheRestOpaque) {
    EXPECT_TRUE(content::GlassMaterial()->transparent);
    EXPECT_LT(content::GlassMaterial()->color.a, 0.6f);
    EXPECT_TRUE(content::DeathTriggerMaterial()->transparent);
    EXPECT_FALSE(content::CourseMaterial()->transparent);
    EXPECT_EQ(content::GlassMaterial(), content::GlassMaterial());
}

}  // namespace
