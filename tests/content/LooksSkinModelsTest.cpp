// Skin and skeleton pieces: fifteen closed pieces per skin sitting on their bones' colliders, named so
// the parts manager pairs them with the skeleton, distinct from one another, cached and phone-sized.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LooksMeshChecks.h"
#include "content/HumanoidShape.h"
#include "content/looks/SkeletonModel.h"
#include "content/looks/SkinModels.h"
#include "platform/engine/Log.h"
#include "save/BodyPartIndex.h"
#include "save/SkinName.h"

using namespace engine;
using content::kHumanoid;
using game::SkinName;

namespace {

Bounds ColliderBounds(int part) {
    const content::HumanoidBone& b = kHumanoid[static_cast<std::size_t>(part)];
    switch (b.shape) {
        case content::BoneShape::Box: return {b.center, b.size * 0.5f};
        case content::BoneShape::Capsule: return {b.center, {b.size.x, b.size.y * 0.5f, b.size.x}};
        case content::BoneShape::Sphere: return {b.center, Vector3(b.size.x)};
    }
    return {};
}

// The share of the collider's box that the piece's bounds cover.
float CoveredShare(const Bounds& piece, const Bounds& collider) {
    Vector3 lo = glm::max(piece.min(), collider.min()), hi = glm::min(piece.max(), collider.max());
    Vector3 d = glm::max(hi - lo, Vector3(0));
    Vector3 s = collider.size();
    return (d.x * d.y * d.z) / (s.x * s.y * s.z);
}

// A piece modelled in its bone's frame: closed, outward, over its collider, not a metre off it.
void ExpectSitsOnBone(const MeshPtr& mesh, int part) {
    ASSERT_NE(mesh, nullptr);
    ASSERT_GT(mesh->triangleCount(), 0);
    std::string why;
    EXPECT_TRUE(looks_test::IsClosed(*mesh, why)) << why;
    EXPECT_GT(looks_test::SignedVolume(*mesh), 0) << "faces point inwards";
    Bounds collider = ColliderBounds(part);
    EXPECT_GT(CoveredShare(mesh->bounds(), collider), 0.6f) << "the piece misses its collider";
    EXPECT_LT(glm::length(mesh->bounds().center - collider.center), 0.4f);
    Vector3 e = mesh->bounds().extents;
    EXPECT_LT(std::max({e.x, e.y, e.z}), 0.5f) << "the piece is far bigger than a body part";
}

std::vector<SkinName> AllSkins() {
    std::vector<SkinName> s;
    for (int i = 0; i < game::kSkinCount; ++i) s.push_back(static_cast<SkinName>(i));
    return s;
}

class EverySkin : public ::testing::TestWithParam<SkinName> {};

TEST_P(EverySkin, FifteenClosedPiecesOnTheirBones) {
    int triangles = 0;
    for (int part = 0; part < game::kBodyPartCount; ++part) {
        SCOPED_TRACE(content::SkinPieceName(GetParam(), part));
        MeshPtr mesh = content::SkinPieceMesh(GetParam(), part);
        ExpectSitsOnBone(mesh, part);
        if (mesh) triangles += mesh->triangleCount();
    }
    // Several characters share the screen on a phone.
    EXPECT_LT(triangles, 8000);
}

TEST_P(EverySkin, PieceNamesPairWithTheirSkeletonPieceOnly) {
    // The parts manager gives a part every piece whose name contains the skeleton name without
    // "Skeleton", the last match winning: exactly one piece may match each part.
    for (int part = 0; part < game::kBodyPartCount; ++part) {
        std::string piece = content::SkinPieceName(GetParam(), part);
        EXPECT_EQ(content::SkinPieceMesh(GetParam(), part)->name, piece);
        for (int other = 0; other < game::kBodyPartCount; ++other) {
            std::string bare = content::SkeletonPieceName(other);
            bare.erase(bare.find("Skeleton"));
            EXPECT_EQ(piece.find(bare) != std::string::npos, other == part) << piece << " against " << bare;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, EverySkin, ::testing::ValuesIn(AllSkins()),
                         [](const auto& info) { return std::string(game::SkinNameText(info.param)); });

TEST(SkinModels, EverySkinLooksDifferentFromEveryOther) {
    std::vector<looks_test::ColourHistogram> figure;
    std::vector<int> vertices;
    for (SkinName s : AllSkins()) {
        looks_test::ColourHistogram h;
        int n = 0;
        for (int part = 0; part < game::kBodyPartCount; ++part) {
            h.Add(*content::SkinPieceMesh(s, part));
            n += content::SkinPieceMesh(s, part)->vertexCount();
        }
        h.Normalise();
        figure.push_back(h);
        vertices.push_back(n);
    }
    for (std::size_t a = 0; a < figure.size(); ++a)
        for (std::size_t b = a + 1; b < figure.size(); ++b) {
            SCOPED_TRACE(std::string(game::SkinNameText(static_cast<SkinName>(a))) + " vs " +
                         game::SkinNameText(static_cast<SkinName>(b)));
            // Most of one skin's surface is in colours the other hardly shows, and the shapes differ.
            EXPECT_LT(figure[a].Overlap(figure[b]), 0.5);
            EXPECT_NE(vertices[a], vertices[b]);
        }
}

TEST(SkinModels, PiecesAreBuiltOnceAndShared) {
    MeshPtr a = content::SkinPieceMesh(SkinName::bear, game::kHead);
    EXPECT_EQ(a, content::SkinPieceMesh(SkinName::bear, game::kHead));
    EXPECT_NE(a, content::SkinPieceMesh(SkinName::dino, game::kHead));
    EXPECT_NE(content::SkinPieceMesh(SkinName::bear, game::kLeftHand), content::SkinPieceMesh(SkinName::bear, game::kRightHand));
    EXPECT_EQ(content::SkinMaterial(SkinName::bear), content::SkinMaterial(SkinName::bear));
    EXPECT_NE(content::SkinMaterial(SkinName::bear), content::SkinMaterial(SkinName::dino));
}

TEST(SkinModels, SideDetailsSitOnTheOuterSideOfEachLimb) {
    // The dummy's thigh targets face outwards: -x on the left leg, +x on the right one.
    Bounds left = content::SkinPieceMesh(SkinName::dummy, game::kLeftThigh)->bounds();
    Bounds right = content::SkinPieceMesh(SkinName::dummy, game::kRightThigh)->bounds();
    EXPECT_LT(left.min().x, -right.max().x + 1e-3f);
    EXPECT_GT(left.center.x, -0.02f);
    EXPECT_LT(left.center.x, 0);
    EXPECT_NEAR(left.center.x, -right.center.x, 0.005f);
    // The clown's halves: the left arm is the red of the left half, the right arm the other colour.
    Vector3 l = looks_test::MeanColour(*content::SkinPieceMesh(SkinName::clown, game::kLeftArm));
    Vector3 r = looks_test::MeanColour(*content::SkinPieceMesh(SkinName::clown, game::kRightArm));
    EXPECT_GT(l.x, 0.8f);
    EXPECT_LT(l.y, 0.3f);
    EXPECT_GT(r.y, 0.7f);
}

TEST(SkinModels, OutOfRangeRequestsFallBackOrLogInsteadOfCrashing) {
    std::vector<std::string> lines;
    auto previous = Log::SetSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(content::SkinPieceMesh(static_cast<SkinName>(42), game::kTorso), content::SkinPieceMesh(SkinName::dummy, game::kTorso));
    EXPECT_EQ(content::SkinPieceMesh(SkinName::dino, 15), nullptr);
    EXPECT_EQ(content::SkinPieceMesh(SkinName::dino, -1), nullptr);
    EXPECT_EQ(content::SkeletonPieceMesh(15), nullptr);
    EXPECT_EQ(content::SkinPieceName(SkinName::dino, 15), "");
    Log::SetSink(previous);
    // One plain line per refused request, naming the part asked for.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("15"), std::string::npos);
    EXPECT_NE(lines[1].find("-1"), std::string::npos);
    EXPECT_NE(lines[2].find("Skeleton"), std::string::npos);
}

TEST(SkeletonModel, FifteenBoneWhitePiecesOnTheirBones) {
    for (int part = 0; part < game::kBodyPartCount; ++part) {
        SCOPED_TRACE(content::SkeletonPieceName(part));
        MeshPtr mesh = content::SkeletonPieceMesh(part);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->name, std::string(kHumanoid[static_cast<std::size_t>(part)].name) + "Skeleton");
        std::string why;
        EXPECT_TRUE(looks_test::IsClosed(*mesh, why)) << why;
        EXPECT_GT(looks_test::SignedVolume(*mesh), 0);
        // Bones are thinner than the flesh: the piece lies inside the collider's reach, centred on it.
        Bounds collider = ColliderBounds(part);
        EXPECT_LT(glm::length(mesh->bounds().center - collider.center), 0.12f);
        EXPECT_TRUE(mesh->bounds().Intersects(collider));
        Vector3 c = looks_test::MeanColour(*mesh);
        EXPECT_GT(std::min({c.x, c.y, c.z}), 0.6f) << "bones are white";
    }
    EXPECT_EQ(content::SkeletonPieceMesh(game::kHead), content::SkeletonPieceMesh(game::kHead));
}

}  // namespace
