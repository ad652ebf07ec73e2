// The level's character pool: sized from its spawners and portals on the first frame, copies parked
// out of play; a copy taken from it plays as a new instance does, and one that comes back whole is
// reset for the next spawn, while one cut apart is not reused and a dry pool makes more in play.
#include <string>

#include "CharacterTestSupport.h"
#include "characters/CharacterPool.h"
#include "characters/ClonePortal.h"
#include "characters/Enemy.h"
#include "characters/ParentConnector.h"
#include "characters/PlayerClone.h"
#include "combat/EnemySpawner.h"
#include "content/weapons/FightPrefabs.h"
#include "platform/engine/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Animator.h"
#include "save/BodyPartIndex.h"

namespace {

using engine::Vector3;
using game::CharacterPool;

// One skin on every part, so that two copies wear the same dress.
content::EnemyPlacement Clown() {
    content::EnemyPlacement p;
    for (int i = 0; i < game::kBodyPartCount; ++i) p.skin.At(i) = static_cast<game::SkinName>(2);
    return p;
}

// What play shows of a character, its parts relative to its root.
struct Seen {
    std::vector<Vector3> parts;
    std::vector<int> flags;  // per part: kinematic, broken, skin shown, skeleton shown, layer
    bool animator = false, connector = false, frozen = false;
    float maxFall = 0, scale = 0;
};

Seen Look(game::Human& h) {
    Seen s;
    const Vector3 root = h.transform().position();
    for (game::PartOfBody* p : chartest::Parts(h)) {
        s.parts.push_back(p->transform().position() - root);
        s.flags.push_back(p->IsKinematic());
        s.flags.push_back(p->IsSkeletion());
        s.flags.push_back(p->SkinnedRenderer && p->SkinnedRenderer->enabled());
        s.flags.push_back(p->SkeletionskinnedRenderer && p->SkeletionskinnedRenderer->enabled());
        s.flags.push_back(p->gameObject().layer());
    }
    s.animator = h.Animator() && h.Animator()->enabled();
    s.connector = h.GetComponent<game::ParentConnector>() && h.GetComponent<game::ParentConnector>()->enabled();
    s.frozen = h.IsFrozen();
    s.maxFall = h.CurrentMaxFallSpeed();
    s.scale = h.transform().localScale().x;
    return s;
}

void ExpectSame(const Seen& a, const Seen& b, float tolerance) {
    ASSERT_EQ(a.parts.size(), b.parts.size());
    for (std::size_t i = 0; i < a.parts.size(); ++i)
        EXPECT_LT(glm::distance(a.parts[i], b.parts[i]), tolerance) << "part " << i;
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_EQ(a.animator, b.animator);
    EXPECT_EQ(a.connector, b.connector);
    EXPECT_EQ(a.frozen, b.frozen);
    EXPECT_FLOAT_EQ(a.maxFall, b.maxFall);
    EXPECT_FLOAT_EQ(a.scale, b.scale);
}

bool Parked(engine::GameObject& o) {
    if (o.layer() != engine::Layers::Parked) return false;
    for (auto* r : o.GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
        if (r->enabled()) return false;
    return true;
}

class CharacterPoolTest : public ::testing::Test {
protected:
    void SetUp() override { pool = &engine::GameObject::Create("CharacterPool").AddComponent<CharacterPool>(); }

    chartest::Level level;
    CharacterPool* pool = nullptr;
};

TEST_F(CharacterPoolTest, TheFirstFrameMakesWhatTheSpawnersAndPortalsCanAskForAndParksIt) {
    struct Case {
        const char* what;
        engine::GameObject* templ;
        int expected;
    };
    auto spawner = [](int count, bool active) { return content::MakeEnemySpawner(Clown(), count, active)._enemyPrefab.get(); };
    auto& portal = engine::GameObject::Create("ClonePortal").AddComponent<game::ClonePortal>();
    portal._clone = &content::PlayerCloneTemplate();
    portal._count = 3;
    engine::GameObject& later = engine::GameObject::Create("SwitchedOnLater");
    later.SetActive(false);
    const Case cases[] = {
        {"a spawner of 3", spawner(3, true), 3},
        {"a negative count spawns one", spawner(-2, true), 1},
        {"a spawner of none", spawner(0, true), 0},
        {"an inactive spawner", spawner(3, false), 0},
        {"a spawner of 40, at most", spawner(40, true), CharacterPool::kMaxCopies},
        {"a crashing spawner", content::MakeCrashingEnemySpawner({0, 20, 0}, {8, 2, 8}, {0, 12, 0}, Clown())._enemyPrefab.get(), 1},
        {"a crashing spawner switched on later",
         content::MakeCrashingEnemySpawner({0, 20, 0}, {8, 2, 8}, {0, 12, 0}, Clown(), &later.transform())._enemyPrefab.get(), 1},
        {"an x3 portal", portal._clone.get(), 2},
    };
    level.Frames(2);  // made and parked, then a step asleep
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pool->size(*c.templ), c.expected);
        EXPECT_EQ(pool->inUse(*c.templ), 0);
    }
    // Parked: on the Parked layer, unseen, inert; not counted as in play.
    for (game::Enemy* e : engine::FindObjectsOfType<game::Enemy>()) {
        EXPECT_TRUE(Parked(e->gameObject()));
        EXPECT_FALSE(e->enabled());
        EXPECT_FALSE(e->IsActivated());
    }
    auto clones = engine::FindObjectsOfType<game::PlayerClone>();
    ASSERT_EQ(clones.size(), 2u);
    for (game::PlayerClone* clone : clones) {
        EXPECT_TRUE(Parked(clone->gameObject()));
        EXPECT_TRUE(clone->PartsManager()->Pelvis()->Rigidbody()->IsSleeping());  // a ragdoll, kept still
    }
    // Spawning in play makes no object.
    const std::size_t objects = engine::Engine::Current().objectCount();
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& made = CharacterPool::Spawn(*cases[0].templ, {0, 30, 0}, engine::math::Identity());
        EXPECT_FALSE(Parked(made));
        EXPECT_TRUE(made.GetComponent<game::Enemy>()->enabled());
    }
    EXPECT_EQ(pool->inUse(*cases[0].templ), 3);
    EXPECT_EQ(engine::Engine::Current().objectCount(), objects);
}

TEST_F(CharacterPoolTest, AnEnemyFromThePoolPlaysAsANewOne) {
    engine::GameObject& templ = content::EnemyTemplateFor(Clown());
    pool->Fill(templ, 1);
    level.Frames(1);
    ASSERT_EQ(pool->size(templ), 1);
    auto* pooled = CharacterPool::Spawn(templ, {0, 40, 0}, engine::math::Identity()).GetComponent<game::Enemy>();
    auto* fresh = engine::Instantiate(templ, {30, 40, 0}, engine::math::Identity()).GetComponent<game::Enemy>();
    ASSERT_TRUE(pooled && fresh);
    EXPECT_EQ(pool->inUse(templ), 1);
    level.Frames(1);
    ExpectSame(Look(*pooled), Look(*fresh), 1e-4f);
    // The spawners' push, then a second of falling, one part broken on the way.
    for (game::Enemy* e : {pooled, fresh}) e->Push();
    level.Frames(2);
    for (game::Enemy* e : {pooled, fresh}) e->EnableSpeedUp();
    level.Frames(30);
    for (game::Enemy* e : {pooled, fresh}) e->PartsManager()->Part(game::kHead)->Skeletion();
    level.Frames(30);
    EXPECT_TRUE(pooled->IsActivated() && fresh->IsActivated());
    EXPECT_LT(pooled->PartsManager()->Pelvis()->transform().position().y, 39);
    ExpectSame(Look(*pooled), Look(*fresh), 1e-3f);
}

// A level's random draws (spawn points, turns, skins) come out as they did before it had a pool.
TEST_F(CharacterPoolTest, MakingCopiesDrawsNothingAndASpawnDrawsAsANewInstanceDoes) {
    engine::GameObject& templ = content::EnemyTemplateFor({});  // a skin drawn at random when it wakes
    const engine::Random::State before = engine::Random::Save();
    pool->Fill(templ, 2);
    EXPECT_TRUE(engine::Random::Save() == before);
    level.Frames(1);
    const engine::Random::State start = engine::Random::Save();
    CharacterPool::Spawn(templ, {0, 40, 0}, engine::math::Identity());
    const float afterPooled = engine::Random::Value();
    engine::Random::Restore(start);
    engine::Instantiate(templ, {0, 40, 0}, engine::math::Identity());
    EXPECT_EQ(engine::Random::Value(), afterPooled);
}

TEST_F(CharacterPoolTest, ACopyBackFromPlayWholeIsResetForTheNextSpawn) {
    level.hub->Player = &chartest::SpawnPlayer({0, 100, 0});
    struct Case {
        const char* what;
        engine::GameObject* templ;
    };
    const Case cases[] = {{"an enemy", &content::EnemyTemplateFor(Clown())}, {"a clone", &content::PlayerCloneTemplate()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pool->Fill(*c.templ, 1);
        level.Frames(1);
        engine::GameObject& first = CharacterPool::Spawn(*c.templ, {0, 40, 0}, engine::math::Identity());
        auto& h = *first.GetComponent<game::Human>();
        const Seen fresh = Look(h);
        // Played: pushed, shaken and burning, a part broken, frozen, scaled; then it leaves play.
        h.Push();
        level.Frames(20);
        h.PartsManager()->Part(game::kLeftHand)->SetShake();
        h.PartsManager()->Part(game::kRightHand)->SetFire();
        h.PartsManager()->Part(game::kHead)->Skeletion();
        h.FreezeCharacter();
        first.transform().SetLocalScale(Vector3(0.5f));
        level.Frames(5);
        CharacterPool::Remove(first);
        EXPECT_TRUE(Parked(first));
        EXPECT_EQ(pool->inUse(*c.templ), 0);
        level.Frames(120);  // a shake or a burn would have ended by now
        EXPECT_TRUE(Parked(first));
        for (game::PartOfBody* p : chartest::Parts(h)) EXPECT_TRUE(p->IsKinematic() || p->Rigidbody()->IsSleeping());

        engine::GameObject& second = CharacterPool::Spawn(*c.templ, {10, 60, 0}, engine::math::Identity());
        ASSERT_EQ(&second, &first);
        EXPECT_EQ(second.transform().position(), Vector3(10, 60, 0));
        ExpectSame(Look(h), fresh, 1e-4f);
        if (auto* e = dynamic_cast<game::Enemy*>(&h)) {
            EXPECT_FALSE(e->IsActivated());
        }
        level.Frames(1);
        EXPECT_TRUE(second.GetComponentsInChildren<engine::ParticleSystem>(true).empty()) << "the effects stay behind";
        CharacterPool::Remove(second);
    }
}

TEST_F(CharacterPoolTest, ACopyCutApartIsNotReusedAndADryPoolMakesMoreInPlay) {
    engine::GameObject& templ = content::EnemyTemplateFor(Clown());
    pool->Fill(templ, 1);
    level.Frames(1);
    engine::Ref<engine::GameObject> cut(&CharacterPool::Spawn(templ, {0, 40, 0}, engine::math::Identity()));
    cut->GetComponent<game::Enemy>()->PrepareForCutScene();
    CharacterPool::Remove(*cut);
    level.Frames(1);
    EXPECT_FALSE(cut);
    EXPECT_EQ(pool->size(templ), 0);
    chartest::LogCapture log;
    const std::size_t objects = engine::Engine::Current().objectCount();
    engine::GameObject& a = CharacterPool::Spawn(templ, {0, 40, 0}, engine::math::Identity());
    engine::GameObject& b = CharacterPool::Spawn(templ, {5, 40, 0}, engine::math::Identity());
    EXPECT_NE(&a, &b);
    EXPECT_GT(engine::Engine::Current().objectCount(), objects);
    int lines = 0;
    for (const std::string& l : log.lines) lines += l.find("Character pool: no free copy of Enemy") != std::string::npos;
    EXPECT_EQ(lines, 1) << log.All();
    // Made in play, they go as before.
    engine::Ref<engine::GameObject> gone(&a);
    CharacterPool::Remove(a);
    level.Frames(1);
    EXPECT_FALSE(gone);
}

// Portals share one clone template, so the pool may hand a copy that left play to another portal:
// a portal lists neither its clone parked again nor the copy once the other portal has taken it.
TEST_F(CharacterPoolTest, APortalListsOnlyItsOwnClonesInPlayThoughThePoolReusesTheirCopies) {
    level.hub->Player = &chartest::SpawnPlayer({0, 100, 0});
    engine::GameObject& templ = content::PlayerCloneTemplate();
    pool->Fill(templ, 1);
    level.Frames(2);  // set up and parked; the portals come after, so that the pool holds that one copy
    auto portal = [&templ] {
        auto& p = engine::GameObject::Create("ClonePortal").AddComponent<game::ClonePortal>();
        p._clone = &templ;
        p._count = 2;
        return &p;
    };
    game::ClonePortal* first = portal();
    game::ClonePortal* second = portal();
    level.Frames(1);
    first->Clone();
    const std::vector<engine::GameObject*> made = first->Clones();
    ASSERT_EQ(made.size(), 1u);
    level.Frames(2);
    CharacterPool::Remove(*made[0]);
    ASSERT_EQ(pool->inUse(templ), 0);
    ASSERT_EQ(pool->size(templ), 1);  // parked again, not destroyed
    EXPECT_TRUE(first->Clones().empty());

    second->Clone();
    EXPECT_EQ(second->Clones(), made);  // the same copy again
    EXPECT_TRUE(first->Clones().empty());
}

}  // namespace
