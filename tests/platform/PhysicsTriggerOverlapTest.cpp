// Triggers test overlaps with a plain test of their own: it must agree with Bullet's contact
// generation on whether two shapes touch, and trigger events must stay as they were.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TriggerDispatcher.h"

using namespace engine;

namespace {

// The smallest distance of the contact points Bullet's stock pipeline makes for a pair, or +inf.
struct StockPipeline {
    btDefaultCollisionConfiguration config;
    // The dispatcher takes a pointer to config, and world takes pointers to the three members
    // above it, so the members must be declared, and so constructed, in this order.
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    // Adds two temporary objects, runs one full detection pass and scans the contact points of the
    // manifolds for the smallest distance. Bullet also keeps points that are slightly apart, so
    // the result can be positive; a pair without contact points leaves INFINITY.
    float Closest(btCollisionShape& a, const btTransform& ta, btCollisionShape& b, const btTransform& tb) {
        btCollisionObject oa, ob;
        oa.setCollisionShape(&a);
        oa.setWorldTransform(ta);
        ob.setCollisionShape(&b);
        ob.setWorldTransform(tb);
        world.addCollisionObject(&oa);
        world.addCollisionObject(&ob);
        world.performDiscreteCollisionDetection();
        float best = INFINITY;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            for (int k = 0; k < m->getNumContacts(); ++k) best = std::min(best, m->getContactPoint(k).getDistance());
        }
        // The world holds pointers to these two stack objects, so both must be removed before the
        // return. Their manifolds go with them, and the next call starts from an empty dispatcher.
        world.removeCollisionObject(&oa);
        world.removeCollisionObject(&ob);
        return best;
    }
};

// A small repeatable generator: the poses are the same on every run.
struct Lcg {
    unsigned state = 12345;
    float Next(float lo, float hi) {
        // Unsigned arithmetic wraps modulo 2^32. Dropping the low 8 bits leaves 24, which a float
        // holds exactly, so the division gives a fraction from 0 to just under 1: for the range -1
        // to 1, a shifted state of 2^23 gives 0.
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
};

btTransform RandomPose(Lcg& r, float reach) {
    btQuaternion q(r.Next(-1, 1), r.Next(-1, 1), r.Next(-1, 1), r.Next(-1, 1));
    // Four draws close to zero leave nothing to normalise, so the pose falls back to no rotation.
    if (q.length2() < 1e-4f) q = btQuaternion::getIdentity();
    return btTransform(q.normalized(), btVector3(r.Next(-reach, reach), r.Next(-reach, reach), r.Next(-reach, reach)));
}

}  // namespace

TEST(PhysicsTriggerOverlap, AgreesWithBulletsContactsForEveryShapePair) {
    std::vector<std::pair<std::string, std::unique_ptr<btConvexShape>>> shapes;
    shapes.emplace_back("sphere", std::make_unique<btSphereShape>(0.3f));
    shapes.emplace_back("capsule", std::make_unique<btCapsuleShape>(0.15f, 0.8f));
    shapes.emplace_back("capsule X", std::make_unique<btCapsuleShapeX>(0.2f, 0.5f));
    // Bullet takes half extents here: this box measures 1 x 0.6 x 0.2.
    shapes.emplace_back("box", std::make_unique<btBoxShape>(btVector3(0.5f, 0.3f, 0.1f)));
    auto thin = std::make_unique<btBoxShape>(btVector3(0.6f, 0.02f, 0.6f));
    // The margin has to fit inside the slab, whose half thickness is just 0.02.
    thin->setMargin(0.01f);
    shapes.emplace_back("thin box", std::move(thin));
    auto hull = std::make_unique<btConvexHullShape>();
    for (const btVector3& p : {btVector3(0, 0.5f, 0), btVector3(0.4f, -0.3f, 0.2f), btVector3(-0.4f, -0.3f, 0.2f),
                               btVector3(0, -0.3f, -0.4f)})
        hull->addPoint(p);
    shapes.emplace_back("hull", std::move(hull));

    StockPipeline stock;
    Lcg r;
    for (auto& [nameA, a] : shapes)
        for (auto& [nameB, b] : shapes) {
            // Both orders of a pair come up in these loops, as does a shape against itself. Pairs
            // the dispatcher does not claim are skipped before the counts below are checked.
            if (!physics_detail::TriggerDispatcher::TestsOverlapOf(*a, *b)) continue;
            int touching = 0, apart = 0;
            for (int i = 0; i < 300; ++i) {
                btTransform ta = RandomPose(r, 0.2f), tb = RandomPose(r, 1.0f);
                const float closest = stock.Closest(*a, ta, *b, tb);
                btVector3 normal, point;
                // Starts positive, so an overlap reported without writing a depth fails the check
                // below.
                btScalar depth = 1;
                const bool overlap = physics_detail::ConvexOverlap(*a, ta, *b, tb, normal, point, depth);
                // INFINITY passes this filter and then counts as apart in the comparison with 0.
                if (std::fabs(closest) < 2e-3f) continue;  // on the surface: either answer is right
                ASSERT_EQ(overlap, closest <= 0) << nameA << " against " << nameB << ", pose " << i << ": Bullet's closest point "
                                                 << closest << ", depth " << depth;
                if (overlap) {
                    EXPECT_LE(depth, 0) << nameA << " against " << nameB;
                    EXPECT_NEAR(normal.length(), 1, 1e-3f) << nameA << " against " << nameB;
                }
                (overlap ? touching : apart)++;
            }
            // The poses cover both answers for every pair.
            EXPECT_GT(touching, 10) << nameA << " against " << nameB;
            EXPECT_GT(apart, 10) << nameA << " against " << nameB;
        }
}

namespace {

struct TriggerLog : Behaviour<TriggerLog> {
    std::vector<std::string> events;
    void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.name()); }
    void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.name()); }
};

}  // namespace

// The arm spans x 2 to 4 and the capsule stands at its centre, so their surfaces do not cross; the
// overlap has to be found from full containment. The body's own box ends at x 0.5 and stays out of
// reach.
TEST(PhysicsTriggerOverlap, ATriggerDeepInsideABodysPartNamesThatPartAndHearsItLeave) {
    Engine e;
    // A kinematic two-part body (a compound), a trigger capsule deep inside its second part.
    GameObject& body = GameObject::Create("body");
    body.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    body.AddComponent<Rigidbody>().SetIsKinematic(true);
    GameObject& arm = GameObject::Create("arm", &body.transform());
    arm.transform().SetLocalPosition({3, 0, 0});
    arm.AddComponent<BoxCollider>().SetSize({2, 2, 2});
    GameObject& reach = GameObject::Create("reach");
    reach.transform().SetPosition({3, 0, 0});
    auto& capsule = reach.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.2f);
    capsule.SetHeight(1.0f);
    capsule.SetIsTrigger(true);
    auto& log = reach.AddComponent<TriggerLog>();
    e.RunFrames(3);
    // One entry after three frames: the enter is not repeated while the overlap lasts, and it
    // names the child that holds the collider, not the body's root.
    EXPECT_EQ(log.events, std::vector<std::string>{"enter arm"});
    // Moving the root carries the arm along to y 10, far above the capsule.
    body.transform().SetPosition({0, 10, 0});
    e.RunFrames(3);
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter arm", "exit arm"}));
}
