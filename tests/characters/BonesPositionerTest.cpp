// A skin model's bones copy the ragdoll's pose by name; a bone without a match is left alone.
#include <gtest/gtest.h>

#include "characters/BonesPositioner.h"
#include "platform/engine/Engine.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Builds a ragdoll and a model as separate hierarchies, pairs their bones through a
// BonesPositioner, then moves the ragdoll and checks the model after one frame. Pairing happens
// inside InitilizeBones, so FollowBone can be read before any frame runs; the pose is copied only
// while a frame runs. Slot i of FollowBone answers to slot i of Bones, and is null when no name
// matches.
TEST(BonesPositionerTest, FollowBonesMatchByExactNameAndCopyThePose) {
    engine::Engine e;
    GameObject& ragdoll = GameObject::Create("Ragdoll");
    GameObject& hip = GameObject::Create("Hip", &ragdoll.transform());
    GameObject& knee = GameObject::Create("Knee", &hip.transform());
    GameObject& tail = GameObject::Create("Tail", &ragdoll.transform());
    GameObject& model = GameObject::Create("Model");
    GameObject& modelHip = GameObject::Create("Hip", &model.transform());
    GameObject& decoy = GameObject::Create("KneeCap", &modelHip.transform());  // contains the name, not equal
    GameObject& modelKnee = GameObject::Create("Knee", &modelHip.transform());
    GameObject& second = GameObject::Create("Knee", &model.transform());  // the first match wins

    auto& follower = GameObject::Create("Follower").AddComponent<game::BonesPositioner>();
    follower.Bones = {&hip.transform(), &knee.transform(), &tail.transform()};
    follower.InitilizeBones(model.transform());
    EXPECT_EQ(follower.FollowBone(0), &modelHip.transform());
    EXPECT_EQ(follower.FollowBone(1), &modelKnee.transform());
    EXPECT_EQ(follower.FollowBone(2), nullptr);

    hip.transform().SetPosition({1, 2, 3});
    hip.transform().SetEulerAngles({0, 90, 0});
    // The offset lies along the hip's turning axis, so the 90 degree yaw leaves it unchanged and
    // the knee ends at (1, 1.5, 3) in the world.
    knee.transform().SetLocalPosition({0, -0.5f, 0});
    e.Frame(1 / 60.f);
    EXPECT_NEAR(glm::distance(modelHip.transform().position(), Vector3(1, 2, 3)), 0, 1e-5f);
    EXPECT_NEAR(engine::math::Angle(modelHip.transform().rotation(), hip.transform().rotation()), 0, 0.01f);
    EXPECT_NEAR(glm::distance(modelKnee.transform().position(), knee.transform().position()), 0, 1e-5f);
    // Checked in local space because its parent, the model's hip, has moved and carries it along.
    EXPECT_EQ(decoy.transform().localPosition(), Vector3(0));
    EXPECT_EQ(second.transform().position(), Vector3(0));
}

TEST(BonesPositionerTest, CandidateListAndDestroyedBones) {
    engine::Engine e;
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    GameObject& followA = GameObject::Create("A");
    auto& follower = GameObject::Create("Follower").AddComponent<game::BonesPositioner>();
    follower.Bones = {&a.transform(), &b.transform()};
    // The null entry comes first, so the search must step over it to reach the match for A.
    // Nothing is named B, which leaves slot 1 null.
    follower.InitilizeBones(std::vector<engine::Transform*>{nullptr, &followA.transform()});
    EXPECT_EQ(follower.FollowBone(0), &followA.transform());
    EXPECT_EQ(follower.FollowBone(1), nullptr);
    engine::Destroy(a);
    e.Frame(1 / 60.f);
    e.Frame(1 / 60.f);  // a destroyed source bone is skipped, not read
    EXPECT_EQ(follower.FollowBone(1), nullptr);
}

}  // namespace
