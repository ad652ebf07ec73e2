// The physics world as game code sees it: gravity, stepping on scaled time, bodies following and
// being moved by transforms, compound bodies, scale, and the layer collision matrix.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;

namespace {

// The pivot is the box's centre, so it goes half the height below `top`: the default 1 high ground
// sits at y -0.5. Without a Rigidbody the collider is static.
GameObject& Ground(const Vector3& size = {20, 1, 20}, float top = 0) {
    GameObject& g = GameObject::Create("ground");
    g.transform().SetPosition({0, top - size.y / 2, 0});
    g.AddComponent<BoxCollider>().SetSize(size);
    return g;
}

// The pivot is the sphere's centre, so a ball at rest on ground with its top at 0 reads a height
// equal to its radius.
GameObject& Ball(const Vector3& at, float radius = 0.5f) {
    GameObject& b = GameObject::Create("ball");
    b.transform().SetPosition(at);
    b.AddComponent<SphereCollider>().SetRadius(radius);
    b.AddComponent<Rigidbody>();
    return b;
}

struct CountEnters : Behaviour<CountEnters> {
    int enters = 0;
    void OnCollisionEnter(const Collision&) override { ++enters; }
};

}  // namespace

TEST(PhysicsWorld, IsCreatedByTheFirstPhysicsComponent) {
    Engine e;
    // Find must report a missing world rather than make one, or the check after the ball would
    // prove nothing.
    EXPECT_EQ(PhysicsWorld::Find(), nullptr);
    Ball({0, 0, 0});
    ASSERT_NE(PhysicsWorld::Find(), nullptr);
    EXPECT_EQ(PhysicsWorld::Find()->bodyCount(), 1);
    EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
}

TEST(PhysicsWorld, BodyFallsUnderGravityOneStepPerFixedStep) {
    Engine e;
    GameObject& ball = Ball({0, 10, 0});
    e.RunFrames(60);  // one second: 50 fixed steps of 0.02 s
    // The closed formula below holds for exactly 50 steps, so another count ends the test here.
    ASSERT_EQ(e.fixedStepCount(), 50);
    // Semi-implicit Euler: y = 10 - g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(ball.transform().position().y, 10 - 9.81f * 0.0004f * 50 * 51 / 2, 1e-3f);
    // Each step takes 9.81 * 0.02 = 0.1962 off the velocity, which makes 9.81 after 50 steps.
    EXPECT_NEAR(ball.GetComponent<Rigidbody>()->velocity().y, -9.81f, 1e-3f);
}

TEST(PhysicsWorld, BodyComesToRestOnStaticGround) {
    Engine e;
    Ground();
    GameObject& ball = Ball({0, 3, 0});
    e.RunFrames(180);
    // The 2.5 m drop takes about 0.7 of the 3 seconds, which leaves time for the contact to
    // settle.
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(ball.GetComponent<Rigidbody>()->velocity().y, 0, 0.05f);
}

TEST(PhysicsWorld, TimeScaleOfATenThousandthAlmostStopsTheWorld) {
    Engine e;
    GameObject& ball = Ball({0, 10, 0});
    Time::SetTimeScale(0.0001f);
    e.RunFrames(600);  // ten seconds of real time are a millisecond of game time
    // A millisecond of game time is less than one 20 ms step, so the simulation does not advance
    // at all.
    EXPECT_EQ(e.fixedStepCount(), 0);
    EXPECT_FLOAT_EQ(ball.transform().position().y, 10);
    // With normal time back, a second of falling covers about 5 m; the bound of 9 shows that
    // stepping resumed without depending on the leftover time.
    Time::SetTimeScale(1);
    e.RunFrames(60);
    EXPECT_LT(ball.transform().position().y, 9);
}

// The new position has to reach the body before the step, and the step then adds one round of
// gravity to the old speed. From about -4.9 m/s the speed becomes about -5.1, and the ball ends
// near 50 - 5.1 * 0.02 = 49.9.
TEST(PhysicsWorld, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    Engine e;
    GameObject& ball = Ball({0, 10, 0});
    auto& rb = *ball.GetComponent<Rigidbody>();
    e.RunFrames(30);
    float speed = rb.velocity().y;
    ball.transform().SetPosition({5, 50, 0});
    e.Frame(1 / 50.f);  // exactly one fixed step
    EXPECT_NEAR(ball.transform().position().x, 5, 1e-4f);
    EXPECT_NEAR(ball.transform().position().y, 50 + (speed - 9.81f * 0.02f) * 0.02f, 1e-3f);
    EXPECT_NEAR(rb.velocity().y, speed - 9.81f * 0.02f, 1e-3f);
}

TEST(PhysicsWorld, KinematicBodyFollowsItsTransformAndIgnoresGravity) {
    Engine e;
    GameObject& box = GameObject::Create("platform");
    box.AddComponent<BoxCollider>();
    auto& rb = box.AddComponent<Rigidbody>();
    rb.SetIsKinematic(true);
    e.RunFrames(30);
    // Exact equality is intended: a kinematic body's transform must not pick up even a rounding
    // error from the simulation.
    EXPECT_EQ(box.transform().position(), Vector3(0));
    box.transform().SetPosition({3, 0, 0});
    e.RunFrames(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider.get(), box.GetComponent<Collider>());
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    // The old place must be empty as well, which shows that the shape moved along with its
    // transform.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
}

TEST(PhysicsWorld, KinematicMovePositionCarriesTheTransformAndPushes) {
    Engine e;
    Ground();
    GameObject& pusher = GameObject::Create("pusher");
    pusher.transform().SetPosition({-2, 0.5f, 0});
    pusher.AddComponent<BoxCollider>();
    auto& rb = pusher.AddComponent<Rigidbody>();
    rb.SetIsKinematic(true);
    GameObject& crate = GameObject::Create("crate");
    crate.transform().SetPosition({0, 0.5f, 0});
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<Rigidbody>();
    // The target is advanced in FixedUpdate, once per physics step, by 2 * 0.02 = 0.04 m. The 75
    // steps of 1.5 s add up to 3 m, from x -2 to 1.
    struct Pusher : Behaviour<Pusher> {
        void FixedUpdate() override {
            auto* rb = GetComponent<Rigidbody>();
            rb->MovePosition(rb->position() + Vector3(2, 0, 0) * Time::deltaTime());
        }
    };
    pusher.AddComponent<Pusher>();
    e.RunFrames(90);  // 1.5 s at 2 m/s
    EXPECT_NEAR(pusher.transform().position().x, 1, 0.05f);
    // The pusher's front face ends at x 1.5 and the crate is half a metre deep from centre to
    // face, so its centre should be near 2 or beyond; 1.8 leaves room for contact softness.
    EXPECT_GT(crate.transform().position().x, 1.8f);  // pushed ahead of the pusher's front face
}

TEST(PhysicsWorld, ChildCollidersJoinTheBodyAboveThem) {
    Engine e;
    Ground();
    GameObject& root = GameObject::Create("dumbbell");
    root.transform().SetPosition({0, 3, 0});
    // The root has a body but no collider of its own; its shape comes entirely from the two
    // children.
    auto& rb = root.AddComponent<Rigidbody>();
    root.AddComponent<CountEnters>();
    GameObject& left = GameObject::Create("left", &root.transform());
    left.transform().SetLocalPosition({-1, 0, 0});
    auto& leftBox = left.AddComponent<BoxCollider>();
    auto& leftCount = left.AddComponent<CountEnters>();
    GameObject& right = GameObject::Create("right", &root.transform());
    right.transform().SetLocalPosition({1, 0, 0});
    right.AddComponent<BoxCollider>();
    e.RunFrames(3);
    EXPECT_EQ(leftBox.attachedRigidbody(), &rb);
    EXPECT_EQ(PhysicsWorld::Instance().bodyCount(), 1);
    // Two equal boxes at -1 and 1 balance at the root, which is what lets the pair land flat.
    EXPECT_NEAR(rb.worldCenterOfMass().x, 0, 1e-4f);
    e.RunFrames(120);
    // The pair lands flat as one body; each half's collision reaches its object and the body's.
    EXPECT_NEAR(left.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(right.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(left.transform().position().x, -1, 0.02f);
    EXPECT_EQ(leftCount.enters, 1);
    // The root hears one enter for each child, while the left half counts just its own.
    EXPECT_EQ(root.GetComponent<CountEnters>()->enters, 2);
}

TEST(PhysicsWorld, ColliderWithoutABodyIsStaticUntilOneIsAddedAndAgainWhenItGoes) {
    Engine e;
    GameObject& box = GameObject::Create("box");
    box.transform().SetPosition({0, 5, 0});
    auto& col = box.AddComponent<BoxCollider>();
    e.RunFrames(30);
    EXPECT_EQ(col.attachedRigidbody(), nullptr);
    EXPECT_FLOAT_EQ(box.transform().position().y, 5);
    auto& rb = box.AddComponent<Rigidbody>();
    // Half a second of free fall is about 1.2 m, well past the 4.5 bound.
    e.RunFrames(30);
    EXPECT_EQ(col.attachedRigidbody(), &rb);
    EXPECT_LT(box.transform().position().y, 4.5f);
    Destroy(rb);
    e.RunFrames(2);
    // Read two frames after the removal, so a last bit of falling before the collider turns static
    // does not count as movement.
    float y = box.transform().position().y;
    e.RunFrames(30);
    EXPECT_FLOAT_EQ(box.transform().position().y, y);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider.get(), &col);
    // The collider is hit but must no longer name the destroyed body.
    EXPECT_EQ(hit.rigidbody.get(), nullptr);
}

// Radius 0.5 scaled by 2 rests at height 1, and a box of height 1 scaled by 3 rests at 1.5.
TEST(PhysicsWorld, TransformScaleAppliesToShapes) {
    Engine e;
    Ground();
    GameObject& big = Ball({0, 3, 0}, 0.5f);
    big.transform().SetLocalScale(Vector3(2));
    GameObject& box = GameObject::Create("box");
    box.transform().SetPosition({4, 3, 0});
    box.transform().SetLocalScale({1, 3, 1});
    box.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    // Without the frozen rotation the tall box could tip over, and its centre would no longer sit
    // at half its height.
    box.AddComponent<Rigidbody>().SetConstraints(RigidbodyConstraints::FreezeRotation);
    e.RunFrames(150);
    EXPECT_NEAR(big.transform().position().y, 1.0f, 0.02f);
    EXPECT_NEAR(box.transform().position().y, 1.5f, 0.02f);
    // Growing a body in play rebuilds its shape.
    big.transform().SetLocalScale(Vector3(4));
    // At scale 4 the radius is 2 while the centre is still at 1, so the ball starts a metre deep
    // in the ground and needs these frames to be pushed up to 2.
    e.RunFrames(120);
    EXPECT_NEAR(big.transform().position().y, 2.0f, 0.03f);
}

TEST(PhysicsWorld, DeactivatedObjectsLeaveTheWorldAndComeBack) {
    Engine e;
    GameObject& wall = Ground({4, 1, 4}, 0);
    e.RunFrames(1);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    wall.SetActive(false);
    // No frame runs between the switch and the query, here or below: leaving and rejoining the
    // world must show at once.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    EXPECT_EQ(PhysicsWorld::Instance().colliderCount(), 0);
    wall.SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    wall.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
}

TEST(PhysicsWorld, MovingAStaticColliderFromGameCodeMovesItInTheWorld) {
    Engine e;
    GameObject& wall = Ground({2, 1, 2}, 0);
    e.RunFrames(1);
    // Unlike deactivation, a moved transform is given a frame to reach the world. The slab is 2
    // wide, so after the move the ray at x 0 finds nothing and the one at x 10 does.
    wall.transform().SetPosition({10, -0.5f, 0});
    e.RunFrames(1);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    EXPECT_TRUE(Physics::Raycast({10, 5, 0}, {0, -1, 0}));
}

// `ignore` is applied to the layer pair 8 and 9 whatever layers the two objects use; `lands` is
// the outcome expected for the objects' own pair.
struct LayerCase {
    int ballLayer, groundLayer;
    bool ignore;
    bool lands;
};

class PhysicsLayerMatrix : public ::testing::TestWithParam<LayerCase> {};

TEST_P(PhysicsLayerMatrix, IgnoredLayerPairsPassThroughEachOther) {
    const LayerCase& c = GetParam();
    Engine e;
    GameObject& ground = Ground();
    ground.SetLayer(c.groundLayer);
    GameObject& ball = Ball({0, 2, 0});
    ball.SetLayer(c.ballLayer);
    // Set as (8, 9) and read back as (9, 8): the matrix has to be symmetric.
    Physics::IgnoreLayerCollision(8, 9, c.ignore);
    EXPECT_EQ(Physics::GetIgnoreLayerCollision(9, 8), c.ignore);
    // A ball that passes through falls about 11 m in this time, so -1 separates the two outcomes
    // clearly.
    e.RunFrames(90);
    if (c.lands)
        EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
    else
        EXPECT_LT(ball.transform().position().y, -1.0f);
}

// The ignored pair is tried both ways round and then with the ignore off. The last two cases keep
// it on but use the pairs 8 with 8 and 0 with 9, which must still collide.
INSTANTIATE_TEST_SUITE_P(Cases, PhysicsLayerMatrix,
                         ::testing::Values(LayerCase{8, 9, true, false}, LayerCase{9, 8, true, false},
                                           LayerCase{8, 9, false, true}, LayerCase{8, 8, true, true},
                                           LayerCase{0, 9, true, true}),
                         [](const auto& info) {
                             // GoogleTest needs unique names made of letters, digits and
                             // underscores; the first case becomes "ball8_ground9_ignored_passes".
                             const LayerCase& c = info.param;
                             return "ball" + std::to_string(c.ballLayer) + "_ground" + std::to_string(c.groundLayer) +
                                    (c.ignore ? "_ignored" : "_colliding") + (c.lands ? "_lands" : "_passes");
                         });

TEST(PhysicsWorld, AParkedBodySleepsMeetsNothingAndNoQuerySeesIt) {
    Engine e;
    Ground();
    // Whatever is asked, the parked layer pairs with no layer.
    Physics::IgnoreLayerCollision(0, Layers::Parked, false);
    // The call above asked for collisions, yet the pair must still read as ignored.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, Layers::Parked));
    // The ground ends at x 10, so nothing holds this ball up: it stays in place only if parking
    // stops its fall.
    GameObject& aside = Ball({50, 0, 0});
    GameObject& sunk = Ball({0, 0, 0});  // half inside the ground
    aside.SetLayer(Layers::Parked);
    sunk.SetLayer(Layers::Parked);
    e.RunFrames(60);
    // Asleep where they were put: no fall, no push out of the ground.
    EXPECT_EQ(aside.transform().position().y, 0);
    EXPECT_EQ(sunk.transform().position().y, 0);
    EXPECT_TRUE(aside.GetComponent<Rigidbody>()->IsSleeping());
    RaycastHit hit;
    // The mask ~0 admits every layer, and the 10 m ray would reach a ball 5 m below its start.
    // Parking itself, not the mask, must hide the ball.
    EXPECT_FALSE(Physics::Raycast({50, 5, 0}, {0, -1, 0}, hit, 10.0f, ~0));
    Collider* found[4] = {};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({50, 0, 0}, 1.0f, found, 4, ~0), 0);
    // Back on a layer of play: seen again, awake, falling or pushed onto the ground.
    aside.SetLayer(0);
    sunk.SetLayer(0);
    e.RunFrames(2);  // a layer change counts from the next step
    // Two frames of falling move the ball by a few centimetres at most, so it is still within
    // reach of both queries.
    EXPECT_TRUE(Physics::Raycast({50, 5, 0}, {0, -1, 0}, hit, 10.0f, ~0));
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({50, 0, 0}, 1.0f, found, 4, ~0), 1);
    e.RunFrames(60);
    EXPECT_LT(aside.transform().position().y, -1.0f);
    EXPECT_NEAR(sunk.transform().position().y, 0.5f, 0.05f);
}

// Pooled copies wait parked by the hundred: out of Bullet's world, their joints with them, and back
// whole when taken, wherever they were moved meanwhile.
TEST(PhysicsWorld, AParkedPairWaitsOutOfTheWorldAndComesBackJointedAndColliding) {
    Engine e;
    Ground();
    PhysicsWorld& world = PhysicsWorld::Instance();
    GameObject& upper = Ball({0, 3, 0}, 0.25f);
    GameObject& lower = Ball({0, 2, 0}, 0.25f);
    // The joint is made with the balls 1 m apart, and that spacing is what `plays` checks after
    // the landing.
    lower.AddComponent<FixedJoint>().SetConnectedBody(upper.GetComponent<Rigidbody>());
    // Parked before they ever stepped: the joint is made while both wait.
    upper.SetLayer(Layers::Parked);
    lower.SetLayer(Layers::Parked);
    // Compares two sets of counts: Bullet's own world must hold just the ground and no constraint,
    // while PhysicsWorld still counts both bodies and their joint.
    auto waits = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(world.bullet().getNumCollisionObjects(), 1);  // the ground
        EXPECT_EQ(world.bullet().getNumConstraints(), 0);
        EXPECT_EQ(world.jointCount(), 1);
        EXPECT_EQ(world.bodyCount(), 2);
        EXPECT_TRUE(lower.GetComponent<Rigidbody>()->IsSleeping());
        EXPECT_EQ(world.awakeBodyCount(), 0);
    };
    // Brings both balls back before a frame runs, lets them land and checks that Bullet holds them
    // and their constraint again. `x` is the column where the pair was last put.
    auto plays = [&](const char* when, float x) {
        SCOPED_TRACE(when);
        upper.SetLayer(0);
        lower.SetLayer(0);
        e.RunFrames(90);
        EXPECT_EQ(world.bullet().getNumCollisionObjects(), 3);
        EXPECT_EQ(world.bullet().getNumConstraints(), 1);
        // It fell and landed on the ground, the upper ball held a metre above the lower one.
        EXPECT_NEAR(lower.transform().position().y, 0.25f, 0.05f);
        // If the joint were lost, the upper ball would drop onto the lower one and their centres
        // could be no more than 0.5 apart in height.
        EXPECT_NEAR(upper.transform().position().y - lower.transform().position().y, 1.0f, 0.02f);
        EXPECT_NEAR(lower.transform().position().x, x, 0.05f);
    };
    e.RunFrames(5);
    waits("parked from the start");
    // Exactly the starting height: the pair must not have fallen for even one step before it was
    // parked.
    EXPECT_EQ(lower.transform().position().y, 2);
    plays("taken", 0);
    // Parked again after play and moved while waiting: it comes back where it was put.
    upper.SetLayer(Layers::Parked);
    lower.SetLayer(Layers::Parked);
    e.RunFrames(2);
    waits("parked after play");
    // Both balls shift by 5 and keep their 1 m spacing, so the joint has no error to correct when
    // they return.
    upper.transform().SetPosition({5, 3, 0});
    lower.transform().SetPosition({5, 2, 0});
    e.RunFrames(2);
    EXPECT_EQ(lower.transform().position(), Vector3(5, 2, 0));
    plays("taken again", 5);
}

TEST(PhysicsWorld, ChangingALayerInPlayTakesEffectAtTheNextStep) {
    Engine e;
    Ground().SetLayer(9);
    GameObject& ball = Ball({0, 0.6f, 0});
    // A static collider that changes layer in play, with a ball of its own far away.
    GameObject& floor = Ground({4, 1, 4});
    // Moved clear of the first ground, which ends at x 10, so each ball has one support.
    floor.transform().SetPosition({100, -0.5f, 0});
    GameObject& other = Ball({100, 0.6f, 0});
    other.SetLayer(8);
    // Has no effect on the first half: the ball on layer 0 rests on 9, and the one on 8 rests on
    // 0.
    Physics::IgnoreLayerCollision(8, 9);
    e.RunFrames(60);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(other.transform().position().y, 0.5f, 0.05f);
    // Both supports now become the ignored pair 8 and 9, one by changing the moving body and the
    // other by changing the static collider.
    ball.SetLayer(8);
    floor.SetLayer(9);
    // The balls were at rest, so the change must both end the contact and set them falling, asleep
    // or not.
    e.RunFrames(60);
    EXPECT_LT(ball.transform().position().y, -1.0f);
    EXPECT_LT(other.transform().position().y, -1.0f);
}
