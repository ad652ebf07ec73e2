// A tiny scene through the GL renderer with SDL's offscreen driver (no X server): the picture is
// not blank, the box is where the camera projects it, a render texture shows through the 2D queue,
// and the same shaders build and draw under GLES 3.0. Skipped when no GL context can be made.
#include <gtest/gtest.h>

#include "support/OffscreenGL.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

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

struct Pixel {
    int r, g, b;
};

class RenderScreenshotTest : public OffscreenGLTest {
protected:
    bool OpenWindow(bool gles) { return OpenHidden(window, gles); }

    MeshRenderer& Object(const char* name, const Mesh& mesh, const Vector3& at, Color color) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetPosition(at);
        o.AddComponent<MeshFilter>().mesh = std::make_shared<Mesh>(mesh);
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.SetMaterial(Material::Create(color));
        return r;
    }

    // Camera, light, ground and a red box on it, off to the right.
    void BuildScene() {
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0, 3, -8});
        cam.transform().LookAt({0, 0, 0});
        camera = &cam.AddComponent<Camera>();
        GameObject& sun = GameObject::Create("Sun");
        sun.transform().SetEulerAngles({50, -30, 0});
        sun.AddComponent<Light>();
        Object("Ground", MeshBuilder::Plane({20, 20}), {0, 0, 0}, {0.55f, 0.75f, 0.45f, 1});
        box = &Object("Box", MeshBuilder::Box({1, 1, 1}), {1.5f, 0.5f, 0}, {0.95f, 0.1f, 0.1f, 1});
        box->castShadows = true;
    }

    Pixel At(const std::vector<std::uint8_t>& rgba, int w, int h, float sx, float sy) {
        int x = static_cast<int>(sx), y = h - 1 - static_cast<int>(sy);  // screen origin is bottom-left
        std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }

    void ExpectBoxWhereProjected() {
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(Screenshot::Read(rgba, w, h));
        ASSERT_EQ(w, Screen::width());
        std::set<int> colours;
        for (std::size_t i = 0; i < rgba.size(); i += 4 * 97) colours.insert(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
        EXPECT_GT(colours.size(), 20u) << "the picture is blank or flat";
        Vector3 s = camera->WorldToScreenPoint(box->transform().position());
        Pixel p = At(rgba, w, h, s.x, s.y);
        EXPECT_GT(p.r, 140);
        EXPECT_LT(p.g, 90);
        EXPECT_LT(p.b, 90);
        // Mirrored to the other side there is ground, not box: the picture is not flipped.
        Pixel q = At(rgba, w, h, static_cast<float>(w) - s.x, s.y);
        EXPECT_GT(q.g, q.r) << "left-right flipped";
        // The top of the screen is sky.
        Pixel sky = At(rgba, w, h, static_cast<float>(w) / 2, static_cast<float>(h) - 3);
        EXPECT_GT(sky.b, sky.r);
    }

    Window window;  // outlives the engine, whose renderer frees GL objects in it
    Engine engine;
    Camera* camera = nullptr;
    MeshRenderer* box = nullptr;
};

TEST_F(RenderScreenshotTest, BoxAppearsWhereTheCameraProjectsIt) {
    if (!OpenWindow(false)) GTEST_SKIP() << "no GL context here";
    auto& render = engine.AddSystem<GLRenderSystem>();  // no window: no swap, the back buffer stays readable
    ASSERT_TRUE(render.ok());
    BuildScene();
    engine.Frame(1 / 60.f);
    EXPECT_EQ(render.stats().meshSubmissions, 2);
    EXPECT_EQ(render.stats().shadowBlobs, 1);
    ExpectBoxWhereProjected();
    std::string path = ::testing::TempDir() + "/render_screenshot.png";
    ASSERT_TRUE(Screenshot::SavePng(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);

    // Disabled, the box is gone from the picture.
    box->SetEnabled(false);
    engine.Frame(1 / 60.f);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(Screenshot::Read(rgba, w, h));
    Vector3 s = camera->WorldToScreenPoint(box->transform().position());
    Pixel p = At(rgba, w, h, s.x, s.y);
    EXPECT_GT(p.g, p.r * 0.8) << "ground, not the red box";
}

TEST_F(RenderScreenshotTest, RenderTextureShowsThroughThe2DQueue) {
    if (!OpenWindow(false)) GTEST_SKIP() << "no GL context here";
    auto& render = engine.AddSystem<GLRenderSystem>();
    BuildScene();
    // A close-up camera far away films a green ball into a texture; the UI draws it bottom-left.
    Object("Ball", MeshBuilder::Icosphere(1, 2), {900, 900, 905}, {0.1f, 0.9f, 0.2f, 1});
    GameObject& closeUp = GameObject::Create("Break Camera");
    closeUp.transform().SetPosition({900, 900, 900});
    Camera& bc = closeUp.AddComponent<Camera>();
    bc.clearFlags = Camera::ClearFlags::SolidColor;
    bc.backgroundColor = {0, 0, 0.6f, 1};
    bc.targetTexture = RenderTexture::Create(128, 128);
    render.AddOverlay([&](Draw2D& d) { d.DrawRect({10, 10, 200, 200}, {1, 1, 1, 1}, bc.targetTexture); });
    engine.Frame(1 / 60.f);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(Screenshot::Read(rgba, w, h));
    Pixel centre = At(rgba, w, h, 110, 110), corner = At(rgba, w, h, 15, 15);
    EXPECT_GT(centre.g, 150) << "the ball in the middle of the picture";
    EXPECT_LT(centre.r, 100);
    EXPECT_GT(corner.b, 120) << "the close-up's background in its corner";
    EXPECT_LT(corner.g, 60);
    EXPECT_EQ(render.stats().cameras, 2);
}

// The sky is worked out at the vertices of a coarse screen grid; between them it must still read as
// the exact gradient, for a level view and for a tilted, rolled one with the horizon across it.
TEST_F(RenderScreenshotTest, SkyFollowsItsExactGradient) {
    if (!OpenWindow(false)) GTEST_SKIP() << "no GL context here";
    ASSERT_TRUE(engine.AddSystem<GLRenderSystem>().ok());
    GameObject& cam = GameObject::Create("Main Camera");
    camera = &cam.AddComponent<Camera>();
    auto exact = [&](float h) {
        const Color &top = camera->skyTop, &mid = camera->skyHorizon, &bottom = camera->skyBottom;
        float t = h >= 0 ? std::pow(h, 0.6f) : std::pow(-h, 0.5f);
        const Color& far = h >= 0 ? top : bottom;
        return Vector3(mid.r + (far.r - mid.r) * t, mid.g + (far.g - mid.g) * t, mid.b + (far.b - mid.b) * t) * 255.0f;
    };
    for (Vector3 euler : {Vector3(0, 0, 0), Vector3(-35, 20, 0), Vector3(25, -40, 18), Vector3(70, 0, 0)}) {
        SCOPED_TRACE(testing::Message() << "camera turned " << euler.x << " " << euler.y << " " << euler.z);
        cam.transform().SetEulerAngles(euler);
        engine.Frame(1 / 60.f);
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(Screenshot::Read(rgba, w, h));
        int worst = 0;
        for (int y = 2; y < h; y += 13)
            for (int x = 1; x < w; x += 17) {
                Vector3 want = exact(camera->ScreenPointToRay({x + 0.5f, y + 0.5f, 0}).direction.y);
                Pixel got = At(rgba, w, h, static_cast<float>(x), static_cast<float>(y));
                worst = std::max({worst, std::abs(got.r - static_cast<int>(std::lround(want.x))),
                                  std::abs(got.g - static_cast<int>(std::lround(want.y))),
                                  std::abs(got.b - static_cast<int>(std::lround(want.z)))});
            }
        EXPECT_LE(worst, 3) << "levels of 255 off the exact sky";
    }
}

TEST_F(RenderScreenshotTest, SameShadersDrawUnderGLES3) {
    if (!OpenWindow(true)) GTEST_SKIP() << "no GLES 3.0 context here";
    auto& render = engine.AddSystem<GLRenderSystem>();
    ASSERT_TRUE(render.ok()) << "shaders must build in the ES dialect";
    EXPECT_TRUE(render.isGles());
    BuildScene();
    engine.Frame(1 / 60.f);
    ExpectBoxWhereProjected();
}


TEST_F(RenderScreenshotTest, TexturesKeepTheirTopRowOnTopInBothDialects) {
    for (bool gles : {false, true}) {
        SCOPED_TRACE(gles ? "GLES 3.0" : "OpenGL 3.3");
        window.Close();
        if (!OpenWindow(gles)) continue;
        Engine e;
        auto& render = e.AddSystem<GLRenderSystem>();
        ASSERT_TRUE(render.ok());
        // Rows top first: red, green / blue, white.
        const std::uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        auto tex = Texture::FromRGBA(2, 2, px, sizeof px);
        tex->filter = Texture::Filter::Nearest;
        render.draw2D().DrawRect({100, 100, 200, 200}, {1, 1, 1, 1}, tex);
        // Half-transparent black over the right half, drawn first but ordered above.
        render.draw2D().DrawRect({200, 100, 100, 200}, {0, 0, 0, 0.5f}, nullptr, {0, 0, 1, 1}, 1);
        e.Frame(1 / 60.f);
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(Screenshot::Read(rgba, w, h));
        Pixel topLeft = At(rgba, w, h, 150, 250), topRight = At(rgba, w, h, 250, 250);
        Pixel bottomLeft = At(rgba, w, h, 150, 150), bottomRight = At(rgba, w, h, 250, 150);
        EXPECT_GT(topLeft.r, 200);
        EXPECT_LT(topLeft.g, 50);
        EXPECT_NEAR(topRight.g, 128, 20) << "green under half-black";
        EXPECT_GT(bottomLeft.b, 200);
        EXPECT_LT(bottomLeft.r, 50);
        EXPECT_NEAR(bottomRight.r, 128, 20);
        EXPECT_NEAR(bottomRight.b, 128, 20);
        EXPECT_EQ(render.stats().quads2D, 2);
    }
}

}  // namespace
