// The spawners: enemies dropped from above the player every two seconds, pushed and sped up right
// after they are made; the crashing spawner's trigger, once per tagged collider, then gone.
#include "CombatTestSupport.h"
#include "characters/CharacterPool.h"
#include "combat/EnemySpawner.h"
#include "content/weapons/FightPrefabs.h"
#include "platform/physics/SphereCollider.h"

namespace {

using chartest::Level;
using engine::Vector3;

class EnemySpawnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = &chartest::SpawnPlayer({0, 50, 0});
        level.hub->Player = player;
        level.Frames(1);
    }
    std::vector<game::Enemy*> Enemies() { return engine::FindObjectsOfType<game::Enemy>(); }

    Level level;
    game::Player* player = nullptr;
};

TEST_F(EnemySpawnerTest, DropsItsCountTenAboveThePlayerEveryTwoSeconds) {
    struct Case {
        int count;
        bool active;
        int starts;
        std::vector<float> times;  // scaled seconds after StartSpawning
    };
    const Case cases[] = {
        {3, true, 1, {2, 4, 6}},
        {0, true, 1, {}},
        {-2, true, 1, {2}},         // a negative count spawns exactly one
        {3, false, 1, {}},          // an inactive spawner does nothing
        {3, true, 2, {2, 2, 4, 4}}, // two chains share one count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << (c.active ? " active" : " inactive") << " x" << c.starts);
        game::EnemySpawner& spawner = content::MakeEnemySpawner({}, c.count, c.active);
        level.Frames(1);
        const float start = engine::Time::time();
        for (int i = 0; i < c.starts; ++i) spawner.StartSpawning();
        std::vector<float> seen;
        std::size_t known = Enemies().size();
        while (engine::Time::time() < start + 8) {
            const Vector3 at = player->transform().position();
            level.Frames(1);
            auto now = Enemies();
            for (std::size_t k = known; k < now.size(); ++k) {
                seen.push_back(std::round(engine::Time::time() - start));
                const Vector3 d = now[k]->transform().position() - at;
                EXPECT_NEAR(d.y, 10, 0.6f);
                EXPECT_LE(std::abs(d.x), 3.1f);
                EXPECT_LE(std::abs(d.z), 3.1f);
            }
            known = now.size();
        }
        EXPECT_EQ(seen, c.times);
        // Each is pushed at the end of its first frame and sped up at the end of the next.
        for (game::Enemy* e : Enemies()) {
            EXPECT_TRUE(e->IsActivated());
            EXPECT_FLOAT_EQ(e->CurrentMaxFallSpeed(), 30);
            engine::Destroy(e->gameObject());
        }
        engine::Destroy(spawner.gameObject());
        level.Frames(1);
    }
}

// Made in the frame's update, a new enemy is set up only at the next frame's start: pushed before
// that, it used to stand animated in the air for good. Taken from the level's pool or made anew, it
// falls as a ragdoll.
TEST_F(EnemySpawnerTest, ADroppedEnemyFallsAsARagdoll) {
    for (bool pooled : {false, true}) {
        SCOPED_TRACE(pooled ? "from the pool" : "made anew");
        game::EnemySpawner& spawner = content::MakeEnemySpawner({}, 1, true);
        if (pooled) engine::GameObject::Create("CharacterPool").AddComponent<game::CharacterPool>();
        level.Frames(1);
        spawner.StartSpawning();
        game::Enemy* enemy = nullptr;
        auto pushed = [&] {
            for (game::Enemy* e : Enemies())
                if (e->IsActivated()) enemy = e;
            return enemy != nullptr;
        };
        ASSERT_TRUE(level.RunUntil(pushed, 3));
        const float top = enemy->transform().position().y;
        level.Frames(30);
        EXPECT_FALSE(enemy->PartsManager()->Pelvis()->IsKinematic());
        EXPECT_FALSE(enemy->Animator()->enabled());
        EXPECT_LT(enemy->transform().position().y, top - 1);
        if (game::CharacterPool* pool = game::CharacterPool::Instance.get()) {
            EXPECT_EQ(pool->inUse(*spawner._enemyPrefab), 1);
            engine::Destroy(pool->gameObject());
        }
        for (game::Enemy* e : Enemies()) engine::Destroy(e->gameObject());
        engine::Destroy(spawner.gameObject());
        level.Frames(1);
    }
}

TEST_F(EnemySpawnerTest, TheCrashingSpawnerDropsOneEnemyPerTaggedColliderThenGoes) {
    game::CrashingEnemySpawner& spawner = content::MakeCrashingEnemySpawner({0, 20, 0}, {8, 2, 8}, {1, 12, 0}, {});
    engine::Ref<game::CrashingEnemySpawner> ref(&spawner);
    level.Frames(1);
    engine::GameObject& stranger = engine::GameObject::Create("Crate");
    auto& untagged = stranger.AddComponent<engine::SphereCollider>();
    engine::Collider& pelvis = *chartest::Parts(*player)[0]->GetComponent<engine::Collider>();
    ASSERT_TRUE(pelvis.CompareTag("Player"));
    spawner.OnTriggerEnter(untagged);
    EXPECT_TRUE(Enemies().empty());
    spawner.OnTriggerEnter(pelvis);
    spawner.OnTriggerEnter(pelvis);  // a second tagged collider before it is gone: a second enemy
    auto made = Enemies();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_NEAR(glm::length(made[0]->transform().position() - Vector3(1, 12, 0)), 0, 1e-4f);
    EXPECT_FALSE(made[0]->IsActivated());
    level.Frames(1);
    EXPECT_TRUE(made[0]->IsActivated());
    EXPECT_TRUE(ref);
    level.Frames(1);
    EXPECT_FLOAT_EQ(made[0]->CurrentMaxFallSpeed(), 30);
    EXPECT_FALSE(ref);
}

// A player falling through the trigger with real physics sets it off once.
TEST_F(EnemySpawnerTest, APlayerFallingThroughTheCrashingSpawnerMeetsItsEnemy) {
    content::MakeCrashingEnemySpawner({0, 40, 0}, {8, 2, 8}, {0.3f, 30, 0.3f}, {});
    player->Push();
    level.RunUntil([&] { return !Enemies().empty(); }, 3);
    EXPECT_EQ(Enemies().size(), 1u);
    level.Frames(60);
    EXPECT_EQ(Enemies().size(), 1u);
}

}  // namespace
