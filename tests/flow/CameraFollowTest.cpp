// The camera rig: handing the main camera between virtual cameras by priorities 0 and 1, the
// player camera's targets, the start camera's look at the pelvis, and the break stage moved away.
#include "flow/CameraFollow.h"

#include "FinishSequenceFixture.h"
#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "platform/cameras/VirtualCamera.h"

namespace {

using engine::Vector3;
using engine::VirtualCamera;

// Checks how the camera rig hands control between virtual cameras by changing their priorities,
// and which targets it gives them. The set-up puts the rig on the main camera, registers it with
// the hub and creates a player, a start and a third camera, each with its own starting priority.
// Tests then call the rig directly or step frames, because some of its work happens on its first
// frame and some after a short delay. Several tests call it before any frame has run, and it has
// to cope with that as well.
class CameraFollowTest : public flowtest::FinishSequenceFixture {
protected:
    void SetUp() override {
        FinishSequenceFixture::SetUp();
        engine::GameObject& main = engine::GameObject::Create("Main Camera");
        main.SetTag("MainCamera");
        rig = &main.AddComponent<game::CameraFollow>();
        hub->Camera = rig;
        // Starts above the 0 and 1 that the rig hands out, so its drop to 0 on the first frame
        // shows.
        playerCam = &Virtual("VirtualCameraPlayer", 5);
        startCam = &Virtual("VirtualCameraStart", 1);
        other = &Virtual("VirtualCameraOther", 0);
    }
    VirtualCamera& Virtual(const char* name, int priority) {
        VirtualCamera& v = engine::GameObject::Create(name).AddComponent<VirtualCamera>();
        v.priority = priority;
        return v;
    }
    game::CameraFollow* rig = nullptr;
    VirtualCamera* playerCam = nullptr;
    VirtualCamera* startCam = nullptr;
    VirtualCamera* other = nullptr;
};

TEST_F(CameraFollowTest, FirstFrameLowersThePlayerCameraAndSendsTheBreakStageAway) {
    engine::GameObject& stage = engine::GameObject::Create("BreakShowerManager");
    Frames(1);
    EXPECT_EQ(playerCam->priority, 0);
    EXPECT_EQ(startCam->priority, 1);  // the start camera keeps what the level gave it
    EXPECT_EQ(stage.transform().position(), Vector3(900, 900, 900));
    // The first frame only sets priorities; no camera is current until something is followed.
    EXPECT_EQ(rig->CurrentVirtualCamera(), nullptr);
}

TEST_F(CameraFollowTest, FollowHandsPriorityOneOverAndTwiceTheSameKeepsIt) {
    Frames(1);
    rig->Follow(other);
    EXPECT_EQ(other->priority, 1);
    // Old and new camera are the same here, so raising the new one and then lowering the old one
    // would leave it at 0.
    rig->Follow(other);
    EXPECT_EQ(other->priority, 1);
    rig->FollowPlayer();
    EXPECT_EQ(other->priority, 0);
    EXPECT_EQ(playerCam->priority, 1);
    EXPECT_EQ(rig->CurrentVirtualCamera(), playerCam);
}

TEST_F(CameraFollowTest, FollowingNothingChangesNothing) {
    rig->Follow(other);
    // A null camera is refused with a log line, and the current one keeps its priority.
    rig->Follow(nullptr);
    EXPECT_EQ(other->priority, 1);
    EXPECT_EQ(rig->CurrentVirtualCamera(), other);
    EXPECT_TRUE(Logged("no camera to follow"));
}

TEST_F(CameraFollowTest, SetFollowTargetActsOnTheCurrentCameraOnly) {
    engine::GameObject& target = engine::GameObject::Create("Target");
    rig->SetFollowTarget(&target.transform());  // before any Follow: nothing
    EXPECT_FALSE(other->follow);
    EXPECT_FALSE(playerCam->follow);
    rig->Follow(other);
    rig->SetFollowTarget(&target.transform());
    EXPECT_EQ(other->follow.get(), &target.transform());
    EXPECT_EQ(other->lookAt.get(), &target.transform());
    // Unlike Follow, this call accepts null, which clears the current camera's target.
    rig->SetFollowTarget(nullptr);
    EXPECT_FALSE(other->follow);
}

TEST_F(CameraFollowTest, ThePlayerCameraTakesTheCameraPointEvenBeforeTheRigsFirstFrame) {
    // The player dresses (and hands over its camera point) on its own first frame, which may come first.
    engine::GameObject& point = engine::GameObject::Create("CameraPoint");
    // No frame has run yet, so the rig cannot rely on its first frame having found the player
    // camera.
    rig->SetFollowPlayerCamera(&point.transform());
    EXPECT_EQ(playerCam->follow.get(), &point.transform());
    EXPECT_EQ(playerCam->lookAt.get(), &point.transform());
}

TEST_F(CameraFollowTest, TheStartCameraLooksAtThePelvisAfterATenthOfASecond) {
    game::Player& p = AddPlayer({0, 0, 0});
    // Two frames fall short of the delay, so the look target must still be empty.
    Frames(2);
    EXPECT_FALSE(startCam->lookAt);
    RunUntil([&] { return static_cast<bool>(startCam->lookAt); }, 1);
    // This is time since the engine started, which equals the delay because the rig was there from
    // the first frame.
    EXPECT_NEAR(engine::Time::time(), 0.1f, 0.02f);
    EXPECT_EQ(startCam->lookAt.get(), &p.PartsManager()->Pelvis()->transform());
}

TEST_F(CameraFollowTest, WithoutPlayerOrCamerasTheRigOnlyLogs) {
    engine::Engine::Current().Destroy(playerCam->gameObject());
    engine::Engine::Current().Destroy(startCam->gameObject());
    // Twelve frames carry the run past the delay, so the search for the pelvis has happened and
    // left its message.
    Frames(12);
    rig->FollowPlayer();
    EXPECT_EQ(rig->CurrentVirtualCamera(), nullptr);
    EXPECT_TRUE(Logged("no VirtualCameraPlayer"));
    EXPECT_TRUE(Logged("no pelvis"));
}

}  // namespace
