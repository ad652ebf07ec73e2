// The looks gallery builds headless: a main camera that sees the figures, a light, eleven standing
// figures of fifteen pieces each, and every course piece.
#include <gtest/gtest.h>

#include "content/HumanoidShape.h"
#include "content/looks/LooksGallery.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderSystem.h"
#include "save/BodyPartIndex.h"

using namespace engine;

// Builds the whole gallery under a null render system, steps one frame, then finds the figures and
// course pieces by name in the scene. Figures must carry a non-empty mesh on every piece and
// project inside the main camera's view, while course pieces only have to exist. The second test
// needs no engine and checks the rest positions of single bones as plain numbers.
TEST(LooksGallery, BuildsEveryFigureAndPieceInViewOfTheMainCamera) {
    Engine e;
    e.AddSystem<NullRenderSystem>(true);
    content::BuildLooksGallery();
    e.Frame(1 / 60.f);
    Camera* camera = Camera::main();
    // Fatal, because the camera is dereferenced for each figure below.
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(Light::main(), nullptr);
    for (const char* name : {"Skin dummy", "Skin box", "Skin astranaut", "Skin bear", "Skin clown", "Skin rugby",
                             "Skin agent", "Skin haggyWaggie", "Skin swoleDoge", "Skin dino", "Skeleton"}) {
        GameObject* figure = Find(name);
        ASSERT_NE(figure, nullptr) << name;
        auto pieces = figure->GetComponentsInChildren<MeshRenderer>();
        ASSERT_EQ(pieces.size(), 15u) << name;
        for (MeshRenderer* r : pieces) EXPECT_TRUE(r->mesh() && r->mesh()->triangleCount() > 0) << name;
        // Feet and head on screen.
        for (Vector3 at : {figure->transform().position(), figure->transform().position() + Vector3(0, 1.8f, 0)}) {
            // Viewport x and y run from 0 to 1 across the screen and z is the depth in front of
            // the camera. The depth check is needed because a point behind the camera can still
            // give x and y within that range.
            Vector3 v = camera->WorldToViewportPoint(at);
            EXPECT_TRUE(v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > 0) << name;
        }
    }
    for (const char* name : {"GroundSlab", "Ramp", "SawRing", "SawBlade", "GlassPane", "GlassBlock", "GlassShard",
                             "WoodRing", "WoodShard", "SpikeBlock", "Crate", "Barrel", "DeathTrigger",
                             "LaunchPlatform", "Cannon", "FinishTarget", "MultiplierSquares"})
        EXPECT_NE(Find(name), nullptr) << name;
}

TEST(LooksGallery, RestPositionsStackTheBonesFromTheFeetUp) {
    EXPECT_EQ(content::BoneRestPosition(game::kPelvis), Vector3(0, 1, 0));
    // The head's top reaches the humanoid's height of about 1.85 m; the feet stand on the ground.
    Vector3 head = content::BoneRestPosition(game::kHead);
    // With 0.25 from the head's position to its top, the head has to rest at about y = 1.60.
    EXPECT_NEAR(head.y + 0.25f, 1.85f, 0.01f);
    EXPECT_NEAR(content::BoneRestPosition(game::kLeftFoot).y - 0.08f, 0, 1e-4f);
    EXPECT_LT(content::BoneRestPosition(game::kLeftHand).x, 0) << "the left is -x";
    EXPECT_GT(content::BoneRestPosition(game::kRightHand).x, 0);
    // An index past the fifteen parts gives the zero vector.
    EXPECT_EQ(content::BoneRestPosition(99), Vector3(0));
}
