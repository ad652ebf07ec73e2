// The shattering routine of a breakable obstacle.
#include <algorithm>

#include "characters/CharacterTestSupport.h"
#include "level_objects/BreakObstacle.h"
#include "platform/engine/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/physics/MeshCollider.h"

namespace {

using engine::Vector3;

// An obstacle with `n` shards, each a kinematic body with a mesh collider.
struct Obstacle {
    game::BreakObstacle* shell = nullptr;
    engine::BoxCollider* own = nullptr;
    std::vector<engine::Rigidbody*> bodies;

    Obstacle(int n, bool withWholeAndParent) {
        engine::GameObject& o = engine::GameObject::Create("Obstacle");
        own = &o.AddComponent<engine::BoxCollider>();
        shell = &o.AddComponent<game::BreakObstacle>();
        engine::Transform* parent = &o.transform();
        if (withWholeAndParent) {
            shell->_firtsObject = &engine::GameObject::Create("Whole", &o.transform());
            engine::GameObject& shards = engine::GameObject::Create("Shards", &o.transform());
            shell->_shardsParent = &shards;
            parent = &shards.transform();
        }
        for (int i = 0; i < n; ++i) {
            engine::GameObject& s = engine::GameObject::Create("Shard", parent);
            s.transform().SetLocalPosition({static_cast<float>(i) * 0.3f, 0, 0});
            s.AddComponent<engine::MeshCollider>().SetMesh({{0, 0, 0}, {0.2f, 0, 0}, {0, 0.2f, 0}, {0, 0, 0.2f}},
                                                          {0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 3, 2});
            s.GetComponent<engine::MeshCollider>()->SetConvex(true);
            auto& b = s.AddComponent<engine::Rigidbody>();
            b.SetIsKinematic(true);
            bodies.push_back(&b);
            shell->_shards.emplace_back(&s.transform());
        }
        if (withWholeAndParent) shell->_shardsParent->SetActive(false);
    }
    int Released() const {
        int k = 0;
        for (auto* b : bodies)
            if (!b->isKinematic()) ++k;
        return k;
    }
};

TEST(BreakObstacleTest, ReleasesThreeShardsPerFrame) {
    for (int n : {1, 3, 7, 9}) {
        SCOPED_TRACE(n);
        chartest::Level level(false);
        Obstacle o(n, true);
        engine::GameObject& toucher = engine::GameObject::Create("Toucher");
        toucher.transform().SetPosition({0, -1, 0});
        level.Frames(1);
        o.shell->Break(toucher);
        EXPECT_FALSE(o.shell->_firtsObject->activeSelf());
        EXPECT_TRUE(o.shell->_shardsParent->activeSelf());
        // Released counts frame by frame: nothing until the touch's frame ends and a physics step
        // passed; then three in that step and three more at the end of every frame, in list order.
        std::vector<int> released;
        for (int frame = 0; frame < 20 && (released.empty() || released.back() < n); ++frame) {
            level.Frames(1);
            released.push_back(o.Released());
        }
        auto first = std::find_if(released.begin(), released.end(), [](int r) { return r > 0; });
        ASSERT_NE(first, released.end());
        EXPECT_LE(first - released.begin(), 2);
        for (auto it = first; it != released.end(); ++it)
            EXPECT_EQ(*it, std::min(n, 3 * static_cast<int>(it - first + 2)));
        EXPECT_EQ(released.end() - first, std::max(1, (n + 2) / 3 - 1));  // ceil(n / 3) batches
        for (int i = 0; i + 1 < n; ++i)  // list order: a shard never goes before the one listed ahead of it
            EXPECT_FALSE(o.bodies[static_cast<std::size_t>(i + 1)]->isKinematic() && o.bodies[static_cast<std::size_t>(i)]->isKinematic());
        EXPECT_FALSE(o.own->enabled());
    }
}

TEST(BreakObstacleTest, ASecondTouchDoesNothingAndTheShardsGoInTheEnd) {
    chartest::Level level(false);
    Obstacle o(4, false);  // no intact piece, no shards parent: still breaks
    engine::GameObject& toucher = engine::GameObject::Create("Toucher");
    level.Frames(1);
    o.shell->Break(toucher);
    level.Frames(5);
    o.shell->Break(toucher);
    EXPECT_EQ(o.Released(), 4);
    // One second later the shards stop colliding; then they shrink and are destroyed one per frame.
    level.RunUntil([] { return engine::Time::time() > 1.3f; }, 2);
    for (auto* b : o.bodies) EXPECT_EQ(b->GetComponent<engine::Collider>(), nullptr);
    engine::Ref<engine::Transform> first(o.shell->_shards.front().get());
    level.RunUntil([] { return engine::Time::time() > 5.8f; }, 6);
    ASSERT_TRUE(first);
    EXPECT_LT(first->localScale().x, 0.8f);
    EXPECT_GE(first->localScale().x, 0);
    level.RunUntil([&] { return !first; }, 4);
    EXPECT_FALSE(first);
    level.Frames(5);
    for (auto& s : o.shell->_shards) EXPECT_FALSE(s);
    EXPECT_TRUE(o.shell->IsBreak());
}

TEST(BreakObstacleTest, ShardsWaitParkedInTheWorldSoTheBreakAddsNoBody) {
    chartest::Level level(false);
    Obstacle o(6, true);
    for (auto* b : o.bodies) b->gameObject().AddComponent<engine::MeshRenderer>();
    o.own->SetEnabled(false);  // so that a ray down through the shards can only meet a shard
    level.Frames(1);  // the level's first frame parks them
    ASSERT_TRUE(o.shell->ShardsParked());
    engine::PhysicsWorld& world = engine::PhysicsWorld::Instance();
    const int bodies = world.bodyCount(), colliders = world.colliderCount();
    EXPECT_GE(bodies, 6);
    engine::RaycastHit hit;
    const Vector3 above = o.bodies[0]->transform().position() + Vector3(0.05f, 1, 0.05f);
    for (auto* b : o.bodies) {
        EXPECT_EQ(b->gameObject().layer(), engine::Layers::Parked);
        EXPECT_FALSE(b->GetComponent<engine::MeshRenderer>()->enabled());
    }
    EXPECT_FALSE(engine::Physics::Raycast(above, {0, -1, 0}, hit, 2.0f, ~0));

    engine::GameObject& toucher = engine::GameObject::Create("Toucher");
    toucher.transform().SetPosition({0, -1, 0});
    o.shell->Break(toucher);
    for (auto* b : o.bodies) {
        EXPECT_EQ(b->gameObject().layer(), 0);
        EXPECT_TRUE(b->GetComponent<engine::MeshRenderer>()->enabled());
    }
    level.Frames(1);
    EXPECT_TRUE(engine::Physics::Raycast(above, {0, -1, 0}, hit, 2.0f, ~0));  // shown and solid
    level.Frames(5);
    EXPECT_EQ(o.Released(), 6);
    EXPECT_EQ(world.bodyCount(), bodies);
    EXPECT_EQ(world.colliderCount(), colliders);
}

}  // namespace
