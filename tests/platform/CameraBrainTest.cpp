// The camera brain: which virtual camera drives the main camera, and how it blends between them.
#include <gtest/gtest.h>

#include "platform/cameras/CameraBrain.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

using namespace engine;

namespace {

// Runs a CameraBrain beside the main Camera and checks which VirtualCamera it picks and where it
// puts the view. Each test creates virtual cameras with a priority, position and field of view,
// steps the engine by a fixed 0.05 s, then reads the main camera's transform. The brain acts
// during a frame, so a change in priority or enabled state shows after the next one. The engine
// member is built before the constructor body, which needs it to create objects.
class CameraBrainTest : public ::testing::Test {
protected:
    CameraBrainTest() {
        GameObject& main = GameObject::Create("Main Camera");
        main.SetTag("MainCamera");
        camera = &main.AddComponent<Camera>();
        brain = &main.AddComponent<CameraBrain>();
    }
    // Adding the component enables it at once, so among equal priorities the camera created last
    // counts as the newest.
    VirtualCamera& Virtual(const char* name, int priority, const Vector3& at, float fov = 60) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetPosition(at);
        VirtualCamera& v = o.AddComponent<VirtualCamera>();
        // Writing the field does not count as an activation, whereas SetPriority does.
        v.priority = priority;
        v.fieldOfView = fov;
        return v;
    }
    Vector3 At() const { return camera->transform().position(); }

    // 12 of these steps make the 0.6 s of a full blend.
    static constexpr float kStep = 0.05f;
    Engine engine;
    Camera* camera;
    CameraBrain* brain;
};

TEST_F(CameraBrainTest, HighestPriorityDrivesAndTheFirstOneCutsIn) {
    Virtual("low", 0, {1, 0, 0});
    VirtualCamera& high = Virtual("high", 5, {0, 3, 0}, 40);
    // One frame is enough: there was no earlier camera to blend from.
    engine.Frame(kStep);
    EXPECT_EQ(brain->activeVirtualCamera(), &high);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_NEAR(At().y, 3, 1e-5);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
}

TEST_F(CameraBrainTest, BlendEasesInAndOutOverSixTenthsOfASecond) {
    VirtualCamera& a = Virtual("a", 1, {0, 0, 0}, 60);
    VirtualCamera& b = Virtual("b", 0, {10, 0, 0}, 30);
    engine.Frame(kStep);
    b.SetPriority(2);
    struct Case {
        int frames;  // after the switch
        float fraction;
    };
    int done = 0;
    // Frame counts are totals since the switch, so each pass runs the difference, 3 frames. Of 12
    // frames they are 0.25, 0.5, 0.75 and 1 of the blend.
    for (Case c : {Case{3, CameraBrain::Ease(0.25f)}, Case{6, 0.5f}, Case{9, CameraBrain::Ease(0.75f)}, Case{12, 1.0f}}) {
        engine.RunFrames(c.frames - done, kStep);
        done = c.frames;
        EXPECT_NEAR(At().x, 10 * c.fraction, 1e-3) << c.frames;
        // The lens blends along with the position: halfway, x is 5 and the field of view 45.
        EXPECT_NEAR(camera->fieldOfView, 60 - 30 * c.fraction, 1e-3) << c.frames;
    }
    // A straight line would pass the halfway and end cases above, but not these two.
    EXPECT_LT(CameraBrain::Ease(0.25f), 0.25f) << "eases in";
    EXPECT_GT(CameraBrain::Ease(0.75f), 0.75f) << "eases out";
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(brain->activeVirtualCamera(), &b);
    (void)a;
}

TEST_F(CameraBrainTest, TiesGoToTheMostRecentlyActivated) {
    VirtualCamera& a = Virtual("a", 1, {1, 0, 0});
    VirtualCamera& b = Virtual("b", 1, {2, 0, 0});
    engine.Frame(kStep);
    EXPECT_EQ(brain->activeVirtualCamera(), &b) << "enabled last";
    // The value stays 1, but setting it makes this camera the newer of the two.
    a.SetPriority(1);
    engine.Frame(kStep);
    EXPECT_EQ(brain->activeVirtualCamera(), &a) << "its priority was set last";
    b.gameObject().SetActive(false);
    b.gameObject().SetActive(true);
    engine.Frame(kStep);
    EXPECT_EQ(brain->activeVirtualCamera(), &b) << "re-enabled last";
    b.priority = 0;  // written straight into the field
    engine.Frame(kStep);
    EXPECT_EQ(brain->activeVirtualCamera(), &a);
}

TEST_F(CameraBrainTest, DisabledOrDestroyedCamerasHandOver) {
    VirtualCamera& a = Virtual("a", 1, {1, 0, 0});
    VirtualCamera& b = Virtual("b", 3, {2, 0, 0});
    engine.Frame(kStep);
    ASSERT_EQ(brain->activeVirtualCamera(), &b);
    // Switches off the component while its object stays active.
    b.SetEnabled(false);
    engine.Frame(kStep);
    EXPECT_EQ(brain->activeVirtualCamera(), &a);
    EXPECT_TRUE(brain->isBlending());
    // The object goes at the end of the first frame, so it takes the second for the brain to run
    // without it.
    engine.Destroy(a.gameObject());
    engine.Frame(kStep);
    engine.Frame(kStep);
    EXPECT_EQ(brain->activeVirtualCamera(), nullptr);
    Vector3 left = At();
    engine.Frame(kStep);
    EXPECT_EQ(At(), left) << "with no live camera the view stays put";
}

TEST_F(CameraBrainTest, SwitchDuringABlendStartsFromTheCurrentView) {
    Virtual("a", 1, {0, 0, 0});
    VirtualCamera& b = Virtual("b", 0, {10, 0, 0});
    VirtualCamera& c = Virtual("c", 0, {0, 10, 0});
    engine.Frame(kStep);
    b.SetPriority(2);
    // 6 of 12 frames put the view at (5, 0, 0).
    engine.RunFrames(6, kStep);  // halfway to b
    Vector3 mid = At();
    c.SetPriority(3);
    engine.Frame(kStep);
    // A blend restarted from b itself would have jumped by about 5.
    EXPECT_LT(glm::length(At() - mid), 0.5f) << "no jump (b was 5 away, c 11)";
    // With the frame above that makes 13, one more than a blend needs.
    engine.RunFrames(12, kStep);
    EXPECT_NEAR(glm::length(At() - Vector3(0, 10, 0)), 0, 1e-3);
}

TEST_F(CameraBrainTest, FollowsWithOffsetAndLooksAtTheTarget) {
    GameObject& target = GameObject::Create("Pelvis");
    target.transform().SetPosition({0, 5, 20});
    VirtualCamera& v = Virtual("player", 1, {0, 0, 0});
    // The same target is both followed and looked at.
    v.SetTargets(&target.transform(), &target.transform());
    v.followOffset = {0, 2, -6};
    v.damping = 0.2f;
    engine.Frame(kStep);
    // The target at (0, 5, 20) plus the offset (0, 2, -6) gives (0, 7, 14).
    EXPECT_NEAR(glm::length(At() - Vector3(0, 7, 14)), 0, 1e-4) << "snaps when it goes live";
    Vector3 toTarget = math::Normalized(target.transform().position() - At());
    // The dot product of two unit vectors is 1 when they point the same way.
    EXPECT_NEAR(glm::dot(camera->transform().forward(), toTarget), 1, 1e-4);

    target.transform().SetPosition({4, 5, 20});
    engine.Frame(kStep);
    EXPECT_GT(At().x, 0.1f);
    EXPECT_LT(At().x, 3.0f) << "damped";
    // 60 frames are 3 s, 15 times the damping of 0.2, so the view has settled.
    engine.RunFrames(60, kStep);
    EXPECT_NEAR(At().x, 4, 1e-2);
    // The wanted screen use: the followed target sits on the screen centre.
    Vector3 s = camera->WorldToScreenPoint(target.transform().position());
    EXPECT_NEAR(s.x, camera->pixelWidth() / 2.0f, 1);
    EXPECT_NEAR(s.y, camera->pixelHeight() / 2.0f, 1);

    // The target is removed at the end of the first frame; the second runs with the reference
    // already empty.
    engine.Destroy(target);
    engine.Frame(kStep);
    engine.Frame(kStep);  // a destroyed target leaves the camera where it is
    EXPECT_NEAR(At().x, 4, 1e-2);
}

TEST_F(CameraBrainTest, BlendFollowsScaledTimeUnlessToldOtherwise) {
    Virtual("a", 1, {0, 0, 0});
    VirtualCamera& b = Virtual("b", 0, {10, 0, 0});
    engine.Frame(kStep);
    engine.SetTimeScale(0);
    b.SetPriority(2);
    engine.RunFrames(6, kStep);
    EXPECT_NEAR(At().x, 0, 1e-4) << "a stopped world holds the blend";
    brain->ignoreTimeScale = true;
    // The held frames added nothing, so these 6 alone bring the blend to its half.
    engine.RunFrames(6, kStep);
    EXPECT_NEAR(At().x, 5, 1e-3);
    engine.SetTimeScale(1);
}

}  // namespace
