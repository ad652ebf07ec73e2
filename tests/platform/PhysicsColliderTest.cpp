// Collider shapes and settings: mesh colliders as hulls and triangles, bad mesh data, bounds,
// trigger flags changed in play, and a scene switch emptying the world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// The three low bits of `i` choose the signs of x, y and z: 0 is (-h, -h, -h) and 5, binary 101,
// is (h, -h, h). Callers that pass triangle indices depend on this order.
std::vector<Vector3> CubeCorners(float h) {
    std::vector<Vector3> v;
    for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h});
    return v;
}

// A static box, since it has no Rigidbody, with its top at y = 0. A body at rest on it therefore
// sits at its own half height or radius.
void Ground() {
    GameObject& g = GameObject::Create("ground");
    g.transform().SetPosition({0, -0.5f, 0});
    g.AddComponent<BoxCollider>().SetSize({20, 1, 20});
}

using support::LogCapture;

}  // namespace

TEST(PhysicsCollider, AMeshColliderOnABodyFallsAsItsConvexHull) {
    Engine e;
    Ground();
    LogCapture log;
    GameObject& rock = GameObject::Create("rock");
    rock.transform().SetPosition({0, 3, 0});
    auto& mesh = rock.AddComponent<MeshCollider>();
    // Corners 0, 1 and 2 form one triangle of the bottom face. Resting with the centre at 0.5,
    // half the cube's side, shows that all eight corners count.
    mesh.SetMesh(CubeCorners(0.5f), {0, 1, 2});  // not convex, one stray triangle: the hull is used
    rock.AddComponent<Rigidbody>();
    e.RunFrames(150);
    EXPECT_NEAR(rock.transform().position().y, 0.5f, 0.03f);
    ASSERT_FALSE(log.lines.empty());
    // The capture was opened before the collider was made, so the first line in it must already
    // name the object and say that the hull is used.
    EXPECT_NE(log.lines[0].find("MeshCollider on rock"), std::string::npos);
    EXPECT_NE(log.lines[0].find("convex hull"), std::string::npos);
}

TEST(PhysicsCollider, AThinHullsBoundsHugItsPlate) {
    // A 5 cm glass shard: the broadphase box is the plate and its small margin, not a fat slab.
    Engine e;
    GameObject& shard = GameObject::Create("shard");
    auto& mesh = shard.AddComponent<MeshCollider>();
    mesh.SetConvex(true);
    // Six corners of a plate 1 x 0.05 x 1, with no triangles, as the hull needs only points. The
    // box may add less than 0.025 on each side to stay under the limits below.
    mesh.SetMesh({{-0.5f, -0.025f, -0.5f}, {0.5f, -0.025f, -0.5f}, {0.5f, -0.025f, 0.5f}, {-0.5f, 0.025f, 0.5f},
                  {0.5f, 0.025f, 0.5f}, {-0.5f, 0.025f, -0.5f}},
                 {});
    shard.AddComponent<Rigidbody>().SetUseGravity(false);
    Bounds b = mesh.bounds();
    EXPECT_GT(b.size().y, 0.05f);
    EXPECT_LT(b.size().y, 0.1f);
    EXPECT_LT(b.size().x, 1.05f);
}

TEST(PhysicsCollider, TriangleIndicesPastTheVerticesFallBackToTheHullWithAMessage) {
    Engine e;
    LogCapture log;
    GameObject& floor = GameObject::Create("floor");
    auto& mesh = floor.AddComponent<MeshCollider>();
    mesh.SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}}, {0, 1, 7});
    // The ray comes down at x = 0.5, z = -0.5, inside the triangle that the three valid points
    // span, so the fallback shape is what it hits.
    EXPECT_TRUE(Physics::Raycast({0.5f, 2, -0.5f}, {0, -1, 0}));
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find("past the 3 vertices"), std::string::npos);
    // An empty mesh stands in as a tiny point and breaks nothing.
    mesh.SetMesh({}, {});
    // The same ray now passes half a unit from the object's origin, where the tiny point stands,
    // and must miss it.
    EXPECT_FALSE(Physics::Raycast({0.5f, 2, -0.5f}, {0, -1, 0}));
}

TEST(PhysicsCollider, BoundsFollowShapeScaleAndPose) {
    Engine e;
    GameObject& g = GameObject::Create("pillar");
    g.transform().SetPosition({2, 0, 0});
    g.transform().SetLocalScale({1, 2, 1});
    auto& capsule = g.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.25f);
    capsule.SetHeight(2);
    // The y scale of 2 doubles this offset to 1 and the height of 2 to 4, hence a half height of
    // 2. The radius keeps its 0.25 because x and z are not scaled.
    capsule.SetCenter({0, 0.5f, 0});
    Bounds b = capsule.bounds();  // valid at once, before any step
    EXPECT_NEAR(b.center.x, 2, 1e-3f);
    EXPECT_NEAR(b.center.y, 1, 1e-3f);  // the centre is scaled with the object
    EXPECT_NEAR(b.extents.y, 2, 0.05f);
    EXPECT_NEAR(b.extents.x, 0.25f, 0.05f);
    capsule.SetEnabled(false);
    EXPECT_EQ(capsule.bounds().extents, Vector3(0));  // out of the world: an empty box at the object
}

TEST(PhysicsCollider, TurningASolidIntoATriggerInPlayStopsItHolding) {
    Engine e;
    GameObject& shelf = GameObject::Create("shelf");
    shelf.transform().SetPosition({0, -0.5f, 0});
    auto& box = shelf.AddComponent<BoxCollider>();
    box.SetSize({4, 1, 4});
    GameObject& ball = GameObject::Create("ball");
    ball.transform().SetPosition({0, 1, 0});
    ball.AddComponent<SphereCollider>().SetRadius(0.25f);
    ball.AddComponent<Rigidbody>();
    e.RunFrames(60);
    EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.02f);
    // The ball has come to rest by now and nothing moves it, so changing the flag must itself set
    // it falling again. The shelf's underside is at y = -1; a ball below that has gone right
    // through.
    box.SetIsTrigger(true);
    e.RunFrames(60);
    EXPECT_LT(ball.transform().position().y, -1);
}

TEST(PhysicsCollider, ASceneSwitchEmptiesTheWorldAndTheNextSceneSimulates) {
    Engine e;
    std::vector<SceneEntry> scenes(2);
    scenes[0].name = "A";
    scenes[0].build = [] {
        Ground();
        GameObject& b = GameObject::Create("ball");
        b.transform().SetPosition({0, 2, 0});
        b.AddComponent<SphereCollider>();
        b.AddComponent<Rigidbody>();
    };
    scenes[1].name = "B";
    // Both scenes build the same objects, so anything left over from the first would double the
    // counts below to 2 bodies and 4 colliders.
    scenes[1].build = scenes[0].build;
    e.SetBuildList(scenes);
    e.LoadSceneNow(0);
    e.RunFrames(30);
    // Unlike LoadSceneNow, this switch is given a frame to happen before the world is counted.
    e.LoadScene(1);
    e.RunFrames(1);
    // Only the ball has a Rigidbody; the ground adds a collider but no body.
    EXPECT_EQ(PhysicsWorld::Instance().bodyCount(), 1);
    EXPECT_EQ(PhysicsWorld::Instance().colliderCount(), 2);
    e.RunFrames(120);
    // The sphere keeps its default radius, so resting at 0.5 on the new ground shows that the
    // second scene's objects are really simulated.
    EXPECT_NEAR(Find("ball")->transform().position().y, 0.5f, 0.02f);
}
