// The weapon kinds' cut-scenes with their real templates: a falling player picks the kind, flies at
// a standing enemy and takes it apart; every kind ends with the enemy gone, the weapon removed, the
// player flying on as a ragdoll and the time scale back to 1. Then each kind's own steps.
#include <algorithm>
#include <map>
#include <set>

#include "CombatTestSupport.h"
#include "audio_fx/ParticleManager.h"
#include "characters/CuttablePart.h"
#include "characters/PartOfBody.h"
#include "characters/PartsManager.h"
#include "combat/Canister.h"
#include "combat/ChainBall.h"
#include "combat/CombatEvents.h"
#include "combat/WeaponPool.h"
#include "content/weapons/WeaponTemplates.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rope.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace {

using chartest::Level;
using engine::Vector3;
using Weapons = game::WeaponEquipper::Weapons;

// One fight from the pickup to the end, with what was seen on the way.
struct WeaponFight {
    Level level;
    game::Player* player = nullptr;
    engine::Ref<game::Enemy> enemy;
    engine::Ref<engine::GameObject> enemyObject;
    engine::Ref<game::Weapon> weapon;
    content::CombatRig rig;
    float hitTime = -1, endTime = -1;
    std::set<int> cutParts;
    std::vector<std::string> events;

    engine::Ref<game::WeaponPool> pool;

    // `pooled`: the weapon comes from a weapon pool made with the level, as a pickup's does, and its
    // effects from the copies the level's particle manager made then.
    explicit WeaponFight(Weapons kind, const Vector3& enemyAt = {0, 0, 0}, bool pooled = false) {
        game::CombatEvents::listener = [this](const game::CombatEvent& e) { events.push_back(e.name); };
        enemy = &combattest::SpawnEnemy(enemyAt);
        enemyObject = &enemy->gameObject();
        player = &chartest::SpawnPlayer(enemyAt + Vector3(0.5f, 8, 0));
        rig = content::BuildCombatRig(player);
        player->_weaponEquipper->_weaponPrefabs = content::WeaponPrefabs();
        if (pooled) {
            // The level's particle manager keeps the weapon's effects, made with the pool.
            engine::GameObject::Create("ParticleManager").AddComponent<game::ParticleManager>();
            pool = &engine::GameObject::Create("WeaponPool").AddComponent<game::WeaponPool>();
            const game::Weapon& templ = *player->_weaponEquipper->_weaponPrefabs->Template(kind);
            pool->Fill(templ, templ.IsTwoHanded() ? 2 : 1);
        }
        level.Frames(1);
        player->Push();
        player->EquipWeapon(kind);
        weapon = player->_weaponEquipper->FirstWeapon();
    }
    ~WeaponFight() { game::CombatEvents::listener = nullptr; }

    game::PartsManager* EnemyParts() const {
        return enemyObject ? enemyObject->GetComponentInChildren<game::PartsManager>(true) : nullptr;
    }
    // Runs until the weapon is gone (or `seconds` of game time), noting cuts on the way.
    bool Play(float seconds = 15) {
        return level.RunUntil(
            [&] {
                if (hitTime < 0 && weapon && weapon->IsAttacking()) hitTime = engine::Time::time();
                if (game::PartsManager* parts = EnemyParts())
                    for (int i = 0; i < 15; ++i)
                        if (game::PartOfBody* p = parts->Part(i); p && p->IsCut()) cutParts.insert(i);
                if (!weapon && endTime < 0) endTime = engine::Time::time();
                return !weapon;
            },
            seconds);
    }
};

class EveryKind : public ::testing::TestWithParam<Weapons> {};

}  // namespace

TEST_P(EveryKind, TakesTheEnemyApartAndLeavesThePlayerFlyingAtNormalSpeed) {
    WeaponFight f(GetParam());
    ASSERT_TRUE(f.weapon) << "the kind has a template";
    ASSERT_TRUE(f.Play());
    EXPECT_GT(f.hitTime, 0) << "it attacked";
    EXPECT_FALSE(f.enemy) << "no enemy is left";
    EXPECT_FALSE(f.player->_weaponEquipper->HasWeapon());
    EXPECT_FALSE(f.player->IsUsingWeapon());
    f.level.Frames(30);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(f.rig.weaponCamera->Current(), nullptr);
    EXPECT_FALSE(f.player->IsFrozen());
    EXPECT_TRUE(f.player->JoystickEnable() || !f.player->IsDead());
}

// A death in the middle of the cut-scene, then a revival: nothing of the fight holds the body
// (frozen, kinematic, animated, slowed, steered on the root's body), and it falls and comes to rest
// on the floor below like any ragdoll.
TEST_P(EveryKind, CutShortByADeathAndARevivalTheBodyIsAPlainRagdollThatComesToRest) {
    WeaponFight f(GetParam());
    engine::GameObject& floor = engine::GameObject::Create("Floor");
    floor.transform().SetPosition({0, -65, 0});
    floor.AddComponent<engine::BoxCollider>().SetSize({200, 10, 200});
    ASSERT_TRUE(f.level.RunUntil([&] { return f.weapon && f.weapon->IsAttacking(); }, 8));
    f.level.Frames(20);
    f.player->Die();
    f.level.Frames(10);  // the flail lets go a tenth of a second late
    f.player->Revive();
    f.level.Frames(2);
    EXPECT_FALSE(f.weapon);
    EXPECT_FALSE(f.player->IsUsingWeapon());
    EXPECT_FALSE(f.player->IsFrozen());
    EXPECT_FALSE(f.player->Animator()->enabled());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    game::PartOfBody* pelvis = f.player->PartsManager()->Part(0);
    EXPECT_EQ(f.player->CurrentRigidbodyToMove(), pelvis->Rigidbody());
    for (game::PartOfBody* p : f.player->PartsManager()->Parts()) {
        if (p && !p->IsCut()) {
            EXPECT_FALSE(p->IsKinematic()) << p->gameObject().name();
        }
    }
    const float from = engine::Time::time();
    EXPECT_TRUE(f.level.RunUntil(
        [&] {
            return engine::Time::time() > from + 1 && pelvis->transform().position().y < -55 &&
                   glm::length(pelvis->RigigbodyVelocity()) <= 0.4f;
        },
        12))
        << "the pelvis is at " << pelvis->transform().position().y << ", moving at "
        << glm::length(pelvis->RigigbodyVelocity());
}

// A weapon taken from the copies a level prepares fights as one made on the spot: the same attack
// and end, the same events and cuts, the player at the same place afterwards (to a centimetre: the
// copy's bodies have waited in the physics world since the level loaded, which orders Bullet's
// work a little differently).
TEST_P(EveryKind, TakenFromTheLevelsPreparedCopiesItFightsAsAFreshlyMadeOne) {
    struct Trace {
        float hitTime, endTime;
        std::set<int> cutParts;
        std::vector<std::string> events;
        Vector3 pelvis;
    };
    auto play = [](bool pooled) {
        WeaponFight f(GetParam(), {0, 0, 0}, pooled);
        EXPECT_TRUE(f.weapon);
        if (pooled) {
            EXPECT_EQ(f.pool->Waiting(*f.player->_weaponEquipper->_weaponPrefabs->Template(GetParam())), 0)
                << "the copies were taken";
        }
        EXPECT_TRUE(f.Play());
        f.level.Frames(30);
        return Trace{f.hitTime, f.endTime, f.cutParts, f.events, f.player->PartsManager()->Part(0)->transform().position()};
    };
    const Trace fresh = play(false);
    const Trace pooled = play(true);
    EXPECT_GT(fresh.hitTime, 0);
    EXPECT_EQ(pooled.hitTime, fresh.hitTime);
    EXPECT_EQ(pooled.endTime, fresh.endTime);
    EXPECT_EQ(pooled.cutParts, fresh.cutParts);
    EXPECT_EQ(pooled.events, fresh.events);
    EXPECT_LT(glm::distance(pooled.pelvis, fresh.pelvis), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind, ::testing::Values(Weapons::Saw, Weapons::Shotgun, Weapons::GrenadeLauncher, Weapons::Canister,
                                                                    Weapons::Katana, Weapons::ChainBall, Weapons::Nunchucks,
                                                                    Weapons::EnemyLimb),
                         [](const auto& info) { return std::string(game::WeaponEquipper::WeaponName(info.param)); });

TEST(WeaponKinds, TheKatanaCutsEveryPartInItsOrderAndEndsAfterItsSteps) {
    WeaponFight f(Weapons::Katana);
    std::vector<int> order;
    f.level.RunUntil(
        [&] {
            if (f.hitTime < 0 && f.weapon && f.weapon->IsAttacking()) f.hitTime = engine::Time::time();
            if (game::PartsManager* parts = f.EnemyParts())
                for (int i = 0; i < 15; ++i)
                    if (game::PartOfBody* p = parts->Part(i); p && p->IsCut() && !f.cutParts.count(i)) {
                        f.cutParts.insert(i);
                        order.push_back(i);
                    }
            return !f.weapon;
        },
        15);
    ASSERT_FALSE(f.weapon);
    // Left arm, right arm, head and torso, then the pelvis and legs: all fifteen, in groups.
    ASSERT_EQ(order.size(), 15u);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 3), (std::vector<int>{9, 10, 11}));
    EXPECT_EQ(std::vector<int>(order.begin() + 3, order.begin() + 6), (std::vector<int>{12, 13, 14}));
    EXPECT_EQ(order[14], 6);
    // From the hit to the end: 0.01 + 0.15 + 0.25 + 0.6 + 0.6 + 0.4 + 0.45 scaled seconds (to a frame).
    EXPECT_NEAR(engine::Time::time() - f.hitTime, 2.46f, 0.12f);
}

TEST(WeaponKinds, TheChainsawLeavesThePelvisAndLegsStandingAsNoEnemy) {
    WeaponFight f(Weapons::Saw);
    ASSERT_TRUE(f.Play());
    ASSERT_TRUE(f.enemyObject) << "the legs stay in the level";
    EXPECT_EQ(f.enemyObject->GetComponent<game::Enemy>(), nullptr);
    for (int i : {7, 8, 9, 10, 11, 12, 13, 14}) EXPECT_TRUE(f.cutParts.count(i)) << "part " << i;
    for (int i : {0, 1, 2, 3, 4, 5, 6}) EXPECT_FALSE(f.cutParts.count(i)) << "part " << i;
    // With the first arm cut after 1 s: 3.6 scaled seconds from the hit to the end.
    EXPECT_NEAR(f.endTime - f.hitTime, 3.6f, 0.12f);
}

TEST(WeaponKinds, TheNunchucksBladeCutsWhatItSweepsAndALegAlreadyCutIsLeftAlone) {
    WeaponFight f(Weapons::Nunchucks);
    // A leg cut before the fight: the final cuts pass over it.
    bool preCut = false;
    f.level.RunUntil(
        [&] {
            if (f.weapon && f.weapon->IsAttacking() && f.enemy && f.enemy->IsPrepared() && !preCut) {
                game::PartOfBody* calf = f.EnemyParts()->Part(5);
                calf->CutCurrentPart();
                preCut = true;
            }
            return preCut;
        },
        6);
    ASSERT_TRUE(preCut);
    ASSERT_TRUE(f.Play());
    // The blade took some of the offered parts on its own; the pelvis and legs were cut at the end.
    int swept = 0;
    for (int i : {7, 8, 9, 10, 11, 12, 13, 14}) swept += f.cutParts.count(i) ? 1 : 0;
    EXPECT_GT(swept, 0);
    for (int i : {0, 1, 2, 3, 4, 6}) EXPECT_TRUE(f.cutParts.count(i)) << "part " << i;
}

TEST(WeaponKinds, TheCanisterSetsOnFireThePartsBelowItsFractionalCount) {
    struct Case {
        float count;
        int parts, burning;
    };
    const Case cases[] = {{4, 15, 4}, {4.5f, 15, 5}, {0, 15, 0}, {-1, 15, 0}, {20, 15, 15}, {0.1f, 15, 1}};
    for (const Case& c : cases) EXPECT_EQ(game::Canister::BurningParts(c.count, c.parts), c.burning) << c.count;
    // The shuffle moves the parts round and keeps every one.
    std::vector<int> order(15);
    for (int i = 0; i < 15; ++i) order[static_cast<std::size_t>(i)] = i;
    game::Canister::ShuffleArray(order);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 15; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
}

// An enemy that leaves the level in the middle of a cut-scene: the rest of the scene passes over it
// and the player gets its body and normal speed back all the same.
TEST(WeaponKinds, AnEnemyGoneInTheMiddleOfTheCutSceneLeavesTheFightEndingAsUsual) {
    for (Weapons kind : {Weapons::Katana, Weapons::Shotgun, Weapons::Canister, Weapons::ChainBall, Weapons::EnemyLimb}) {
        SCOPED_TRACE(game::WeaponEquipper::WeaponName(kind));
        WeaponFight f(kind);
        ASSERT_TRUE(f.level.RunUntil([&] { return f.weapon && f.weapon->IsAttacking(); }, 8));
        f.level.engine->RunFrames(20);
        if (f.enemyObject) engine::Destroy(*f.enemyObject);
        ASSERT_TRUE(f.Play());
        f.level.Frames(40);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
        EXPECT_FALSE(f.player->IsFrozen());
        EXPECT_FALSE(f.player->IsUsingWeapon());
    }
}

TEST(WeaponKinds, TakenAwayBeforeItsAttackTheFlailsChainGoesAndTheBareHandGivesTheHandBack) {
    {
        WeaponFight f(Weapons::ChainBall, {20, 0, 0});  // no enemy within reach
        auto* flail = dynamic_cast<game::ChainBall*>(f.weapon.get());
        ASSERT_NE(flail, nullptr);
        f.level.Frames(30);
        std::vector<engine::Ref<engine::GameObject>> pieces = flail->FlyChainObjects();
        ASSERT_GE(pieces.size(), 2u);
        EXPECT_EQ(pieces.front()->transform().parent(), nullptr);  // the ball hangs free in the scene
        auto* rope = pieces.back()->GetComponent<engine::Rope>();
        ASSERT_NE(rope, nullptr);
        EXPECT_TRUE(rope->built());
        f.player->RemoveWeapon();
        f.level.Frames(2);
        EXPECT_TRUE(f.weapon) << "the flail lives a tenth of a second on";
        f.level.Frames(12);
        EXPECT_FALSE(f.weapon);
        for (auto& piece : pieces) EXPECT_FALSE(piece);
    }
    {
        WeaponFight f(Weapons::EnemyLimb, {20, 0, 0});
        game::PartOfBody* hand = f.player->PartsManager()->Part(14);
        ASSERT_TRUE(hand->SkinnedRenderer);
        EXPECT_FALSE(hand->SkinnedRenderer->enabled());  // the weapon is the hand now
        f.player->RemoveWeapon();
        f.level.Frames(1);
        EXPECT_TRUE(hand->SkinnedRenderer->enabled());
    }
}
