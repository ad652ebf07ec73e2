// Camera projections as the game and the autoplay bot use them: headless, at the configured screen size.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

using namespace engine;

namespace {

// Checks the conversions between world points, screen pixels and rays, then how the main camera is
// found and in what order cameras draw. Each test makes cameras through MakeCamera and compares
// projected points with values worked out by hand. The screen size is shared static state that
// projections read, so it is set before and after each test. Pixels count from the bottom left of
// a 540 by 960 screen, and z holds the distance in front of the camera.
class CameraProjectionTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }
    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    Camera& MakeCamera(const Vector3& position, const Vector3& euler, bool ortho = false) {
        GameObject& o = GameObject::Create("Main Camera");
        // Camera::main() goes by this tag, not by the object's name.
        o.SetTag("MainCamera");
        o.transform().SetPosition(position);
        o.transform().SetEulerAngles(euler);
        Camera& c = o.AddComponent<Camera>();
        c.orthographic = ortho;
        return c;
    }
    Engine engine;
};

TEST_F(CameraProjectionTest, PointStraightAheadIsTheScreenCentre) {
    Camera& cam = MakeCamera({1, 2, 3}, {20, 130, 0});
    // A point on the forward axis lands on the centre whatever the rotation, so odd angles are
    // used here.
    Vector3 ahead = cam.transform().position() + cam.transform().forward() * 7.0f;
    Vector3 s = cam.WorldToScreenPoint(ahead);
    // Half of 540 by 960, with the 7 units of distance coming back as depth.
    EXPECT_NEAR(s.x, 270, 1e-2);
    EXPECT_NEAR(s.y, 480, 1e-2);
    EXPECT_NEAR(s.z, 7, 1e-4);
}

TEST_F(CameraProjectionTest, LeftHandedSense) {
    // Looking along +z: +x world is on the right of the screen, +y on the top.
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    Vector3 right = cam.WorldToScreenPoint({1, 0, 5});
    Vector3 up = cam.WorldToScreenPoint({0, 1, 5});
    EXPECT_GT(right.x, 270);
    EXPECT_NEAR(right.y, 480, 1e-3);
    EXPECT_GT(up.y, 480);
    EXPECT_NEAR(up.x, 270, 1e-3);
    // Behind the camera reads a negative depth.
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -5}).z, 0);
}

TEST_F(CameraProjectionTest, VerticalFieldOfViewSpansTheScreenHeight) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    // Half of 90 is 45 degrees, whose tangent is 1, so at depth 4 the view reaches 4 up and 4
    // down.
    cam.fieldOfView = 90;
    // At 45 degrees up the point sits on the top edge.
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 4, 4}).y, 960, 1e-2);
    EXPECT_NEAR(cam.WorldToScreenPoint({0, -4, 4}).y, 0, 1e-2);
    // Horizontally the portrait aspect narrows it: x = 540/960 of the height at the edge.
    EXPECT_NEAR(cam.WorldToScreenPoint({4 * 540.0f / 960.0f, 0, 4}).x, 540, 1e-2);
}

TEST_F(CameraProjectionTest, ScreenToWorldAndRayRoundTrips) {
    struct Case {
        Vector3 position, euler;
        bool ortho;
    };
    // A plain view, one with pitch and yaw, one with roll as well, and an orthographic one.
    // Cameras from earlier passes stay alive, so each pass works on the reference it was given.
    for (const Case& c : {Case{{0, 0, 0}, {0, 0, 0}, false}, Case{{3, 8, -10}, {35, 20, 0}, false},
                          Case{{-2, 1, 4}, {10, 250, 15}, false}, Case{{0, 5, -5}, {45, 0, 0}, true}}) {
        Camera& cam = MakeCamera(c.position, c.euler, c.ortho);
        for (Vector3 world : {Vector3(0.5f, 0.2f, 6), Vector3(-1, 2, 9), Vector3(2, -1, 4)}) {
            // A point in front of this camera, placed through its own frame.
            Vector3 p = cam.transform().TransformPoint(world);
            // The depth in s.z is what lets ScreenToWorldPoint return to one point and not just
            // somewhere along a line.
            Vector3 s = cam.WorldToScreenPoint(p);
            Vector3 back = cam.ScreenToWorldPoint(s);
            EXPECT_NEAR(glm::length(back - p), 0, 1e-3) << c.euler.y;
            Ray ray = cam.ScreenPointToRay(s);
            EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5);
            // The ray passes through the point: the distance from it to the line is ~0.
            Vector3 to = p - ray.origin;
            // The direction has length 1, so the dot product is the distance along the ray to the
            // spot nearest the point. What is left after removing that part is the gap between
            // point and ray.
            float along = glm::dot(to, ray.direction);
            EXPECT_GT(along, 0);
            EXPECT_NEAR(glm::length(to - ray.direction * along), 0, 2e-3) << c.euler.y;
        }
    }
}

TEST_F(CameraProjectionTest, UsesTheScreenOrTheTargetSize) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    Screen::SetSize(1080, 1920);
    // The centre follows the new size: 1080 / 2 = 540.
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, 3}).x, 540, 1e-2);
    // From here the texture's size counts and the screen's does not: 128 / 2 = 64.
    cam.targetTexture = RenderTexture::Create(256, 128);
    EXPECT_EQ(cam.pixelWidth(), 256);
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, 3}).y, 64, 1e-2);
    Screen::SetSize(0, -5);  // never zero: projections must not divide by it
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
}

TEST_F(CameraProjectionTest, WindowPointsBecomeBottomLeftPixels) {
    Screen::SetSize(1080, 1920);
    Screen::SetDpiScale(2);  // a 540x960-point window on a high-DPI display
    // Window points count from the top and screen pixels from the bottom. The point (10, 20)
    // doubles to (20, 40), and y becomes 1920 - 40 = 1880.
    Vector2 p = Screen::FromWindowPoint(10, 20);
    EXPECT_FLOAT_EQ(p.x, 20);
    EXPECT_FLOAT_EQ(p.y, 1920 - 40);
    // Normalized y also starts at the top, so 0 becomes 1920, and x is 0.25 * 1080 = 270.
    Vector2 n = Screen::FromNormalized(0.25f, 0);
    EXPECT_FLOAT_EQ(n.x, 270);
    EXPECT_FLOAT_EQ(n.y, 1920);
    // This also leaves the shared scale at 1 for later tests, as TearDown resets the size alone.
    Screen::SetDpiScale(0);  // nonsense keeps 1
    EXPECT_FLOAT_EQ(Screen::dpiScale(), 1);
}

TEST_F(CameraProjectionTest, ProjectionMapsNearAndFarToGLDepth) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam.nearClipPlane = 0.5f;
    cam.farClipPlane = 100;
    Matrix4 p = cam.projectionMatrix();
    // Points ahead have positive z. Dividing by w turns clip space into the -1 to 1 depth range of
    // OpenGL.
    Vector4 n = p * Vector4(0, 0, 0.5f, 1), f = p * Vector4(0, 0, 100, 1);
    EXPECT_NEAR(n.z / n.w, -1, 1e-4);
    EXPECT_NEAR(f.z / f.w, 1, 1e-4);
}

TEST_F(CameraProjectionTest, MainIsTheEnabledCameraTaggedMainCamera) {
    GameObject& other = GameObject::Create("Other");
    // Enabled but without the tag, so it does not count as main.
    other.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), &cam);
    cam.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    cam.SetEnabled(true);
    // The component is enabled again, but its inactive object is enough to rule it out.
    cam.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    cam.gameObject().SetActive(true);
    engine.Destroy(cam.gameObject());
    engine.Frame(1 / 60.f);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraProjectionTest, TargetCamerasDrawFirstThenByDepth) {
    Camera& screenHigh = MakeCamera({0, 0, 0}, {0, 0, 0});
    screenHigh.depth = 5;
    Camera& screenLow = GameObject::Create("Low").AddComponent<Camera>();
    screenLow.depth = -1;
    Camera& target = GameObject::Create("Break").AddComponent<Camera>();
    // By depth alone this camera would draw last; its target texture puts it ahead of both screen
    // cameras.
    target.depth = 10;
    target.targetTexture = RenderTexture::Create(64, 64);
    std::vector<Camera*> order = Camera::allCameras();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], &target);
    EXPECT_EQ(order[1], &screenLow);
    EXPECT_EQ(order[2], &screenHigh);
}

}  // namespace
