// The shattering routine of a breakable obstacle.
#include "characters/CharacterTestSupport.h"
#include "level_objects/BreakObstacle.h"
#include "platform/physics/BoxCollider.h"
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
        int frames = 0;
        while (o.Released() < n && frames < 20) {
            level.Frames(1);
            ++frames;
        }
        EXPECT_EQ(o.Released(), n);
        // The first batch goes after one frame and a physics step; each further batch a frame later.
        EXPECT_LE(frames, (n + 2) / 3 + 2);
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

}  // namespace
