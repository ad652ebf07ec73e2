// Batched and instanced drawing through the GL renderer (offscreen): the level's static batches draw
// the pixels their pieces drew one by one, in fewer calls (both dialects); each member is still culled
// and switched on its own, one that moves leaves its batch and is drawn where it went; a new scene gets
// new batches; particles are one instanced draw per system, each where and as large as it is.
// Skipped when no GL context can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "support/OffscreenGL.h"
#include "support/StillParticles.h"
#include "platform/engine/Engine.h"
#include "platform/render/GLRenderSystem.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Screen.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"

using namespace engine;

namespace {

struct Picture {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    // Screen point (origin bottom-left) to red, green, blue.
    std::array<int, 3> At(const Vector3& s) const {
        int x = static_cast<int>(s.x), y = h - 1 - static_cast<int>(s.y);
        std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

class RenderBatchingTest : public OffscreenGLTest {
protected:
    bool OpenWindow(bool gles) { return OpenHidden(window, gles, 270, 480); }

    static Camera& MakeCamera() {
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 6, -12});
        cam.transform().LookAt({0, 0, 2});
        GameObject& sun = GameObject::Create("Sun");
        sun.transform().SetEulerAngles({50, -30, 0});
        sun.AddComponent<Light>();
        return cam.AddComponent<Camera>();
    }
    static MeshRenderer& Piece(const char* name, MeshPtr mesh, MaterialPtr mat, const Vector3& at, const Vector3& euler,
                               const Vector3& scale, bool isStatic) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetPosition(at);
        o.transform().SetEulerAngles(euler);
        o.transform().SetLocalScale(scale);
        o.AddComponent<MeshFilter>().mesh = std::move(mesh);
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.SetMaterial(std::move(mat));
        r.isStatic = isStatic;
        return r;
    }
    // A small course: slabs, ramps, balls and a double-sided sheet in two materials, turned, stretched
    // and one mirrored (its winding flips), all sharing meshes the way prefabs do not.
    static void Course(bool isStatic) {
        auto stone = Material::Create({0.8f, 0.75f, 0.7f, 1});
        auto moss = Material::Create({0.4f, 0.8f, 0.35f, 1});
        moss->emission = {0.05f, 0.1f, 0, 1};
        auto sheet = Material::Create({0.9f, 0.5f, 0.2f, 1});
        sheet->doubleSided = true;
        auto slab = std::make_shared<Mesh>(MeshBuilder::BevelledBox({4, 0.5f, 3}, 0.1f));
        auto ramp = std::make_shared<Mesh>(MeshBuilder::Wedge({2, 1, 2}));
        auto ball = std::make_shared<Mesh>(MeshBuilder::Icosphere(0.6f, 2));
        for (int i = 0; i < 4; ++i)
            Piece("Slab", slab, i % 2 ? moss : stone, {i % 2 ? 2.2f : -2.2f, -0.5f * static_cast<float>(i), 3.0f * static_cast<float>(i)},
                  {0, 15.0f * static_cast<float>(i), 0}, Vector3(1), isStatic);
        Piece("Ramp", ramp, stone, {-1, 0.5f, 1}, {0, 30, 0}, {1, 1.5f, 0.8f}, isStatic);
        Piece("MirroredRamp", ramp, moss, {2, 0.2f, 4}, {0, -20, 0}, {-1, 1, 1}, isStatic);
        for (int i = 0; i < 3; ++i)
            Piece("Ball", ball, moss, {-2.5f + 2.5f * static_cast<float>(i), 1, 6}, Vector3(0), {1, 0.6f + 0.3f * static_cast<float>(i), 1},
                  isStatic);
        Piece("Sheet", std::make_shared<Mesh>(MeshBuilder::Quad({2, 2})), sheet, {0, 2, 9}, {0, 200, 0}, Vector3(1), isStatic);
    }
    static Picture Read() {
        Picture p;
        EXPECT_TRUE(Screenshot::Read(p.rgba, p.w, p.h));
        return p;
    }

    Window window;  // outlives the engines, whose renderers free GL objects in it
};

TEST_F(RenderBatchingTest, StaticBatchDrawsTheSamePixelsAsItsPiecesOneByOne) {
    for (bool gles : {false, true}) {
        SCOPED_TRACE(gles ? "GLES 3.0" : "OpenGL 3.3");
        window.Close();
        if (!OpenWindow(gles)) GTEST_SKIP() << "no GL context here";
        Picture pictures[2];
        int calls[2] = {};
        for (bool isStatic : {false, true}) {
            Engine engine;
            auto& render = engine.AddSystem<GLRenderSystem>();
            ASSERT_TRUE(render.ok());
            MakeCamera();
            Course(isStatic);
            engine.Frame(1 / 60.f);
            pictures[isStatic] = Read();
            calls[isStatic] = render.stats().drawCalls;
        }
        ASSERT_EQ(pictures[0].rgba.size(), pictures[1].rgba.size());
        int worst = 0;
        long differing = 0, coloured = 0;
        for (std::size_t i = 0; i < pictures[0].rgba.size(); ++i) {
            int d = std::abs(pictures[0].rgba[i] - pictures[1].rgba[i]);
            worst = std::max(worst, d);
            differing += d > 1;
        }
        for (std::size_t i = 0; i < pictures[0].rgba.size(); i += 4) coloured += pictures[0].rgba[i] > pictures[0].rgba[i + 2];
        EXPECT_GT(coloured, 5000) << "the course fills much of the picture";
        EXPECT_LE(differing, 0) << "worst channel difference " << worst;
        // One by one: a call per mesh and face mode (slab, ramp, ball, sheet) and the sky; merged: one per
        // material and face mode (stone, moss, sheet) and the sky.
        EXPECT_EQ(calls[0], 5);
        EXPECT_EQ(calls[1], 4);
    }
}

TEST_F(RenderBatchingTest, TrianglesLeftOutForFacingAwayChangeNoPixel) {
    // The course (turned, stretched, mirrored and double-sided pieces, balls sharing a mesh), on its
    // own and batched, from near and far, above and below: left out on the CPU or culled by the GL,
    // the same picture.
    const Vector3 eyes[] = {{0, 6, -12}, {7, 1.5f, 3}, {-3, -2, 14}, {0.5f, 30, 4}};
    for (bool gles : {false, true}) {
        SCOPED_TRACE(gles ? "GLES 3.0" : "OpenGL 3.3");
        window.Close();
        if (!OpenWindow(gles)) GTEST_SKIP() << "no GL context here";
        for (const Vector3& eye : eyes)
        for (bool isStatic : {false, true}) {
            SCOPED_TRACE(testing::Message() << "eye " << eye.x << " " << eye.y << " " << eye.z << (isStatic ? ", batched" : ""));
            Picture pictures[2];
            for (bool cull : {false, true}) {
                Engine engine;
                auto& render = engine.AddSystem<GLRenderSystem>();
                ASSERT_TRUE(render.ok());
                render.cullBackFaces = cull;
                Camera& cam = MakeCamera();
                cam.transform().SetPosition(eye);
                cam.transform().LookAt({0, 0.5f, 4});
                Course(isStatic);
                engine.Frame(1 / 60.f);
                pictures[cull] = Read();
            }
            long differing = 0;
            for (std::size_t i = 0; i < pictures[0].rgba.size(); ++i) differing += pictures[0].rgba[i] != pictures[1].rgba[i];
            EXPECT_EQ(differing, 0);
        }
    }
}

TEST_F(RenderBatchingTest, MembersAreCulledSwitchedAndMovedOutOnTheirOwn) {
    if (!OpenWindow(false)) GTEST_SKIP() << "no GL context here";
    Engine engine;
    auto& render = engine.AddSystem<GLRenderSystem>();
    Camera& camera = MakeCamera();
    auto red = Material::Create({0.95f, 0.1f, 0.1f, 1});
    auto box = std::make_shared<Mesh>(MeshBuilder::Box({1, 1, 1}));
    MeshRenderer& near = Piece("Near", box, red, {-1, 0, 0}, Vector3(0), Vector3(1), true);
    MeshRenderer& far = Piece("Far", box, red, {1.5f, 0, 0}, Vector3(0), Vector3(1), true);
    Piece("Behind", box, red, {0, 0, -30}, Vector3(0), Vector3(1), true);
    Piece("FarLeft", box, red, {-200, 0, 2}, Vector3(0), Vector3(1), true);
    engine.Frame(1 / 60.f);
    EXPECT_EQ(render.stats().triangles, 2 * box->triangleCount()) << "only the two in view are drawn";
    EXPECT_EQ(render.stats().drawCalls, 2) << "the batch and the sky";
    auto isRed = [](std::array<int, 3> c) { return c[0] > 150 && c[1] < 90 && c[2] < 90; };
    EXPECT_TRUE(isRed(Read().At(camera.WorldToScreenPoint(near.transform().position()))));
    EXPECT_TRUE(isRed(Read().At(camera.WorldToScreenPoint(far.transform().position()))));

    // Switched off: gone from the picture, the rest of the batch still drawn.
    near.SetEnabled(false);
    engine.Frame(1 / 60.f);
    EXPECT_FALSE(isRed(Read().At(camera.WorldToScreenPoint(near.transform().position()))));
    EXPECT_TRUE(isRed(Read().At(camera.WorldToScreenPoint(far.transform().position()))));
    near.SetEnabled(true);

    // Moved: drawn where it is now, not where it was built.
    const Vector3 was = far.transform().position();
    far.transform().SetPosition({1.5f, 2.5f, 0});
    engine.Frame(1 / 60.f);
    Picture p = Read();
    EXPECT_FALSE(isRed(p.At(camera.WorldToScreenPoint(was))));
    EXPECT_TRUE(isRed(p.At(camera.WorldToScreenPoint(far.transform().position()))));
    EXPECT_TRUE(isRed(p.At(camera.WorldToScreenPoint(near.transform().position()))));
    EXPECT_EQ(render.stats().drawCalls, 3) << "the batch, the piece that left it and the sky";
}

TEST_F(RenderBatchingTest, AnotherSceneGetsItsOwnBatches) {
    if (!OpenWindow(false)) GTEST_SKIP() << "no GL context here";
    Engine engine;
    auto& render = engine.AddSystem<GLRenderSystem>();
    auto box = std::make_shared<Mesh>(MeshBuilder::Box({1.5f, 1.5f, 1.5f}));
    const Vector3 left(-2, 0, 0), right(2, 0, 0);
    auto scene = [&](const Vector3& at, Color color) {
        return [&, at, color] {
            MakeCamera();
            Piece("Box", box, Material::Create(color), at, Vector3(0), Vector3(1), true);
        };
    };
    engine.SetBuildList({{"Red", scene(left, {0.95f, 0.1f, 0.1f, 1})}, {"Blue", scene(right, {0.1f, 0.2f, 0.95f, 1})}});
    engine.LoadSceneNow(0);
    engine.Frame(1 / 60.f);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    auto red = [](std::array<int, 3> c) { return c[0] > 150 && c[1] < 90 && c[2] < 90; };
    auto blue = [](std::array<int, 3> c) { return c[2] > 150 && c[0] < 90 && c[1] < 120; };
    EXPECT_TRUE(red(Read().At(camera->WorldToScreenPoint(left))));

    engine.LoadSceneNow(1);
    engine.Frame(1 / 60.f);
    camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    Picture p = Read();
    EXPECT_TRUE(blue(p.At(camera->WorldToScreenPoint(right)))) << "the new scene's piece";
    EXPECT_FALSE(red(p.At(camera->WorldToScreenPoint(left)))) << "nothing left of the old one";
    EXPECT_EQ(render.stats().drawCalls, 2);
    EXPECT_EQ(render.stats().triangles, box->triangleCount());
}

TEST_F(RenderBatchingTest, ParticlesAreOneInstancedDrawPerSystemEachWhereItIs) {
    for (bool gles : {false, true}) {
        SCOPED_TRACE(gles ? "GLES 3.0" : "OpenGL 3.3");
        window.Close();
        if (!OpenWindow(gles)) GTEST_SKIP() << "no GL context here";
        Engine engine;
        auto& render = engine.AddSystem<GLRenderSystem>();
        GameObject& eye = GameObject::Create("Main Camera");
        eye.SetTag("MainCamera");
        eye.transform().SetPosition({0, 0, -10});
        Camera& camera = eye.AddComponent<Camera>();
        camera.clearFlags = Camera::ClearFlags::SolidColor;
        camera.backgroundColor = {0, 0, 0, 1};
        // Forty particles of one size piled on one point per system: a red disc left, a blue
        // additive square right (turned at random, so only its inscribed disc is sure to be covered).
        auto pile = [](const Vector3& at, Color color, bool round, bool additive) {
            ParticleSystem& p = StillParticles("Effect", at, 2, 40, color);
            p.round = round;
            p.blend = additive ? ParticleSystem::Blend::Additive : ParticleSystem::Blend::Alpha;
        };
        const Vector3 left(-1.5f, 0, 0), right(1.5f, 2, 0);
        pile(left, {1, 0, 0, 1}, true, false);
        pile(right, {0, 0, 0.1f, 1}, false, true);
        engine.Frame(1 / 60.f);
        EXPECT_EQ(render.stats().particles, 80);
        EXPECT_EQ(render.stats().drawCalls, 2);
        Picture p = Read();
        const float pixelsPerMetre = static_cast<float>(p.h) / (2 * 10 * std::tan(30 * math::kDeg2Rad));
        auto at = [&](const Vector3& world, float dx, float dy) {
            Vector3 s = camera.WorldToScreenPoint(world);
            return p.At({s.x + dx * pixelsPerMetre, s.y + dy * pixelsPerMetre, 0});
        };
        EXPECT_GT(at(left, 0, 0)[0], 200) << "the disc's middle";
        EXPECT_GT(at(left, 0.25f, 0)[0], 150) << "inside its solid part";
        EXPECT_LT(at(left, 0, 1.2f)[0], 10) << "beyond its radius";
        EXPECT_GT(at(right, 0, 0)[2], 230) << "forty additive layers of a dark blue";
        EXPECT_GT(at(right, 0.6f, -0.6f)[2], 230) << "inside the inscribed disc";
        EXPECT_LT(at(right, 1.5f, 0)[2], 10) << "beyond the corners";
    }
}

}  // namespace
