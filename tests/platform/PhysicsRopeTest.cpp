// Ropes: anchored ends hold, a hanging weight barely stretches the rope, an anchor that goes away
// frees its end, and a rope inside a template is built for each copy from its own bodies.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Rope.h"
#include "platform/physics/RopeLinks.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;

namespace {

// Carries its body at a set velocity, as a steered ragdoll's hand is carried.
struct Carrier : Behaviour<Carrier> {
    Vector3 velocity{0};
    void FixedUpdate() override {
        if (auto* body = GetComponent<Rigidbody>()) body->SetVelocity(velocity);
    }
};

// A hand at (0, 5, 0), carried without gravity, and a 1 kg ball 1 m below it on a rope of the default 0.5 kg.
struct Flail {
    GameObject* hand;
    GameObject* ball;
    Rope* rope;
};

Flail MakeFlail(Engine& e) {
    GameObject& hand = GameObject::Create("hand");
    hand.transform().SetPosition({0, 5, 0});
    hand.AddComponent<BoxCollider>().SetSize(Vector3(0.1f));
    auto& body = hand.AddComponent<Rigidbody>();
    body.SetMass(5);
    body.SetUseGravity(false);
    hand.AddComponent<Carrier>();
    GameObject& ball = GameObject::Create("ball");
    ball.transform().SetPosition({0, 4, 0});
    ball.AddComponent<SphereCollider>().SetRadius(0.1f);
    ball.AddComponent<Rigidbody>().SetMass(1);
    GameObject& chain = GameObject::Create("chain", &hand.transform());
    auto& rope = chain.AddComponent<Rope>();
    rope.endBody = ball.GetComponent<Rigidbody>();
    (void)e;
    return {&hand, &ball, &rope};
}

}  // namespace

TEST(PhysicsRope, AnchorsHoldAndTheLoadedRopeStaysWithinATenthOfItsLength) {
    Engine e;
    Flail f = MakeFlail(e);
    e.RunFrames(2);
    ASSERT_TRUE(f.rope->built());
    EXPECT_NEAR(f.rope->restLength(), 1, 1e-3f);
    EXPECT_TRUE(f.rope->startAnchored());
    EXPECT_TRUE(f.rope->endAnchored());
    // Hanging still, carried sideways, swinging, then falling together at 20 m/s (a steered fall): the ends
    // stay on their bodies and the rope keeps its length under the ball's weight.
    auto* carrier = f.hand->GetComponent<Carrier>();
    const Vector3 carry[] = {{0, 0, 0}, {6, 0, 0}, {0, 0, 0}, {0, -20, 0}};
    for (int phase = 0; phase < 4; ++phase) {
        carrier->velocity = carry[phase];
        if (phase == 2) f.ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, 6});
        if (phase == 3) f.ball->GetComponent<Rigidbody>()->SetVelocity(carry[phase]);
        for (int frame = 0; frame < 60; ++frame) {
            e.RunFrames(1);
            Vector3 top = f.rope->NodePosition(0), bottom = f.rope->NodePosition(f.rope->nodeCount() - 1);
            // A jump in speed of 20 m/s jerks an end by a few centimetres for a frame.
            float slack = frame < 2 ? 0.08f : 0.05f;
            ASSERT_LT(math::Distance(top, f.hand->transform().position()), slack) << "phase " << phase << " frame " << frame;
            ASSERT_LT(math::Distance(bottom, f.ball->transform().position()), slack) << "phase " << phase << " frame " << frame;
            ASSERT_LT(f.rope->length(), 1.1f * f.rope->restLength()) << "phase " << phase << " frame " << frame;
        }
    }
    // The ball still hangs from the hand, not fallen away.
    EXPECT_LT(math::Distance(f.ball->transform().position(), f.hand->transform().position()), 1.1f);
}

TEST(PhysicsRope, ADestroyedAnchorFreesItsEndAndTheRopeLivesOn) {
    Engine e;
    Flail f = MakeFlail(e);
    e.RunFrames(30);
    ASSERT_TRUE(f.rope->endAnchored());
    Destroy(*f.ball);
    e.RunFrames(1);
    EXPECT_TRUE(f.rope->startAnchored());
    EXPECT_FALSE(f.rope->endAnchored());
    e.RunFrames(60);  // steps that would touch a dangling body
    Vector3 bottom = f.rope->NodePosition(f.rope->nodeCount() - 1);
    EXPECT_LT(bottom.y, 4.2f);  // the light end still hangs from the hand
    EXPECT_LT(math::Distance(f.rope->NodePosition(0), {0, 5, 0}), 0.05f);

    // A hand whose body is removed lets the whole rope fall.
    Destroy(*f.hand->GetComponent<Rigidbody>());
    e.RunFrames(1);
    EXPECT_FALSE(f.rope->startAnchored());
    float before = f.rope->NodePosition(0).y;
    e.RunFrames(30);
    EXPECT_LT(f.rope->NodePosition(0).y, before - 0.5f);

    // Destroying the rope with its object takes it out of the world.
    Destroy(*f.hand);
    e.RunFrames(2);
    EXPECT_EQ(PhysicsWorld::Instance().bodyCount(), 0);
}

TEST(PhysicsRope, ACopiedTemplateHangsItsOwnBallFromTheBodyAboveItWithItsLinksAlongIt) {
    Engine e;
    GameObject& chainTemplate = e.CreateTemplate("chain");
    auto& rope = chainTemplate.AddComponent<Rope>();
    rope.segments = 6;
    GameObject& ball = GameObject::Create("ball", &chainTemplate.transform());
    ball.transform().SetLocalPosition({0, -0.8f, 0});
    ball.AddComponent<SphereCollider>().SetRadius(0.1f);
    ball.AddComponent<Rigidbody>().SetMass(0.5f);
    rope.endBody = ball.GetComponent<Rigidbody>();
    auto& chain = chainTemplate.AddComponent<RopeLinks>();
    chain.rope = &rope;
    for (int i = 0; i < 5; ++i) chain.links.emplace_back(&GameObject::Create("link", &chainTemplate.transform()).transform());

    GameObject& hand = GameObject::Create("hand");
    hand.transform().SetPosition({2, 3, 0});
    hand.AddComponent<BoxCollider>().SetSize(Vector3(0.1f));
    hand.AddComponent<Rigidbody>().SetIsKinematic(true);
    GameObject& copy = Instantiate(chainTemplate, &hand.transform());
    copy.transform().SetLocalPosition(Vector3(0));
    // The ball hangs free in the scene, as a weapon's chain end does.
    Transform* copyBall = copy.transform().GetChild(0);
    copyBall->SetParent(nullptr, true);
    e.RunFrames(60);

    auto* built = copy.GetComponent<Rope>();
    ASSERT_TRUE(built->built());
    EXPECT_EQ(built->nodeCount(), 7);
    EXPECT_TRUE(built->startAnchored());
    EXPECT_TRUE(built->endAnchored());
    EXPECT_LT(math::Distance(built->NodePosition(0), {2, 3, 0}), 0.05f);
    EXPECT_NEAR(math::Distance(copyBall->position(), {2, 3, 0}), 0.8f, 0.08f);
    EXPECT_FALSE(rope.built());  // the template itself is never simulated
    // The copy's links hang in order down the line from the hand to its ball, a link apart.
    auto* links = copy.GetComponent<RopeLinks>();
    float last = 3.1f;
    for (auto& link : links->links) {
        ASSERT_NE(link.get(), nullptr);
        ASSERT_EQ(link->parent(), &copy.transform());  // its own links, not the template's
        Vector3 p = link->position();
        EXPECT_NEAR(p.x, 2, 0.05f);
        EXPECT_LT(p.y, last - 0.1f);
        last = p.y;
    }
    EXPECT_GT(last, copyBall->position().y);
}
