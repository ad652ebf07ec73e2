// Ray and overlap queries: nearest hits, layer masks, triggers, and which collider of a compound
// body was hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;

namespace {

// Adds no Rigidbody, so the box is static. Its size stays at the default 1 m, so a box at z = 5
// has its near face at 4.5. Several tests query at once without running a frame, so a new collider
// must be visible to queries immediately.
GameObject& Box(const char* name, const Vector3& at, int layer = 0, bool trigger = false) {
    GameObject& g = GameObject::Create(name);
    g.transform().SetPosition(at);
    g.SetLayer(layer);
    g.AddComponent<BoxCollider>().SetIsTrigger(trigger);
    return g;
}

Collider* Col(GameObject& g) { return g.GetComponent<Collider>(); }

}  // namespace

TEST(PhysicsRaycast, ReportsTheNearestHitWithPointNormalAndDistance) {
    Engine e;
    GameObject& near = Box("near", {0, 0, 5});
    Box("far", {0, 0, 10});
    RaycastHit hit;
    // The distance is in world units, not in multiples of the direction: with (0, 0, 3) the hit is
    // still 4.5 away, not 1.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 3}, hit));  // direction need not be unit length
    EXPECT_EQ(hit.collider.get(), Col(near));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    EXPECT_EQ(hit.transform.get(), &near.transform());
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
    // A zero direction counts as a miss.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
}

TEST(PhysicsRaycast, LayerMasksAndTriggersFilterHits) {
    Engine e;
    Box("ignored", {0, 0, 2}, 2);          // the ignore-raycast layer
    Box("trigger", {0, 0, 4}, 0, true);
    GameObject& enemy = Box("enemy", {0, 0, 6}, 3);
    GameObject& wall = Box("wall", {0, 0, 8}, 0);
    struct Case {
        int mask;
        QueryTriggerInteraction triggers;
        // Matters only for UseGlobal; Ignore and Collide override it, as the fourth case shows.
        bool globalHitsTriggers;
        const char* expected;
    };
    // The boxes stand in one line, so the name that comes back tells which ones were filtered out.
    // With the default layers the ray passes "ignored" at 2 and stops at "trigger" at 4; ignoring
    // triggers takes it on to "enemy" at 6.
    for (const Case& c : {Case{Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, true, "trigger"},
                          Case{Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, true, "enemy"},
                          Case{Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, false, "enemy"},
                          Case{Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide, false, "trigger"},
                          Case{Physics::AllLayers, QueryTriggerInteraction::Ignore, true, "ignored"},
                          Case{1 << 3, QueryTriggerInteraction::UseGlobal, true, "enemy"},
                          Case{1 << 0, QueryTriggerInteraction::Ignore, true, "wall"},
                          Case{1 << 5, QueryTriggerInteraction::Collide, true, nullptr}}) {
        // This setting is static and outlives the loop pass, so each case sets it before its ray.
        // The last case leaves it on.
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
        RaycastHit hit;
        bool any = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, c.mask, c.triggers);
        SCOPED_TRACE(c.expected ? c.expected : "nothing");
        ASSERT_EQ(any, c.expected != nullptr);
        if (any) {
            EXPECT_EQ(hit.collider->name(), c.expected);
        }
    }
    (void)enemy, (void)wall;
}

TEST(PhysicsRaycast, NamesTheHitChildOfACompoundBody) {
    Engine e;
    GameObject& root = GameObject::Create("body");
    root.AddComponent<Rigidbody>().SetUseGravity(false);
    GameObject& a = GameObject::Create("a", &root.transform());
    a.transform().SetLocalPosition({-2, 0, 0});
    a.AddComponent<SphereCollider>();
    GameObject& b = GameObject::Create("b", &root.transform());
    b.transform().SetLocalPosition({2, 0, 0});
    b.SetLayer(4);
    b.AddComponent<BoxCollider>();
    e.RunFrames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider.get(), Col(b));
    EXPECT_EQ(hit.rigidbody.get(), root.GetComponent<Rigidbody>());
    // The collider names the child that was hit, while the transform is that of the object with
    // the Rigidbody.
    EXPECT_EQ(hit.transform.get(), &root.transform());
    ASSERT_TRUE(Physics::Raycast({-2, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider.get(), Col(a));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    // Masks apply per child collider: the layer-4 child is skipped, the ray goes on to nothing.
    EXPECT_FALSE(Physics::Raycast({2, 5, 0}, {0, -1, 0}, hit, 100, ~(1 << 4)));
}

TEST(PhysicsRaycast, HitsStaticTriangleMeshes) {
    Engine e;
    GameObject& floor = GameObject::Create("floor");
    floor.transform().SetPosition({0, -1, 0});
    auto& mesh = floor.AddComponent<MeshCollider>();
    // Two triangles form a 10 by 10 square and share the diagonal x = z. The ray comes down at x =
    // 1, z = 1, right on that edge, so a gap between the triangles would let it through.
    mesh.SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 3, 1}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider.get(), &mesh);
    EXPECT_NEAR(hit.point.y, -1, 1e-3f);
    EXPECT_NEAR(std::fabs(hit.normal.y), 1, 1e-4f);
}

TEST(PhysicsOverlap, SphereFindsOnlyTheMaskedLayerAndKeepsStaleSlots) {
    Engine e;
    GameObject& enemy = Box("enemy", {1, 0, 0}, 3);
    Box("wall", {-1, 0, 0}, 0);
    Box("far enemy", {10, 0, 0}, 3);
    std::array<Collider*, 5> buffer{};
    // Only compared, never dereferenced.
    Collider* stale = reinterpret_cast<Collider*>(&buffer);  // any marker value
    std::fill(buffer.begin(), buffer.end(), stale);
    // Equal end points make the capsule a sphere of radius 1. Both near boxes start 0.5 from the
    // origin, so only the mask keeps "wall" out. Slots past the returned count stay as they were,
    // so callers must go by the count.
    int n = Physics::OverlapCapsuleNonAlloc({0, 0, 0}, {0, 0, 0}, 1.0f, buffer.data(), 5, 1 << 3);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(buffer[0], Col(enemy));
    EXPECT_EQ(buffer[1], stale);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 5, 0}, 1.0f, buffer.data(), 5, 1 << 3), 0);
    EXPECT_EQ(buffer[0], Col(enemy));  // a miss writes nothing
}

TEST(PhysicsOverlap, CapacityLimitsTheResults) {
    Engine e;
    for (int i = 0; i < 7; ++i) Box("crate", {static_cast<float>(i) * 0.1f, 0, 0});
    std::array<Collider*, 5> buffer{};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 2.0f, buffer), 5);
    // Any five of the seven crates may come back, so the test looks for repeats instead: sorting
    // puts equal pointers side by side.
    std::sort(buffer.begin(), buffer.end());
    EXPECT_EQ(std::adjacent_find(buffer.begin(), buffer.end()), buffer.end());  // no collider twice
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 2.0f, buffer.data(), 0), 0);
}

TEST(PhysicsOverlap, CapsuleCoversItsSegmentOnly) {
    Engine e;
    GameObject& a = Box("a", {0, 0, 0});
    GameObject& b = Box("b", {0, 4, 0});
    Box("c", {0, 8, 0});
    Box("side", {3, 2, 0});
    std::array<Collider*, 5> buffer{};
    // The rounded ends reach from y = -0.5 to 4.5. Box "c" starts at 7.5 and "side" at x = 2.5, so
    // both stay outside. The order of results is not fixed, hence the two accepted orders below.
    int n = Physics::OverlapCapsuleNonAlloc({0, 0, 0}, {0, 4, 0}, 0.5f, buffer);
    ASSERT_EQ(n, 2);
    EXPECT_TRUE((buffer[0] == Col(a) && buffer[1] == Col(b)) || (buffer[0] == Col(b) && buffer[1] == Col(a)));
}

TEST(PhysicsOverlap, SeesTriggersAsTheGlobalSettingSaysAndNamesCompoundChildren) {
    Engine e;
    GameObject& zone = Box("zone", {0, 0, 0}, 0, true);
    GameObject& root = GameObject::Create("body");
    root.transform().SetPosition({0, 0, 5});
    root.AddComponent<Rigidbody>().SetIsKinematic(true);
    GameObject& left = GameObject::Create("left", &root.transform());
    left.transform().SetLocalPosition({-1, 0, 0});
    left.AddComponent<CapsuleCollider>().SetRadius(0.2f);
    GameObject& right = GameObject::Create("right", &root.transform());
    right.transform().SetLocalPosition({1, 0, 0});
    right.AddComponent<CapsuleCollider>().SetRadius(0.2f);
    e.RunFrames(1);
    std::array<Collider*, 5> buffer{};
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 0.1f, buffer), 1);
    EXPECT_EQ(buffer[0], Col(zone));
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 0.1f, buffer, Physics::AllLayers,
                                             QueryTriggerInteraction::Ignore),
              0);
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({1, 0, 5}, 0.3f, buffer), 1);
    EXPECT_EQ(buffer[0], Col(right));
    // Half a metre above the centre of "left", so the capsule must be found along its length, not
    // just at its middle.
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({-1, 0.5f, 5}, 0.3f, buffer), 1);
    EXPECT_EQ(buffer[0], Col(left));
}

TEST(PhysicsOverlap, HandleBuffersReadNullForCollidersDestroyedSinceTheyWereFound) {
    Engine e;
    GameObject& enemy = Box("enemy", {1, 0, 0}, 3);
    // Handles instead of raw pointers: the buffer is kept across frames, and a raw pointer to a
    // destroyed collider would dangle.
    std::array<Ref<Collider>, 5> kept{};
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, kept.data(), 5, 1 << 3), 1);
    EXPECT_EQ(kept[0].get(), Col(enemy));
    Destroy(enemy);
    // Lets the frame end, which is when the destroyed box really goes away.
    e.RunFrames(1);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, kept.data(), 5, 1 << 3), 0);
    EXPECT_FALSE(kept[0]);  // the slot a miss leaves alone no longer points at the dead collider
}
