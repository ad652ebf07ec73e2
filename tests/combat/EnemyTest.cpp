// Enemies: knocked off by the player's touch only (once), drifting in their band, removed below
// the level, made ready for a cut-scene and blown apart.
#include "CombatTestSupport.h"
#include "characters/CuttablePart.h"
#include "characters/PartOfBody.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"

namespace {

using chartest::Level;
using engine::Vector3;

// Fixture for the enemy tests: a level with a slow-motion manager, one enemy at the origin and a
// platform object handed to that enemy. GoogleTest builds a new fixture for each test, so no state
// carries over. The raw pointers own nothing.
class EnemyTest : public ::testing::Test {
protected:
    // The level member is already constructed when this runs, so the objects below are created
    // inside it.
    void SetUp() override {
        slow = &engine::GameObject::Create("SlowMoManager").AddComponent<game::SlowMoManager>();
        enemy = &combattest::SpawnEnemy({0, 0, 0});
        platform = &engine::GameObject::Create("EnemyPlatform");
        enemy->_platform = platform;
        level.Frames(1);
    }
    // Both the index and the collider are used unchecked: the part must be in the list and carry a
    // collider.
    engine::Collider& PartCollider(game::Human& h, int part) {
        return *chartest::Parts(h)[static_cast<std::size_t>(part)]->GetComponent<engine::Collider>();
    }
    Level level;
    game::SlowMoManager* slow = nullptr;
    game::Enemy* enemy = nullptr;
    engine::GameObject* platform = nullptr;
};

TEST_F(EnemyTest, OnlyThePlayerKnocksAStandingEnemyOffAndOnlyOnce) {
    game::Player& player = chartest::SpawnPlayer({5, 0, 0});
    game::Enemy& other = combattest::SpawnEnemy({-5, 0, 0});
    level.Frames(1);
    // Another enemy or a clone of the player (anything without a Player above it) does nothing.
    engine::GameObject& clone = engine::Instantiate(content::PlayerCloneTemplate(), Vector3(0, 0, 5), engine::math::Identity());
    level.Frames(1);
    // The trigger handler is called directly, so the result depends on the collider passed in and
    // not on a physics contact.
    enemy->OnTriggerEnter(*clone.GetComponentInChildren<game::PartOfBody>()->GetComponent<engine::Collider>());
    enemy->OnTriggerEnter(PartCollider(other, 0));
    EXPECT_FALSE(enemy->IsActivated());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    // The player: a short slow motion, the ragdoll on, the platform hidden.
    enemy->OnTriggerEnter(PartCollider(player, 7));
    EXPECT_TRUE(enemy->IsActivated());
    // No frame has run since the touch, so the handler itself must set 0.2.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.2f);
    EXPECT_FALSE(enemy->Animator()->enabled());
    EXPECT_FALSE(platform->activeSelf());
    // Thirty frames outlast the touch's slow motion, so the scale is back at 1 before the second
    // touch.
    level.Frames(30);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    // Pushed already: a second touch starts no second slow motion.
    enemy->OnTriggerEnter(PartCollider(player, 0));
    // Read before another frame runs, because a new request would lower the scale at once.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(EnemyTest, TheDriftBouncesAtTheBandEdgesAndANilDirectionCountsAsHeadingForMinusX) {
    struct Case {
        float dx, x, expected;
    };
    // Drift 0.5 at x 8 heads outwards and flips to -0.5, while -0.5 at x 8 already heads back and
    // is kept, so an enemy past the edge does not flip on every step.
    const Case cases[] = {
        {0.5f, 8, -0.5f}, {0.5f, 3, 0.5f}, {-0.5f, -8, 0.5f}, {-0.5f, 8, -0.5f}, {0, 8, 0}, {0, -8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " at " << c.x);
        enemy->transform().SetPosition({c.x, 0, 0});
        enemy->SetDirection({c.dx, 0});
        // A single step run by hand, so the enemy is still judged at the position just set.
        enemy->FixedUpdate();
        EXPECT_FLOAT_EQ(enemy->Direction().x, c.expected);
    }
    // The z band the same way, through the direction's y.
    enemy->transform().SetPosition({0, 0, 7.5f});
    enemy->SetDirection({0, 1});
    enemy->FixedUpdate();
    EXPECT_FLOAT_EQ(enemy->Direction().y, -1);
}

TEST_F(EnemyTest, ADriftingEnemyTurnsAtRandomAndIsGoneBelowTheLevel) {
    enemy->Push();
    EXPECT_TRUE(enemy->IsActivated());
    // The turn is random, so the test waits for a non-zero drift; the next check fails if the wait
    // ran out.
    level.RunUntil([&] { return enemy->Direction().x != 0; }, 9);
    EXPECT_NE(enemy->Direction().x, 0);
    EXPECT_GE(enemy->Direction().x, -1);
    EXPECT_LE(enemy->Direction().x, 1);
    // The reference reads false once the enemy is destroyed, when the raw pointer could no longer
    // be used.
    engine::Ref<game::Enemy> ref(enemy);
    enemy->DisableRagdoll();
    enemy->transform().SetPosition({0, -69, 0});
    level.Frames(2);
    EXPECT_FALSE(ref);
}

TEST_F(EnemyTest, PreparedForACutSceneAndExploded) {
    enemy->Push();
    level.Frames(3);
    // No part is cuttable after a push alone, so the components found below come from the
    // preparation.
    for (game::PartOfBody* p : chartest::Parts(*enemy)) EXPECT_EQ(game::CuttablePart::On(p->gameObject()), nullptr);
    game::Enemy& same = enemy->PrepareForCutScene();
    EXPECT_EQ(&same, enemy);
    level.Frames(1);
    EXPECT_FALSE(platform->activeSelf());
    EXPECT_TRUE(enemy->Animator()->enabled());
    EXPECT_EQ(enemy->Animator()->GetInteger("state"), 3);
    // With the root body gone, the main collider off and the part colliders only triggers, the
    // animator can pose the enemy without contacts pushing it.
    EXPECT_EQ(enemy->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_FALSE(enemy->_mainCollider->enabled());
    for (game::PartOfBody* p : chartest::Parts(*enemy)) {
        EXPECT_TRUE(p->GetComponent<engine::Collider>()->isTrigger());
        EXPECT_NE(game::CuttablePart::On(p->gameObject()), nullptr);
    }
    // Collected before the explosion, which leaves the parts without a parent and so out of reach
    // from the enemy.
    const std::vector<game::PartOfBody*> parts = chartest::Parts(*enemy);
    enemy->Explode({0, 0.5f, -1}, 8, 1);
    level.Frames(2);
    for (game::PartOfBody* p : parts) {
        EXPECT_EQ(p->transform().parent(), nullptr);
        EXPECT_FALSE(p->SkinnedRenderer->enabled());  // its piece flew off
    }
}

}  // namespace
