// Coins pay one coin once with their sparkle and sound; parachutes throw a player once per step,
// through the player's reaction and their own trigger alike, and ignore enemies.
#include "characters/CharacterTestSupport.h"
#include "characters/Enemy.h"
#include "level_objects/Coin.h"
#include "level_objects/Parachute.h"
#include "platform/physics/SphereCollider.h"

namespace {

using engine::Vector3;

// Shares a level, a launched player and a sparkle template among the pickup tests. The player and
// the template are held as plain pointers to objects created in the engine, so they are usable
// only after SetUp has run.
class PickupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = &chartest::SpawnPlayer({0, 0, 0});
        level.Frames(1);
        player->Push();
        // Coins are given this template rather than a live effect. What they show are copies,
        // which Sparkles recognises by name.
        sparkle = &engine::Engine::Current().CreateTemplate("Sparkle").AddComponent<engine::ParticleSystem>();
    }
    // Adds a sphere that reports overlaps without blocking the body, and returns it as a plain
    // Collider so that a test can also hand it straight to the player's reaction.
    engine::Collider& Trigger(engine::GameObject& o, float radius) {
        auto& s = o.AddComponent<engine::SphereCollider>();
        s.SetRadius(radius);
        s.SetIsTrigger(true);
        return s;
    }
    game::Coin& MakeCoin(const Vector3& at) {
        engine::GameObject& o = engine::GameObject::Create("Coin");
        o.transform().SetPosition(at);
        Trigger(o, 0.3f);
        auto& coin = o.AddComponent<game::Coin>();
        coin._coinPickVFX = sparkle;
        return coin;
    }
    int Sparkles() {
        int n = 0;
        // Adds 1 for a matching name and 0 otherwise. The "(Clone)" suffix keeps the template
        // itself, and particle systems from elsewhere, out of the count.
        for (auto* p : engine::FindObjectsOfType<engine::ParticleSystem>()) n += p->gameObject().name() == "Sparkle(Clone)";
        return n;
    }

    chartest::Level level;
    game::Player* player = nullptr;
    engine::ParticleSystem* sparkle = nullptr;
};

TEST_F(PickupsTest, ACoinTouchedBySeveralPartsInOneStepPaysOnce) {
    const int money = level.store->Money();
    game::Coin& a = MakeCoin({5, 0, 0});
    game::Coin& b = MakeCoin({6, 0, 0});
    // The coins are destroyed during the test, so they are watched through Refs, which turn false
    // once their object is gone. The plain references a and b must not be used after that frame.
    engine::Ref<game::Coin> first(&a), second(&b);
    engine::Collider& ta = *a.GetComponent<engine::Collider>();
    engine::Collider& tb = *b.GetComponent<engine::Collider>();
    const int sounds = level.audio->PlayCount();
    // Three parts touch coin a, one part touches both, all before the coins' removal.
    for (int i = 0; i < 3; ++i) player->PartOnTriggerEnter(ta);
    player->PartOnTriggerEnter(tb);
    // Four entries pay only 2: coin a is entered three times and coin b once. No frame runs in
    // between, so coin a still exists at its second and third entry and has to remember that it
    // was already collected.
    EXPECT_EQ(level.store->Money(), money + 2);
    EXPECT_EQ(level.hub->CoinsPicked, 2);
    EXPECT_EQ(level.audio->PlayCount(), sounds + 2);
    EXPECT_EQ(level.audio->LastPlayed(), game::AudioManager::SoundTypes::CoinPickUp);
    level.Frames(1);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(Sparkles(), 2);
    // The sparkles are cleared once they have played.
    level.Frames(static_cast<int>(game::Coin::kSparkleLife * 60) + 2);
    EXPECT_EQ(Sparkles(), 0);
}

TEST_F(PickupsTest, AFallingPlayerCollectsACoinInItsWay) {
    const int money = level.store->Money();
    // The coin lies 3 below the pelvis, in the path of the fall, so here the physics step has to
    // report the touch instead of a direct call.
    engine::Ref<game::Coin> coin(&MakeCoin(player->PartsManager()->Pelvis()->transform().position() - Vector3(0, 3, 0)));
    level.RunUntil([&] { return !coin; }, 3);
    EXPECT_FALSE(coin);
    EXPECT_EQ(level.store->Money(), money + 1);
}

TEST_F(PickupsTest, AParachuteThrowsOncePerStepAndAgainOnALaterEntry) {
    engine::GameObject& o = engine::GameObject::Create("Parachute");
    o.transform().SetPosition(player->PartsManager()->Pelvis()->transform().position() - Vector3(0, 4, 0));
    // The trigger added below is passed to the player's reaction, while the parachute's own
    // handler receives a body part. Both routes must end in the same once-per-step guard.
    auto& chute = o.AddComponent<game::Parachute>();
    chute._centre = &o.transform();
    chute._force = 20;
    engine::Collider& trigger = Trigger(o, 1.5f);
    // The player's reaction and the parachute's own trigger, for four parts in the same step.
    for (int i = 0; i < 4; ++i) {
        player->PartOnTriggerEnter(trigger);
        chute.OnTriggerEnter(*player->PartsManager()->Part(i)->GetComponent<engine::Collider>());
    }
    // The loop makes eight calls, two for each of four parts, with no frame between them, and they
    // add up to one throw. The particle count below must agree.
    EXPECT_EQ(chute.ThrowCount(), 1);
    EXPECT_EQ(level.particles->FallOnParachuteCount(), 1);
    EXPECT_EQ(level.audio->LastPlayed(), game::AudioManager::SoundTypes::Parachute);
    level.Frames(2);
    // The whole body has to rise, including parts that never took part in the calls above, so the
    // throw cannot act on the touched parts alone.
    for (auto* p : chartest::Parts(*player)) EXPECT_GT(p->RigigbodyVelocity().y, 0) << p->name();
    // The parachute stays and works again later.
    player->PartOnTriggerEnter(trigger);
    // Two frames have passed since the first throw, so the guard has to open again. A parachute
    // that remembered its first use for good would stay at 1.
    EXPECT_EQ(chute.ThrowCount(), 2);
}

TEST_F(PickupsTest, AParachuteIgnoresAnEnemyAndThrowsAFallingPlayerThroughItsOwnTrigger) {
    game::Enemy& enemy = *content::SpawnEnemy({10, 0, 0}).GetComponent<game::Enemy>();
    engine::GameObject& o = engine::GameObject::Create("Parachute");
    o.transform().SetPosition({-20, 0, 0});
    auto& chute = o.AddComponent<game::Parachute>();
    chute._force = 20;
    Trigger(o, 1.5f);
    level.Frames(1);
    // The enemy stands at x 10 and the parachute at x -20, so this direct call is the only contact
    // between them and the count of 0 speaks for the enemy alone.
    chute.OnTriggerEnter(*enemy.PartsManager()->Part(0)->GetComponent<engine::Collider>());
    EXPECT_EQ(chute.ThrowCount(), 0);

    // Moving the parachute 3 below the falling player leaves the next throw to a real overlap,
    // with no direct call to help it.
    o.transform().SetPosition(player->PartsManager()->Pelvis()->transform().position() - Vector3(0, 3, 0));
    level.RunUntil([&] { return chute.ThrowCount() > 0; }, 3);
    EXPECT_GE(chute.ThrowCount(), 1);
    level.Frames(2);
    EXPECT_GT(player->PartsManager()->Pelvis()->RigigbodyVelocity().y, 0);
}

}  // namespace
