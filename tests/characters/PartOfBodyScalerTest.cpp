// Scaling a piece down to the standard height, never up.
#include <gtest/gtest.h>

#include "characters/PartOfBodyScaler.h"
#include "platform/engine/Engine.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace {

// The height is the full height of the box, while the scale is the one expected on the parent
// piece, not on the mesh object.
struct ScaleCase {
    float height;
    float expectedScale;
};

TEST(PartOfBodyScalerTest, ShrinksTallPiecesOnly) {
    const float half = game::PartOfBodyScaler::_optimalExtendY;
    // The constant is a half height. A box of 4 * half has an extent of 2 * half and is scaled by
    // half / (2 * half) = 0.5. A box of 2 * half fits exactly. A box of half would need a factor
    // of 2 to fill the height, but stays at 1.
    const ScaleCase cases[] = {{4 * half, 0.5f}, {2 * half, 1}, {half, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        engine::Engine e;
        engine::GameObject& piece = engine::GameObject::Create("Piece");
        engine::GameObject& mesh = engine::GameObject::Create("Mesh", &piece.transform());
        mesh.AddComponent<engine::MeshFilter>().mesh = engine::MeshBuilder("m").Add(engine::MeshBuilder::Box({0.1f, c.height, 0.1f})).BuildShared();
        mesh.AddComponent<engine::MeshRenderer>();
        auto& scaler = piece.AddComponent<game::PartOfBodyScaler>();
        scaler.Refresh();
        EXPECT_NEAR(piece.transform().localScale().y, c.expectedScale, 1e-4f);
    }
}

}  // namespace
