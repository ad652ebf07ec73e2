// Collision and trigger callbacks: when they come, what they carry, and that they come once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;

namespace {

// Records what a body part would: its velocity every fixed step, and what it saw on impact.
struct ImpactProbe : Behaviour<ImpactProbe> {
    // Overwritten every fixed step before the physics moves anything, so during a collision
    // callback it still holds the speed from before the impact.
    Vector3 lastVelocity{0};
    Vector3 velocityAtImpact{0}, lastVelocityAtImpact{0};
    std::vector<Collision> hits;
    void FixedUpdate() override {
        if (auto* rb = GetComponent<Rigidbody>()) lastVelocity = rb->velocity();
    }
    void OnCollisionEnter(const Collision& c) override {
        // The velocities belong to the first hit only, while every hit is added to the list. A
        // probe on an object without a Rigidbody, such as the ground, records zero.
        if (hits.empty()) {
            velocityAtImpact = GetComponent<Rigidbody>() ? GetComponent<Rigidbody>()->velocity() : Vector3(0);
            lastVelocityAtImpact = lastVelocity;
        }
        // A copy is kept because the tests read the collision long after the callback has
        // returned.
        hits.push_back(c);
    }
};

// Enters and exits go into one list in the order they arrive, so comparing the whole list checks
// order, names and repeats together.
struct TriggerLog : Behaviour<TriggerLog> {
    std::vector<std::string> events;
    void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.name()); }
    void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.name()); }
};

// The top of the box is at y = 0, and without a Rigidbody it is static. Contact points and resting
// heights in the tests are measured from there.
GameObject& Ground() {
    GameObject& g = GameObject::Create("ground");
    g.transform().SetPosition({0, -0.5f, 0});
    g.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    return g;
}

// The body is dynamic and gravity acts on it; tests that need a ball to stay in place turn that
// off or make it kinematic.
GameObject& Ball(const std::string& name, const Vector3& at, float radius = 0.25f) {
    GameObject& b = GameObject::Create(name);
    b.transform().SetPosition(at);
    b.AddComponent<SphereCollider>().SetRadius(radius);
    b.AddComponent<Rigidbody>();
    return b;
}

// Having no Rigidbody, the trigger is static and stays where it is put.
GameObject& TriggerBox(const std::string& name, const Vector3& at, const Vector3& size) {
    GameObject& t = GameObject::Create(name);
    t.transform().SetPosition(at);
    auto& box = t.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(true);
    return t;
}

}  // namespace

TEST(PhysicsCollision, EnterComesAfterTheStepWithPreAndPostImpactVelocities) {
    Engine e;
    GameObject& ground = Ground();
    auto& groundProbe = ground.AddComponent<ImpactProbe>();
    GameObject& ball = Ball("ball", {0, 5, 0});
    auto& probe = ball.AddComponent<ImpactProbe>();
    e.RunFrames(90);
    ASSERT_EQ(probe.hits.size(), 1u);
    const Collision& c = probe.hits[0];
    // FixedUpdate saw the fall; the callback sees the body already stopped by the contact.
    EXPECT_LT(probe.lastVelocityAtImpact.y, -8.0f);
    EXPECT_GT(probe.velocityAtImpact.y, -0.5f);
    EXPECT_EQ(c.collider.get(), ground.GetComponent<Collider>());
    // The ground has a collider but no body, so a receiver must expect an empty rigidbody while
    // the other fields are set.
    EXPECT_EQ(c.rigidbody.get(), nullptr);
    EXPECT_EQ(c.gameObject.get(), &ground);
    EXPECT_EQ(c.transform.get(), &ground.transform());
    ASSERT_GE(c.contactCount, 1);
    ASSERT_EQ(c.contacts.size(), static_cast<std::size_t>(c.contactCount));
    EXPECT_NEAR(c.GetContact(0).point.x, 0, 0.01f);
    EXPECT_NEAR(c.GetContact(0).point.y, 0, 0.05f);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1, 1e-3f);  // from the ground towards the ball
    EXPECT_EQ(c.GetContact(0).thisCollider, ball.GetComponent<Collider>());
    // Relative velocity is the other side's minus one's own: the ground's 0 minus the ball's
    // downward speed gives a positive y.
    EXPECT_NEAR(c.relativeVelocity.y, -probe.lastVelocityAtImpact.y, 0.3f);
    EXPECT_GT(c.impulse.y, 0.5f);  // ~ mass times the speed lost
    // The static side hears it too, with the normal turned towards itself.
    ASSERT_EQ(groundProbe.hits.size(), 1u);
    EXPECT_EQ(groundProbe.hits[0].collider.get(), ball.GetComponent<Collider>());
    EXPECT_EQ(groundProbe.hits[0].rigidbody.get(), ball.GetComponent<Rigidbody>());
    EXPECT_NEAR(groundProbe.hits[0].GetContact(0).normal.y, -1, 1e-3f);
}

TEST(PhysicsCollision, EnterComesOncePerTouchNotEveryStep) {
    Engine e;
    Ground();
    GameObject& box = GameObject::Create("crate");
    box.transform().SetPosition({0, 2, 0});
    box.AddComponent<BoxCollider>();
    auto& rb = box.AddComponent<Rigidbody>();
    auto& probe = box.AddComponent<ImpactProbe>();
    e.RunFrames(300);  // lands and rests for seconds
    EXPECT_EQ(probe.hits.size(), 1u);
    // Thrown at 6 a second, the crate is in the air for about 1.2 s, long enough for the old touch
    // to end. The crate has been resting for a while, so setting the velocity must also get it
    // moving again.
    rb.SetVelocity({0, 6, 0});  // thrown up and landing again is a new touch
    e.RunFrames(180);
    EXPECT_EQ(probe.hits.size(), 2u);
}

TEST(PhysicsCollision, TwoBodiesBothHearTheirCollision) {
    Engine e;
    GameObject& a = Ball("a", {-2, 1, 0});
    GameObject& b = Ball("b", {2, 1, 0});
    // Without gravity both balls stay on the x axis, so the contact normals are exactly along x.
    for (GameObject* g : {&a, &b}) g->GetComponent<Rigidbody>()->SetUseGravity(false);
    auto& pa = a.AddComponent<ImpactProbe>();
    auto& pb = b.AddComponent<ImpactProbe>();
    // The centres are 4 apart and the radii take up 0.5, so `a` crosses 3.5 at 5 a second and hits
    // after 0.7 s.
    a.GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
    e.RunFrames(60);
    ASSERT_EQ(pa.hits.size(), 1u);
    ASSERT_EQ(pb.hits.size(), 1u);
    EXPECT_EQ(pa.hits[0].gameObject.get(), &b);
    EXPECT_EQ(pb.hits[0].gameObject.get(), &a);
    // Each side gets the normal pointing from the other towards itself: `a` is on the left and
    // sees -1, `b` sees +1.
    EXPECT_NEAR(pa.hits[0].GetContact(0).normal.x, -1, 1e-3f);
    EXPECT_NEAR(pb.hits[0].GetContact(0).normal.x, 1, 1e-3f);
    // The other's 0 minus its own 5, taken before the hit slowed `a`.
    EXPECT_NEAR(pa.hits[0].relativeVelocity.x, -5, 1e-3f);
    // With equal masses even a hit without any bounce shares the 5 out as 2.5 each, so `b` must be
    // faster than 2.
    EXPECT_GT(b.GetComponent<Rigidbody>()->velocity().x, 2);
}

TEST(PhysicsCollision, KinematicAndStaticCollidersNeverReportToEachOther) {
    Engine e;
    GameObject& ground = Ground();
    auto& groundProbe = ground.AddComponent<ImpactProbe>();
    // The radius of 0.25 at height 0.2 sinks the ball 0.05 into the ground, so the two overlap
    // from the start and still nothing may be reported.
    GameObject& k = Ball("kinematic", {0, 0.2f, 0});
    k.GetComponent<Rigidbody>()->SetIsKinematic(true);
    e.RunFrames(30);
    EXPECT_TRUE(groundProbe.hits.empty());
}

TEST(PhysicsCollision, ACallbackThatDestroysTheOtherObjectIsSafe) {
    Engine e;
    Ground();
    struct Smash : Behaviour<Smash> {
        // The other object is destroyed while callbacks are still being delivered. When the balls
        // meet, each is removed only by the other's callback, so both calls must arrive although
        // the first has already destroyed the second's receiver.
        void OnCollisionEnter(const Collision& c) override { Destroy(*c.gameObject); }
    };
    Ball("a", {0, 1, 0}).AddComponent<Smash>();
    // The gap between the balls is 0.1, so `a` reaches the ground first, is slowed by it, and `b`
    // runs into it from above.
    GameObject& b = Ball("b", {0, 1.6f, 0});
    b.AddComponent<Smash>();
    e.RunFrames(120);
    EXPECT_EQ(e.objectCount(), 0u);  // the ground went first, then the balls smashed each other
}

TEST(PhysicsTrigger, BodyPassingThroughAStaticTriggerEntersAndExitsOnce) {
    Engine e;
    // The zone reaches from y = 4.5 to 5.5. The ball starts above it and there is no ground, so it
    // falls in at the top, out at the bottom and on below zero.
    auto& zone = TriggerBox("zone", {0, 5, 0}, {4, 1, 4}).AddComponent<TriggerLog>();
    GameObject& ball = Ball("ball", {0, 8, 0});
    auto& seen = ball.AddComponent<TriggerLog>();
    e.RunFrames(120);
    EXPECT_EQ(zone.events, (std::vector<std::string>{"enter ball", "exit ball"}));
    EXPECT_EQ(seen.events, (std::vector<std::string>{"enter zone", "exit zone"}));
    EXPECT_LT(ball.transform().position().y, 0);  // a trigger pushes nothing
}

TEST(PhysicsTrigger, ExitComesWhenEitherSideIsDisabledOrDestroyed) {
    Engine e;
    GameObject& zoneObj = TriggerBox("zone", {0, 0, 0}, {4, 4, 4});
    auto& zone = zoneObj.AddComponent<TriggerLog>();
    GameObject& ball = Ball("ball", {0, 0, 0});
    // Held in the middle of the zone, the ball can leave only through the changes made below, not
    // by moving.
    ball.GetComponent<Rigidbody>()->SetUseGravity(false);
    auto& seen = ball.AddComponent<TriggerLog>();
    e.RunFrames(5);
    ASSERT_EQ(zone.events, std::vector<std::string>{"enter ball"});

    // Disabling the trigger's own collider: both sides hear the exit at once.
    zoneObj.GetComponent<BoxCollider>()->SetEnabled(false);
    // No frame is run between disabling the collider and these checks, so the exits must be
    // delivered inside SetEnabled. The new enter after enabling does need a step, hence the two
    // frames.
    EXPECT_EQ(seen.events, (std::vector<std::string>{"enter zone", "exit zone"}));
    EXPECT_EQ(zone.events, (std::vector<std::string>{"enter ball", "exit ball"}));
    zoneObj.GetComponent<BoxCollider>()->SetEnabled(true);
    e.RunFrames(2);
    EXPECT_EQ(seen.events.back(), "enter zone");

    // Deactivating the other object: its own components are off, the zone hears the exit.
    ball.SetActive(false);
    EXPECT_EQ(zone.events.back(), "exit ball");
    // The ball's own log is inactive by now, so its last entry stays the enter; only the zone
    // learns that the ball has gone.
    EXPECT_EQ(seen.events.back(), "enter zone");
    ball.SetActive(true);
    e.RunFrames(2);
    EXPECT_EQ(zone.events.back(), "enter ball");

    Destroy(ball);
    // Destroying is completed by running a frame, so unlike the two cases above the exit is looked
    // for after one.
    e.RunFrames(1);
    EXPECT_EQ(zone.events.back(), "exit ball");
    // The count is taken after the exit so that a second exit for the same dead object in later
    // steps would show.
    std::size_t count = zone.events.size();
    e.RunFrames(5);
    EXPECT_EQ(zone.events.size(), count);
}

TEST(PhysicsTrigger, ATriggerOnABodyReportsToItsObjectAndTheBodys) {
    Engine e;
    GameObject& root = GameObject::Create("character");
    root.transform().SetPosition({0, 3, 0});
    root.AddComponent<SphereCollider>().SetRadius(0.3f);
    root.AddComponent<Rigidbody>();
    auto& rootLog = root.AddComponent<TriggerLog>();
    // The sensor has no Rigidbody of its own; as a child it belongs to the character's body and
    // falls with it.
    GameObject& sensor = GameObject::Create("sensor", &root.transform());
    auto& sensorBox = sensor.AddComponent<BoxCollider>();
    // This 2-unit cube surrounds the character's own sphere from the start. The first event is
    // still the coin, so colliders of the same body do not report to each other.
    sensorBox.SetSize(Vector3(2));
    sensorBox.SetIsTrigger(true);
    auto& sensorLog = sensor.AddComponent<TriggerLog>();
    GameObject& coin = GameObject::Create("coin");
    coin.AddComponent<SphereCollider>().SetRadius(0.2f);  // a static solid the sensor sweeps over
    auto& coinLog = coin.AddComponent<TriggerLog>();
    // The sensor's underside is at y = 2 and has 1.8 to fall to the coin's top at 0.2, so it
    // arrives before the sphere, which has 2.5 to go.
    e.RunFrames(60);
    EXPECT_EQ(sensorLog.events.front(), "enter coin");
    EXPECT_EQ(rootLog.events.front(), "enter coin");
    // The coin is told the collider's own object, the sensor, not the character that carries the
    // body.
    EXPECT_EQ(coinLog.events.front(), "enter sensor");
}

TEST(PhysicsTrigger, KinematicBodiesStillMeetTriggers) {
    Engine e;
    auto& zone = TriggerBox("zone", {0, 0, 0}, {2, 2, 2}).AddComponent<TriggerLog>();
    GameObject& k = Ball("mover", {5, 0, 0});
    k.GetComponent<Rigidbody>()->SetIsKinematic(true);
    e.RunFrames(3);
    // The mover is placed through its transform, not by a velocity, so the steps that follow must
    // pick up the new pose and find the overlap. The zone ends at x = 1, which leaves 5 well
    // outside.
    k.transform().SetPosition({0, 0, 0});
    e.RunFrames(2);
    EXPECT_EQ(zone.events, std::vector<std::string>{"enter mover"});
    k.transform().SetPosition({5, 0, 0});
    e.RunFrames(2);
    EXPECT_EQ(zone.events, (std::vector<std::string>{"enter mover", "exit mover"}));
}

TEST(PhysicsTrigger, StaticTriggerAndStaticColliderNeverMeet) {
    Engine e;
    auto& zone = TriggerBox("zone", {0, 0, 0}, {2, 2, 2}).AddComponent<TriggerLog>();
    GameObject& wall = GameObject::Create("wall");
    // The wall stands in the middle of the zone, but neither side has a Rigidbody. A kinematic one
    // would be enough to be noticed, as the test above shows.
    wall.AddComponent<BoxCollider>();
    e.RunFrames(10);
    EXPECT_TRUE(zone.events.empty());
}
