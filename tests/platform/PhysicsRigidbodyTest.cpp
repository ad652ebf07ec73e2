// Rigidbody behaviour game code relies on: the explosion force, force modes, drag, freezing,
// sleeping and sweeping small fast bodies.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;

namespace {

// A floating sphere (no gravity, no drag) whose centre of mass is `centre` above its pivot.
Rigidbody& Floating(float mass, const Vector3& centre = Vector3(0)) {
    GameObject& g = GameObject::Create("part");
    auto& s = g.AddComponent<SphereCollider>();
    s.SetRadius(0.1f);
    s.SetCenter(centre);
    auto& rb = g.AddComponent<Rigidbody>();
    rb.SetMass(mass);
    rb.SetUseGravity(false);
    return rb;
}

// A 4 cm hand at 24 m/s, 1.13 m before the origin: 48 cm a step, enough to jump a 10 cm slab there.
Rigidbody& FastHand() {
    Rigidbody& hand = Floating(0.3f);
    hand.transform().SetPosition({0, 0, -1.13f});
    hand.GetComponent<SphereCollider>()->SetRadius(0.02f);
    hand.SetVelocity({0, 0, 24});
    return hand;
}

// A 10 x 1 x 10 box, its top at height 0.
GameObject& Ground(const char* name = "ground", Transform* parent = nullptr) {
    GameObject& g = GameObject::Create(name, parent);
    g.transform().SetPosition({0, -0.5f, 0});
    g.AddComponent<BoxCollider>().SetSize({10, 1, 10});
    return g;
}

// A unit box body at `position`.
Rigidbody& Crate(const Vector3& position) {
    GameObject& g = GameObject::Create("crate");
    g.transform().SetPosition(position);
    g.AddComponent<BoxCollider>();
    return g.AddComponent<Rigidbody>();
}

}  // namespace

struct ExplosionCase {
    const char* name;
    float mass;
    Vector3 centreOfMass;
    Vector3 at;
    float radius, upwards;
    ForceMode mode;
    Vector3 expected;  // velocity after one step, worked out by hand
};

class PhysicsExplosion : public ::testing::TestWithParam<ExplosionCase> {};

TEST_P(PhysicsExplosion, MatchesTheHandComputedVelocity) {
    const ExplosionCase& c = GetParam();
    Engine e;
    Rigidbody& rb = Floating(c.mass, c.centreOfMass);
    e.Frame(1 / 50.f);  // in the world
    rb.AddExplosionForce(10, c.at, c.radius, c.upwards, c.mode);
    e.Frame(1 / 50.f);
    Vector3 v = rb.velocity();
    EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 0, 1e-6f);  // through the centre: no spin
}

// Force 10 throughout. Falloff is 1 - d / radius, d from the centre to the centre of mass.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsExplosion,
    ::testing::Values(
        ExplosionCase{"radius0FullForce", 1, {0, 0, 0}, {-2, 0, 0}, 0, 0, ForceMode::VelocityChange, {10, 0, 0}},
        ExplosionCase{"halfwayHalfForce", 1, {0, 0, 0}, {-2, 0, 0}, 4, 0, ForceMode::VelocityChange, {5, 0, 0}},
        ExplosionCase{"outsideRadius", 1, {0, 0, 0}, {-2, 0, 0}, 1.5f, 0, ForceMode::VelocityChange, {0, 0, 0}},
        ExplosionCase{"onTheRadius", 1, {0, 0, 0}, {-2, 0, 0}, 2, 0, ForceMode::VelocityChange, {0, 0, 0}},
        // Centre moved down by 2: direction (2, 2, 0) / |.|, falloff still from the true centre (0.5).
        ExplosionCase{"upwardsModifier", 1, {0, 0, 0}, {-2, 0, 0}, 4, 2, ForceMode::VelocityChange,
                      {3.5355339f, 3.5355339f, 0}},
        ExplosionCase{"velocityChangeIgnoresMass", 4, {0, 0, 0}, {0, -1, 0}, 0, 0, ForceMode::VelocityChange,
                      {0, 10, 0}},
        ExplosionCase{"impulseDividesByMass", 4, {0, 0, 0}, {0, -1, 0}, 0, 0, ForceMode::Impulse, {0, 2.5f, 0}},
        ExplosionCase{"forceActsForOneStep", 4, {0, 0, 0}, {0, -1, 0}, 0, 0, ForceMode::Force, {0, 0.05f, 0}},
        ExplosionCase{"accelerationIgnoresMass", 4, {0, 0, 0}, {0, -1, 0}, 0, 0, ForceMode::Acceleration,
                      {0, 0.2f, 0}},
        // The centre of mass sits 1 above the pivot: d = 2 from (0, -1, 0), so half force, upwards.
        ExplosionCase{"measuredFromTheCentreOfMass", 1, {0, 1, 0}, {0, -1, 0}, 4, 0, ForceMode::VelocityChange,
                      {0, 5, 0}},
        ExplosionCase{"atTheCentreNoDirection", 1, {0, 0, 0}, {0, 0, 0}, 4, 0, ForceMode::VelocityChange,
                      {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsRigidbody, ForcesAddUpUntilTheNextStepAndThenAct) {
    Engine e;
    Rigidbody& rb = Floating(2);
    e.Frame(1 / 50.f);
    rb.AddForce({0, 0, 4}, ForceMode::Impulse);
    rb.AddForce({0, 0, 4}, ForceMode::Impulse);
    EXPECT_EQ(rb.velocity(), Vector3(0));  // nothing moves before the step
    e.Frame(1 / 50.f);
    EXPECT_NEAR(rb.velocity().z, 4, 1e-5f);
    e.Frame(1 / 50.f);
    EXPECT_NEAR(rb.velocity().z, 4, 1e-5f);  // an impulse acts once
}

TEST(PhysicsRigidbody, DragSlowsLikeOneOverOnePlusDragTimesStep) {
    Engine e;
    Rigidbody& rb = Floating(1);
    rb.SetDrag(1);
    e.Frame(1 / 50.f);
    rb.SetVelocity({10, 0, 0});
    for (int i = 0; i < 50; ++i) e.Frame(1 / 50.f);
    EXPECT_NEAR(rb.velocity().x, 10 * std::pow(1 / 1.02f, 50.0f), 0.01f);
}

TEST(PhysicsRigidbody, FrozenAxesIgnoreForces) {
    Engine e;
    Rigidbody& rb = Floating(1);
    rb.SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    e.Frame(1 / 50.f);
    rb.AddForce({5, 5, 0}, ForceMode::VelocityChange);
    rb.AddTorque({3, 3, 3}, ForceMode::VelocityChange);
    e.Frame(1 / 50.f);
    EXPECT_NEAR(rb.velocity().x, 0, 1e-6f);
    EXPECT_NEAR(rb.velocity().y, 5, 1e-5f);
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 0, 1e-6f);
}

TEST(PhysicsRigidbody, TorqueSpinsUpToTheAngularSpeedLimit) {
    Engine e;
    Rigidbody& rb = Floating(1);
    rb.SetAngularDrag(0);
    e.Frame(1 / 50.f);
    rb.AddTorque({0, 100, 0}, ForceMode::VelocityChange);
    e.Frame(1 / 50.f);
    EXPECT_NEAR(rb.angularVelocity().y, 7, 1e-3f);
    rb.SetMaxAngularVelocity(50);
    rb.AddTorque({0, 100, 0}, ForceMode::VelocityChange);
    e.Frame(1 / 50.f);
    EXPECT_NEAR(rb.angularVelocity().y, 50, 1e-2f);
}

TEST(PhysicsRigidbody, RestingBodyFallsAsleepAndWakesWhenPushed) {
    Engine e;
    Ground();
    auto& rb = Crate({0, 1, 0});
    EXPECT_TRUE(e.RunUntil([&] { return rb.IsSleeping(); }, 6));
    EXPECT_EQ(PhysicsWorld::Instance().awakeBodyCount(), 0);
    rb.AddForce({0, 5, 0}, ForceMode::VelocityChange);
    e.Frame(1 / 50.f);
    EXPECT_FALSE(rb.IsSleeping());
    EXPECT_GT(rb.transform().position().y, 0.55f);
    rb.Sleep();
    EXPECT_TRUE(rb.IsSleeping());
    EXPECT_EQ(rb.velocity(), Vector3(0));
    rb.WakeUp();
    EXPECT_FALSE(rb.IsSleeping());
}

TEST(PhysicsRigidbody, SmallFastBodiesAreSweptThroughThinWalls) {
    // A 4 cm hand at 24 m/s moves 48 cm a step: without sweeping it jumps a 10 cm slab.
    for (bool sweep : {true, false}) {
        Engine e;
        PhysicsWorld::Instance().SetAutoContinuousBelowSize(sweep ? 0.1f : 0);
        GameObject& slab = GameObject::Create("slab");
        slab.AddComponent<BoxCollider>().SetSize({4, 4, 0.1f});
        Rigidbody& hand = FastHand();
        e.RunFrames(30);
        SCOPED_TRACE(sweep ? "swept" : "discrete");
        if (sweep)
            EXPECT_LT(hand.transform().position().z, 0);
        else
            EXPECT_GT(hand.transform().position().z, 1);
    }
}

// Sweeping looks for walls a fast thin body could jump: static and kinematic ones. Other moving
// bodies are met by the step's own contacts unless the body asks for a dynamic sweep.
TEST(PhysicsRigidbody, OnlyADynamicSweepMeetsMovingBodies) {
    for (bool dynamic : {true, false}) {
        Engine e;
        Rigidbody& slab = Floating(50);
        slab.GetComponent<SphereCollider>()->SetEnabled(false);
        slab.gameObject().AddComponent<BoxCollider>().SetSize({4, 4, 0.1f});
        Rigidbody& shot = FastHand();
        if (dynamic) shot.SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
        e.RunFrames(30);
        SCOPED_TRACE(dynamic ? "dynamic sweep" : "thin body's own sweep");
        if (dynamic)
            EXPECT_LT(shot.transform().position().z, 0.5f);
        else
            EXPECT_GT(shot.transform().position().z, 1);
    }
}

TEST(PhysicsRigidbody, SettingsSurviveAKinematicRoundTrip) {
    Engine e;
    GameObject& g = GameObject::Create("part");
    g.AddComponent<BoxCollider>().SetSize({1, 0.2f, 0.2f});
    g.AddComponent<BoxCollider>().SetCenter({0, 1, 0});
    auto& rb = g.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetAngularDrag(0);
    e.Frame(1 / 50.f);
    rb.AddTorque({1, 0, 0}, ForceMode::Impulse);
    e.Frame(1 / 50.f);
    Vector3 spin = rb.angularVelocity();
    rb.SetIsKinematic(true);
    e.Frame(1 / 50.f);
    rb.SetIsKinematic(false);
    rb.SetAngularVelocity({0, 0, 0});
    e.Frame(1 / 50.f);
    rb.AddTorque({1, 0, 0}, ForceMode::Impulse);
    e.Frame(1 / 50.f);
    EXPECT_NEAR(rb.angularVelocity().x, spin.x, 1e-4f);  // same inertia as before
}

// A kinematic piece of the course left where it is sleeps like any body, so what rests on it
// sleeps too; every way of moving the piece or taking it away wakes what rests on it.
TEST(PhysicsRigidbody, ABodyOnAStillKinematicPieceSleepsAndWakesWhenThePieceMovesOrGoes) {
    enum class Move { Transform, MovePosition, Parent, Destroy, Deactivate, DisableCollider, NoCollisions };
    for (Move move : {Move::Transform, Move::MovePosition, Move::Parent, Move::Destroy, Move::Deactivate,
                      Move::DisableCollider, Move::NoCollisions}) {
        SCOPED_TRACE(static_cast<int>(move));
        Engine e;
        GameObject& holder = GameObject::Create("holder");
        GameObject& piece = Ground("piece", &holder.transform());
        auto& platform = piece.AddComponent<Rigidbody>();
        platform.SetIsKinematic(true);
        auto& rb = Crate({0, 1, 0});
        ASSERT_TRUE(e.RunUntil([&] { return rb.IsSleeping(); }, 8));
        e.RunFrames(30);
        EXPECT_TRUE(rb.IsSleeping());
        const Vector3 down(0, -2, 0);
        if (move == Move::Transform) piece.transform().SetPosition(piece.transform().position() + down);
        if (move == Move::MovePosition) platform.MovePosition(piece.transform().position() + down);
        if (move == Move::Parent) holder.transform().SetPosition(down);
        if (move == Move::Destroy) Destroy(piece);
        if (move == Move::Deactivate) piece.SetActive(false);
        if (move == Move::DisableCollider) piece.GetComponent<BoxCollider>()->SetEnabled(false);
        if (move == Move::NoCollisions) platform.SetDetectCollisions(false);
        e.RunFrames(20);
        EXPECT_FALSE(rb.IsSleeping());
        EXPECT_LT(rb.transform().position().y, 0.2f);  // falling, after the piece or through where it was
    }
}

TEST(PhysicsRigidbody, AKinematicPieceMovedEveryStepNeverSleepsUnderWhatItCarries) {
    Engine e;
    GameObject& piece = Ground("piece");
    auto& platform = piece.AddComponent<Rigidbody>();
    platform.SetIsKinematic(true);
    Rigidbody& crate = Crate({0, 0.5f, 0});
    // Slowly up (1 cm a second, under the sleep threshold) for five seconds, the crate on top.
    for (int i = 0; i < 300; ++i) {
        platform.MovePosition({0, -0.5f + 0.01f * static_cast<float>(i) / 60.0f, 0});
        e.Frame(1 / 60.f);
    }
    EXPECT_NEAR(crate.transform().position().y, 0.55f, 0.02f);
    EXPECT_NEAR(piece.transform().position().y, -0.45f, 0.01f);
}

TEST(PhysicsRigidbody, ABodyAsleepOnTheGroundFallsWhenTheGroundGoes) {
    enum class Gone { Destroy, Deactivate, DisableCollider };
    for (Gone gone : {Gone::Destroy, Gone::Deactivate, Gone::DisableCollider}) {
        SCOPED_TRACE(static_cast<int>(gone));
        Engine e;
        GameObject& ground = Ground();
        auto& rb = Crate({0, 1, 0});
        ASSERT_TRUE(e.RunUntil([&] { return rb.IsSleeping(); }, 6));
        if (gone == Gone::Destroy) Destroy(ground);
        if (gone == Gone::Deactivate) ground.SetActive(false);
        if (gone == Gone::DisableCollider) ground.GetComponent<BoxCollider>()->SetEnabled(false);
        e.RunFrames(20);
        EXPECT_LT(rb.transform().position().y, 0.2f);
    }
}

// A swept body keeps contacts Bullet predicted for it until the next step; taking it and then a
// body beside it out of the world between steps must not read the first one after it is freed
// (the sanitizer build catches that read).
TEST(PhysicsRigidbody, ASweptBodyAndItsNeighbourLeaveTheWorldBetweenSteps) {
    Engine e;
    Ground();
    Rigidbody& crate = Crate({1, 0.5f, 0});
    e.RunFrames(5);
    GameObject& shot = GameObject::Create("shot");
    shot.transform().SetPosition({1, 1.6f, 0});
    shot.AddComponent<SphereCollider>().SetRadius(0.03f);
    auto& rb = shot.AddComponent<Rigidbody>();
    rb.SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    e.RunFrames(1);
    rb.SetVelocity({0, -60, 0});
    e.Frame(1 / 60.f);  // the sweep meets the ground within this step
    Destroy(shot);
    Destroy(crate.gameObject());
    e.RunFrames(2);
    EXPECT_EQ(PhysicsWorld::Find()->bodyCount(), 0);
}
