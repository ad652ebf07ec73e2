// Joints: holding, limits, breaking, re-attaching, cloning, and a ragdoll that settles.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collision.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;

namespace {

// Position is set before the collider and the body are added, so neither starts out elsewhere. The
// cube's sides are 0.3 m, so unrotated bodies 0.2 m apart, as the collision tests place them,
// overlap.
GameObject& Body(const char* name, const Vector3& at, float mass = 1, Transform* parent = nullptr) {
    GameObject& g = GameObject::Create(name, parent);
    g.transform().SetPosition(at);
    g.AddComponent<BoxCollider>().SetSize(Vector3(0.3f));
    g.AddComponent<Rigidbody>().SetMass(mass);
    return g;
}

// A kinematic anchor with a body hanging 1 m below it on a character joint at the anchor.
struct Pendulum {
    GameObject* top;
    GameObject* bob;
    CharacterJoint* joint;
};

// With the default `at`, the top is at (0, 5, 0) and the bob at (0, 4, 0). The anchor is in the
// bob's own frame, so (0, 1, 0) lands on the top's centre and the bob swings on a 1 m arm. The
// returned pointers own nothing.
Pendulum Hang(float mass = 1, const Vector3& at = {0, 5, 0}) {
    GameObject& top = Body("top", at);
    top.GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject& bob = Body("bob", at - Vector3(0, 1, 0), mass);
    auto& j = bob.AddComponent<CharacterJoint>();
    j.SetConnectedBody(top.GetComponent<Rigidbody>());
    j.SetAnchor({0, 1, 0});
    return {&top, &bob, &j};
}

// Angle (degrees) of `q` about a unit axis, from its twist part.
float TwistAbout(const Quaternion& q, const Vector3& axis) {
    // A turn by t about n has the vector part n * sin(t/2) and w = cos(t/2). The dot product keeps
    // the sine share along `axis`, and atan2 then gives half the angle.
    float along = glm::dot(Vector3(q.x, q.y, q.z), axis);
    float degrees = 2 * std::atan2(along, q.w) * math::kRad2Deg;
    // Doubling can reach 360 either way, so the result is folded into -180 to 180. q and -q are
    // the same rotation: a 90 degree turn stored with w and sine both -0.707 gives -270 here, and
    // adding 360 restores 90.
    return degrees > 180 ? degrees - 360 : (degrees <= -180 ? degrees + 360 : degrees);
}

// Sets the spin again at each fixed step, so speed taken away by a joint limit is put back and the
// body keeps pushing against it. Needs a Rigidbody on the same object.
struct Spinner : Behaviour<Spinner> {
    Vector3 spin{0};
    void FixedUpdate() override { GetComponent<Rigidbody>()->SetAngularVelocity(spin); }
};

}  // namespace

TEST(PhysicsJoint, HoldsABodyToItsConnectedBodyAndToTheWorld) {
    Engine e;
    Pendulum p = Hang();
    GameObject& free = Body("free", {3, 4, 0});
    auto& toWorld = free.AddComponent<CharacterJoint>();
    toWorld.SetAnchor({0, 1, 0});  // no connected body: held at (3, 5, 0) in the world
    // Sideways speed makes the bob swing, so the joint holds a moving load. The checks therefore
    // measure the distance to the anchor, which is 1 m at any angle.
    p.bob->GetComponent<Rigidbody>()->SetVelocity({2, 0, 0});
    e.RunFrames(120);
    EXPECT_EQ(PhysicsWorld::Instance().jointCount(), 2);
    EXPECT_NEAR(math::Distance(p.bob->transform().position(), {0, 5, 0}), 1, 0.02f);
    EXPECT_NEAR(math::Distance(free.transform().position(), {3, 5, 0}), 1, 0.02f);
    EXPECT_NEAR(p.joint->connectedAnchor().y, 0, 1e-4f);  // configured where the anchor was
    // With no connected body the connected anchor is a world point: (3, 4, 0) plus the anchor (0,
    // 1, 0).
    EXPECT_EQ(toWorld.connectedAnchor(), Vector3(3, 5, 0));
    // The bob follows its kinematic anchor when game code moves it (and swings from there).
    p.top->transform().SetPosition({4, 5, 0});
    e.RunFrames(60);
    EXPECT_NEAR(math::Distance(p.bob->transform().position(), {4, 5, 0}), 1, 0.02f);
}

struct BreakCase {
    float breakForce;
    bool breaks;
};

class PhysicsJointBreak : public ::testing::TestWithParam<BreakCase> {};

TEST_P(PhysicsJointBreak, ALoadAboveTheBreakForceRemovesTheJoint) {
    Engine e;
    Pendulum p = Hang(10);  // about 98 N of weight on the joint
    p.joint->SetBreakForce(GetParam().breakForce);
    // A joint that breaks is destroyed during the run, which leaves the raw pointer in `p`
    // dangling. The Ref reads false instead, so it is what the checks use.
    Ref<CharacterJoint> joint(p.joint);
    e.RunFrames(60);
    if (GetParam().breaks) {
        EXPECT_FALSE(joint);  // destroyed at the end of the frame it broke in
        EXPECT_EQ(PhysicsWorld::Instance().jointCount(), 0);
        EXPECT_LT(p.bob->transform().position().y, 2);
    } else {
        EXPECT_TRUE(joint);
        EXPECT_NEAR(p.bob->transform().position().y, 4, 0.05f);
    }
}

// 50 N and 0 lie below the load of about 98 N and give way; 2000 N and infinity lie above it and
// hold.
INSTANTIATE_TEST_SUITE_P(Cases, PhysicsJointBreak,
                         ::testing::Values(BreakCase{50, true}, BreakCase{2000, false},
                                           BreakCase{std::numeric_limits<float>::infinity(), false},
                                           BreakCase{0, true}),
                         [](const auto& info) {
                             // Googletest names take only letters, digits and underscores.
                             // Infinity is handled apart because converting it to int is
                             // undefined. Results read like 50N_breaks.
                             const float f = info.param.breakForce;
                             return (std::isinf(f) ? std::string("infinite") : std::to_string(static_cast<int>(f))) + "N_" +
                                    (info.param.breaks ? "breaks" : "holds");
                         });

TEST(PhysicsJoint, BreakForceZeroBreaksAtTheNextStepEvenWithoutLoad) {
    Engine e;
    Pendulum p = Hang();
    p.bob->GetComponent<Rigidbody>()->SetUseGravity(false);
    e.RunFrames(5);
    Ref<CharacterJoint> joint(p.joint);
    p.joint->SetBreakForce(0);
    e.Frame(1 / 50.f);
    EXPECT_FALSE(joint);
}

// Limits are in degrees. `swing1` is used for both swing limits. `spin` should have one non-zero
// component, because the angle is measured about a single axis: x if spin.x is non-zero, otherwise
// z.
struct LimitCase {
    PhysicsWorld::JointModel model;
    float low, high, swing1;
    Vector3 spin;           // driven every step, in the joint's axes: x twist, z swing (swingAxis)
    float expected;         // degrees it ends at
};

class PhysicsJointLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(PhysicsJointLimits, DrivenBodyStopsAtTheLimitOnTheRightSide) {
    const LimitCase& c = GetParam();
    Engine e;
    PhysicsWorld::Instance().SetJointModel(c.model);
    PhysicsWorld::Instance().SetGravity(Vector3(0));
    GameObject& arm = Body("arm", {0, 0, 0});
    arm.GetComponent<Rigidbody>()->SetMaxAngularVelocity(20);
    // No body is connected, so the joint ties the arm to the world. The arm starts unrotated, so
    // its world rotation at the end is the joint's own angle.
    auto& j = arm.AddComponent<CharacterJoint>();
    j.SetAxis({1, 0, 0});
    j.SetSwingAxis({0, 0, 1});
    j.SetLowTwistLimit(c.low);
    j.SetHighTwistLimit(c.high);
    j.SetSwing1Limit(c.swing1);
    j.SetSwing2Limit(c.swing1);
    arm.AddComponent<Spinner>().spin = c.spin;
    // 3 rad/s is about 172 degrees per second, so even the farthest limit, 140 degrees, is about
    // 0.8 s away. After that the drive keeps pressing, and a limit that gives way shows as a
    // larger angle.
    e.RunFrames(120);
    Quaternion q = arm.transform().rotation();
    Vector3 axis = c.spin.x != 0 ? Vector3(1, 0, 0) : Vector3(0, 0, 1);
    EXPECT_NEAR(TwistAbout(q, axis), c.expected, 4.0f);
}

using JM = PhysicsWorld::JointModel;
// A positive spin must end at the high twist limit and a negative one at the low: with -20 to 70,
// +3 ends at 70 and -3 at -20. Swapped limits or a flipped sign would fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsJointLimits,
    ::testing::Values(
        // No swing: a hinge about the twist axis, as for knees and elbows.
        LimitCase{JM::ConeTwistAndHinge, 0, 90, 0, {3, 0, 0}, 90},
        LimitCase{JM::ConeTwistAndHinge, 0, 90, 0, {-3, 0, 0}, 0},
        LimitCase{JM::ConeTwistAndHinge, -140, 0, 0, {-3, 0, 0}, -140},
        // Swinging joints: twist limits are asymmetric, swing symmetric.
        LimitCase{JM::ConeTwistAndHinge, -20, 70, 30, {3, 0, 0}, 70},
        LimitCase{JM::ConeTwistAndHinge, -20, 70, 30, {-3, 0, 0}, -20},
        LimitCase{JM::ConeTwistAndHinge, -20, 70, 30, {0, 0, 3}, 30},
        LimitCase{JM::ConeTwist, 0, 90, 0, {3, 0, 0}, 90},
        LimitCase{JM::ConeTwist, -20, 70, 30, {-3, 0, 0}, -20},
        LimitCase{JM::SixDof, 0, 90, 0, {3, 0, 0}, 90},
        LimitCase{JM::SixDof, -20, 70, 30, {-3, 0, 0}, -20},
        LimitCase{JM::SixDof, -20, 70, 30, {0, 0, 3}, 30}),
                         [](const auto& info) {
        const LimitCase& c = info.param;
        auto deg = [](float d) { return (d < 0 ? "minus" : "") + std::to_string(static_cast<int>(std::fabs(d))); };
        const char* model = c.model == JM::ConeTwistAndHinge ? "ConeTwistAndHinge" : c.model == JM::ConeTwist ? "ConeTwist" : "SixDof";
        // Names must be unique, and the spin is not part of them, so the index separates cases
        // that agree in everything printed.
        return std::string(model) + "_twist" + deg(c.low) + "to" + deg(c.high) + "_swing" + deg(c.swing1) + "_ends" + deg(c.expected) + "_" + std::to_string(info.index);
    });

TEST(PhysicsJoint, ConnectedBodiesDoNotCollideUnlessAsked) {
    for (bool enable : {false, true}) {
        Engine e;
        PhysicsWorld::Instance().SetGravity(Vector3(0));
        GameObject& a = Body("a", {0, 0, 0});
        GameObject& b = Body("b", {0.2f, 0, 0});  // overlapping boxes
        struct Count : Behaviour<Count> {
            int n = 0;
            void OnCollisionEnter(const Collision&) override { ++n; }
        };
        auto& count = b.AddComponent<Count>();
        auto& j = b.AddComponent<FixedJoint>();
        j.SetConnectedBody(a.GetComponent<Rigidbody>());
        j.SetEnableCollision(enable);
        e.RunFrames(10);
        SCOPED_TRACE(enable ? "collision on" : "collision off");
        // Compares only whether contact began, not how often, since the joint and the contact push
        // against each other while the boxes overlap.
        EXPECT_EQ(count.n > 0, enable);
    }
}

// A body keeps the first few bodies its joints let through in place and the rest in a list; a
// trigger on a jointed neighbour passes too. An unjointed body in the same spot still collides.
TEST(PhysicsJoint, JointedNeighboursPassThroughHoweverManyABodyHas) {
    for (int neighbours : {1, 4, 5, 7, 20}) {  // 20: more than the pair filter gives slots to
        SCOPED_TRACE(std::to_string(neighbours) + " jointed neighbours");
        Engine e;
        PhysicsWorld::Instance().SetGravity(Vector3(0));
        GameObject& hub = Body("hub", {0, 0, 0});
        // Sits on the hub, so contacts among the neighbours, which share no joint with each other,
        // are not recorded. Keeping names lets the check tell the stranger from a neighbour.
        struct Met : Behaviour<Met> {
            std::vector<std::string> bodies, triggers;
            void OnCollisionEnter(const Collision& c) override { bodies.push_back(c.gameObject->name()); }
            void OnTriggerEnter(Collider& other) override { triggers.push_back(other.gameObject().name()); }
        };
        auto& met = hub.AddComponent<Met>();
        for (int i = 0; i < neighbours; ++i) {
            // Spreads the neighbours evenly on a 0.2 m circle; 6.2832 is about 2 pi. With 4 of
            // them, number 1 gets 1.5708 and lands at about (0, 0.2, 0). Neither offset exceeds
            // 0.2, so each one overlaps the hub.
            const float turn = 6.2832f * static_cast<float>(i) / static_cast<float>(neighbours);
            GameObject& n = Body("neighbour", {0.2f * std::cos(turn), 0.2f * std::sin(turn), 0});  // overlapping
            n.AddComponent<FixedJoint>().SetConnectedBody(hub.GetComponent<Rigidbody>());
            // The sensor has no Rigidbody of its own, so it counts as part of the neighbour's
            // body, and the joint must let it through too.
            if (i == 0) {
                GameObject& sensor = GameObject::Create("sensor", &n.transform());
                sensor.transform().SetLocalPosition(Vector3(0));
                auto& box = sensor.AddComponent<BoxCollider>();
                box.SetSize(Vector3(0.3f));
                box.SetIsTrigger(true);
            }
        }
        // The control: it overlaps the hub along z without a joint. Without it, a hub whose
        // collisions were all switched off would pass as well.
        Body("stranger", {0, 0, 0.2f});
        e.RunFrames(10);
        EXPECT_EQ(met.bodies, std::vector<std::string>{"stranger"});
        EXPECT_TRUE(met.triggers.empty());
    }
}

// Once a joint stops letting its bodies pass (destroyed, or told to collide), they meet again, in
// a small ragdoll-sized family and in one too big for the pair filter's slots.
TEST(PhysicsJoint, BodiesMeetAgainOnceTheirJointStopsLettingThemPass) {
    for (int others : {0, 20})
        for (bool destroy : {true, false}) {
            SCOPED_TRACE(std::to_string(others) + (destroy ? " others, joint destroyed" : " others, collision on"));
            Engine e;
            PhysicsWorld::Instance().SetGravity(Vector3(0));
            GameObject& hub = Body("hub", {0, 0, 0});
            struct Met : Behaviour<Met> {
                int n = 0;
                void OnCollisionEnter(const Collision& c) override { n += c.gameObject->name() == "hub"; }
            };
            // Placed from y = 10 up, 1 m apart, these stay clear of the pair and only add to the
            // bodies jointed to the hub.
            for (int i = 0; i < others; ++i)
                Body("other", {0, 10.0f + static_cast<float>(i), 0}).AddComponent<FixedJoint>().SetConnectedBody(
                    hub.GetComponent<Rigidbody>());
            GameObject& n = Body("neighbour", {0.2f, 0, 0});  // overlapping the hub
            auto& met = n.AddComponent<Met>();
            auto& j = n.AddComponent<CharacterJoint>();
            j.SetConnectedBody(hub.GetComponent<Rigidbody>());
            j.SetAnchor({-0.2f, 0, 0});
            e.RunFrames(5);
            // Shows that the joint kept the pair apart so far; a contact counted here would
            // satisfy the last check too early.
            EXPECT_EQ(met.n, 0);
            if (destroy)
                Destroy(j);
            else
                j.SetEnableCollision(true);
            // Destroy takes effect at the end of a frame, so one must pass before the joint is
            // gone.
            e.RunFrames(1);
            // A move, so the broadphase looks at the pair again.
            n.GetComponent<Rigidbody>()->SetVelocity({0, 2, 0});
            e.RunFrames(30);
            EXPECT_GT(met.n, 0);
        }
}

TEST(PhysicsJoint, FixedJointKeepsTheRelativePose) {
    Engine e;
    GameObject& a = Body("a", {0, 3, 0});
    GameObject& b = Body("b", {0.5f, 3, 0});
    // Tilted before the joint is added, because the joint keeps the relative pose it finds when it
    // connects the bodies.
    b.transform().SetRotation(math::Euler(0, 0, 30));
    b.AddComponent<FixedJoint>().SetConnectedBody(a.GetComponent<Rigidbody>());
    a.GetComponent<Rigidbody>()->SetAngularVelocity({0, 2, 0});
    e.RunFrames(60);
    // Both bodies fall and turn together. Undoing a's rotation leaves the gap in a's frame, where
    // it started as (0.5, 0, 0).
    Vector3 offset = glm::inverse(a.transform().rotation()) * (b.transform().position() - a.transform().position());
    EXPECT_NEAR(offset.x, 0.5f, 0.01f);
    EXPECT_NEAR(math::Angle(glm::inverse(a.transform().rotation()) * b.transform().rotation(), math::Euler(0, 0, 30)),
                0, 1.0f);
}

TEST(PhysicsJoint, DetachingAndReattachingRestoresTheRecordedAttachment) {
    // What a body part does to leave the ragdoll for the cannon and to come back.
    Engine e;
    Pendulum p = Hang();
    e.RunFrames(30);
    Rigidbody* recordedBody = p.joint->connectedBody();
    Vector3 recordedAnchor = p.joint->connectedAnchor();
    Transform* recordedParent = p.bob->transform().parent();
    Vector3 localPosition = p.bob->transform().localPosition();

    // The joint component stays on the bob, but without a connected body it holds to the world.
    // Making the bob kinematic is what lets it be carried off and stay exactly at (10, 0, 0),
    // since joints do not move a kinematic body.
    p.joint->SetConnectedBody(nullptr);
    p.bob->transform().SetParent(nullptr);
    p.bob->GetComponent<Rigidbody>()->SetIsKinematic(true);
    p.bob->transform().SetPosition({10, 0, 0});  // carried somewhere else
    e.RunFrames(30);
    EXPECT_EQ(p.bob->transform().position(), Vector3(10, 0, 0));

    p.bob->transform().SetParent(recordedParent);
    p.bob->transform().SetLocalPosition(localPosition);
    // Automatic configuration would take the anchor from the bob's present pose, so it is off
    // while the recorded body and anchor are put back. Turning it on again must leave the anchor
    // alone, which the last check covers.
    p.joint->SetAutoConfigureConnectedAnchor(false);
    p.joint->SetConnectedBody(recordedBody);
    p.joint->SetConnectedAnchor(recordedAnchor);
    p.joint->SetAutoConfigureConnectedAnchor(true);
    p.bob->GetComponent<Rigidbody>()->SetIsKinematic(false);
    p.bob->GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});
    e.RunFrames(120);
    EXPECT_NEAR(math::Distance(p.bob->transform().position(), p.top->transform().position()), 1, 0.03f);
    EXPECT_NEAR(p.joint->connectedAnchor().y, recordedAnchor.y, 1e-3f);
}

TEST(PhysicsJoint, CloningAJointedHierarchyConnectsTheClones) {
    Engine e;
    GameObject& tpl = e.CreateTemplate("arm");
    tpl.AddComponent<BoxCollider>().SetSize(Vector3(0.3f));
    auto& upper = tpl.AddComponent<Rigidbody>();
    upper.SetIsKinematic(true);
    GameObject& fore = GameObject::Create("forearm", &tpl.transform());
    fore.transform().SetLocalPosition({0, -1, 0});
    auto& capsule = fore.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.1f);
    capsule.SetHeight(0.8f);
    capsule.SetCenter({0, 0.1f, 0});
    auto& lower = fore.AddComponent<Rigidbody>();
    lower.SetMass(3);
    lower.SetDrag(0.5f);
    lower.SetInterpolation(RigidbodyInterpolation::Interpolate);
    auto& joint = fore.AddComponent<CharacterJoint>();
    joint.SetConnectedBody(&upper);
    // The forearm's origin is 1 m below the arm, so this anchor lies half way between them. The
    // capsule's centre is straight below the anchor, so the forearm hangs without swinging.
    joint.SetAnchor({0, 0.5f, 0});
    joint.SetBreakForce(5000);
    joint.SetLowTwistLimit(-140);
    joint.SetSwing1Limit(0);

    GameObject& clone = Instantiate(tpl, Vector3(10, 5, 0), math::Identity());
    e.RunFrames(60);
    EXPECT_EQ(PhysicsWorld::Instance().bodyCount(), 2);  // the template never enters the world
    Transform* cloneFore = clone.transform().Find("forearm");
    ASSERT_NE(cloneFore, nullptr);
    auto* cj = cloneFore->gameObject().GetComponent<CharacterJoint>();
    auto* cb = cloneFore->gameObject().GetComponent<Rigidbody>();
    auto* cc = cloneFore->gameObject().GetComponent<CapsuleCollider>();
    // Must be the clone's own body. A reference copied unchanged would tie the forearm to the
    // template, whose bodies are not in the world.
    EXPECT_EQ(cj->connectedBody(), clone.GetComponent<Rigidbody>());
    EXPECT_EQ(cj->breakForce(), 5000);
    EXPECT_EQ(cj->lowTwistLimit(), -140);
    EXPECT_EQ(cj->anchor(), Vector3(0, 0.5f, 0));
    EXPECT_EQ(cb->mass(), 3);
    EXPECT_EQ(cb->drag(), 0.5f);
    EXPECT_EQ(cb->interpolation(), RigidbodyInterpolation::Interpolate);
    EXPECT_TRUE(clone.GetComponent<Rigidbody>()->isKinematic());
    EXPECT_EQ(cc->height(), 0.8f);
    EXPECT_EQ(cc->center(), Vector3(0, 0.1f, 0));
    EXPECT_EQ(cc->attachedRigidbody(), cb);
    EXPECT_NEAR(math::Distance(cloneFore->position(), {10, 4, 0}), 0, 0.05f);  // hanging from the clone
}

namespace {

// A 15-part ragdoll of capsules and boxes; bones nest like a character's skeleton.
struct Bone {
    // Index of an earlier row, or -1 for the root. BuildRagdoll looks up the parent while it makes
    // the child, so parents must come first.
    int parent;
    Vector3 joint;   // in the parent's frame
    int shape;       // 0 box, 1 capsule, 2 sphere
    // How `size` is read depends on `shape`: a box uses all three side lengths, a capsule takes x
    // as radius and y as height, a sphere takes x as radius. So {0.08, 0.45, 0} is a capsule of
    // radius 0.08.
    Vector3 center, size;
    float mass;
    float low, high, swing1, swing2;
};

// Rows 1 to 3 mirror rows 4 to 6 in x, and rows 9 to 11 mirror 12 to 14, so change both sides
// together. The boxes of rows 3 and 6 reach lowest: 1.0 - 0.05 - 0.45 - 0.42 - 0.04 - 0.04 = 0.
// The height given to BuildRagdoll is thus the gap below them.
constexpr std::array<Bone, 15> kRagdoll = {{
    {-1, {0, 1.0f, 0}, 0, {0, 0, 0}, {0.32f, 0.2f, 0.2f}, 10, 0, 0, 0, 0},
    {0, {-0.1f, -0.05f, 0}, 1, {0, -0.225f, 0}, {0.08f, 0.45f, 0}, 7, -100, 25, 35, 20},
    {1, {0, -0.45f, 0}, 1, {0, -0.21f, 0}, {0.065f, 0.42f, 0}, 4, 0, 135, 0, 0},
    {2, {0, -0.42f, 0}, 0, {0, -0.04f, 0.05f}, {0.1f, 0.08f, 0.24f}, 1, -35, 40, 0, 0},
    {0, {0.1f, -0.05f, 0}, 1, {0, -0.225f, 0}, {0.08f, 0.45f, 0}, 7, -100, 25, 35, 20},
    {4, {0, -0.45f, 0}, 1, {0, -0.21f, 0}, {0.065f, 0.42f, 0}, 4, 0, 135, 0, 0},
    {5, {0, -0.42f, 0}, 0, {0, -0.04f, 0.05f}, {0.1f, 0.08f, 0.24f}, 1, -35, 40, 0, 0},
    {0, {0, 0.1f, 0}, 0, {0, 0.25f, 0}, {0.36f, 0.5f, 0.22f}, 15, -30, 40, 20, 25},
    {7, {0, 0.5f, 0}, 2, {0, 0.13f, 0}, {0.12f, 0, 0}, 5, -40, 45, 30, 55},
    {7, {-0.22f, 0.45f, 0}, 1, {0, -0.14f, 0}, {0.055f, 0.3f, 0}, 2.5f, -150, 50, 80, 40},
    {9, {0, -0.28f, 0}, 1, {0, -0.13f, 0}, {0.05f, 0.27f, 0}, 1.5f, -140, 0, 0, 0},
    {10, {0, -0.26f, 0}, 0, {0, -0.06f, 0}, {0.07f, 0.12f, 0.04f}, 0.5f, -60, 60, 0, 0},
    {7, {0.22f, 0.45f, 0}, 1, {0, -0.14f, 0}, {0.055f, 0.3f, 0}, 2.5f, -150, 50, 80, 40},
    {12, {0, -0.28f, 0}, 1, {0, -0.13f, 0}, {0.05f, 0.27f, 0}, 1.5f, -140, 0, 0, 0},
    {13, {0, -0.26f, 0}, 0, {0, -0.06f, 0}, {0.07f, 0.12f, 0.04f}, 0.5f, -60, 60, 0, 0},
}};

// Builds the bones in table order and returns the bodies in that order, so entry i belongs to
// kRagdoll[i]. The settling test finds each part's parent that way.
std::array<Rigidbody*, 15> BuildRagdoll(const Vector3& at) {
    GameObject& root = GameObject::Create("ragdoll");
    root.transform().SetPosition(at);
    std::array<GameObject*, 15> bones{};
    std::array<Rigidbody*, 15> bodies{};
    for (std::size_t i = 0; i < kRagdoll.size(); ++i) {
        const Bone& b = kRagdoll[i];
        Transform* up = b.parent < 0 ? &root.transform() : &bones[static_cast<std::size_t>(b.parent)]->transform();
        GameObject& bone = GameObject::Create("bone", up);
        // Puts the bone's origin on the joint; `center` then shifts the collider away from it.
        // This comes before the joint is added, so the joint is configured from the right pose.
        // The settling test expects the origin to stay at this point.
        bone.transform().SetLocalPosition(b.joint);
        bones[i] = &bone;
        auto& rb = bone.AddComponent<Rigidbody>();
        rb.SetMass(b.mass);
        bodies[i] = &rb;
        if (b.shape == 0) {
            auto& c = bone.AddComponent<BoxCollider>();
            c.SetCenter(b.center);
            c.SetSize(b.size);
        } else if (b.shape == 1) {
            auto& c = bone.AddComponent<CapsuleCollider>();
            c.SetCenter(b.center);
            c.SetRadius(b.size.x);
            c.SetHeight(b.size.y);
        } else {
            auto& c = bone.AddComponent<SphereCollider>();
            c.SetCenter(b.center);
            c.SetRadius(b.size.x);
        }
        if (b.parent >= 0) {
            auto& j = bone.AddComponent<CharacterJoint>();
            j.SetConnectedBody(bodies[static_cast<std::size_t>(b.parent)]);
            j.SetAxis({1, 0, 0});
            j.SetSwingAxis({0, 0, 1});
            j.SetLowTwistLimit(b.low);
            j.SetHighTwistLimit(b.high);
            j.SetSwing1Limit(b.swing1);
            j.SetSwing2Limit(b.swing2);
        }
    }
    return bodies;
}

}  // namespace

TEST(PhysicsJoint, ARagdollDroppedOnTheGroundSettlesAndSleepsWithItsPartsTogether) {
    Engine e;
    GameObject& ground = GameObject::Create("ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    // Without a Rigidbody the ground is static. It is 1 m thick and centred at -0.5, so its top is
    // y = 0.
    ground.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    std::array<Rigidbody*, 15> parts = BuildRagdoll({0, 1.5f, 0});
    parts[7]->SetAngularVelocity({2, 0, 1});  // tumble a little on the way down
    auto allAsleep = [&] {
        for (Rigidbody* rb : parts)
            if (!rb->IsSleeping()) return false;
        return true;
    };
    EXPECT_TRUE(e.RunUntil(allAsleep, 20));
    EXPECT_EQ(PhysicsWorld::Instance().jointCount(), 14);
    // Every joint still holds its part where its anchor is.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        // The child's origin is compared with the point where the parent's present pose puts the
        // joint. Row 0 is skipped because it has no parent.
        Transform& t = parts[i]->transform();
        Transform& parent = parts[static_cast<std::size_t>(kRagdoll[i].parent)]->transform();
        Vector3 expected = parent.TransformPoint(kRagdoll[i].joint);
        EXPECT_LT(math::Distance(t.position(), expected), 0.03f) << "part " << i;
    }
    for (Rigidbody* rb : parts) EXPECT_GT(rb->transform().position().y, -0.01f);
}
