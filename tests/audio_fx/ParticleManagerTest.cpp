// The particle pool: filled on the first frame, used in rotation, restarts the oldest effect.
#include <gtest/gtest.h>

#include "audio_fx/ParticleManager.h"
#include "level_objects/Coin.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/render/NullRenderSystem.h"
#include "platform/render/ParticleSystem.h"

using game::ParticleManager;
using game::PooledParticle;

namespace {

class ParticleManagerTest : public ::testing::Test {
protected:
    // A template effect: a one-shot burst, as the content's looks make them.
    PooledParticle& Template(const char* name) {
        engine::GameObject& t = e.CreateTemplate(name);
        auto& ps = t.AddComponent<engine::ParticleSystem>();
        ps.looping = false;
        ps.rateOverTime = 0;
        ps.bursts = {{0, 12}};
        return t.AddComponent<PooledParticle>();
    }
    ParticleManager& Make(int hits, int falls, int parachutes) {
        engine::GameObject& o = engine::GameObject::Create("ParticleManager");
        o.SetActive(false);
        auto& m = o.AddComponent<ParticleManager>();
        m._hit = {&Template("Hit"), hits};
        m._fall = {&Template("Fall"), falls};
        m._fallOnParachute = {&Template("FallOnParachute"), parachutes};
        o.SetActive(true);
        return m;
    }

    engine::Engine e;
};

TEST_F(ParticleManagerTest, PoolsAreFilledOnTheFirstFrameWithInactiveChildren) {
    ParticleManager& m = Make(3, 2, 1);
    EXPECT_EQ(ParticleManager::Instance.get(), &m);
    EXPECT_EQ(m.hitParticles().size(), 0);
    e.Frame(1 / 60.f);
    ASSERT_EQ(m.hitParticles().size(), 3);
    EXPECT_EQ(m.fallParticles().size(), 2);
    EXPECT_EQ(m.fallOnParachuteParticles().size(), 1);
    for (int i = 0; i < m.hitParticles().made(); ++i) {
        engine::GameObject* p = m.hitParticles().Copy(i);
        EXPECT_EQ(p->transform().parent(), &m.transform());
        EXPECT_FALSE(p->activeSelf());
        EXPECT_NE(p->GetComponent<PooledParticle>(), nullptr);
    }
}

TEST_F(ParticleManagerTest, APoolOfThreeAskedFourTimesPlaysOneTwoThreeOne) {
    ParticleManager& m = Make(3, 1, 1);
    e.Frame(1 / 60.f);
    std::vector<PooledParticle*> order;
    for (int i = 0; i < m.hitParticles().made(); ++i)
        order.push_back(m.hitParticles().Copy(i)->GetComponent<PooledParticle>());
    const engine::Vector3 points[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    std::size_t created = e.objectCount();
    for (const auto& p : points) {
        m.Hit(p);
        e.Frame(1 / 60.f);
    }
    EXPECT_EQ(e.objectCount(), created);  // nothing made during play
    EXPECT_EQ(order[0]->plays(), 2);
    EXPECT_EQ(order[1]->plays(), 1);
    EXPECT_EQ(order[2]->plays(), 1);
    EXPECT_EQ(order[0]->transform().position(), points[3]);  // the fourth request moved the first effect
    EXPECT_EQ(order[1]->transform().position(), points[1]);
    EXPECT_EQ(m.hitParticles().Next(), &order[1]->gameObject());
    EXPECT_EQ(m.HitCount(), 4);
}

TEST_F(ParticleManagerTest, ARestartedEffectPlaysFromItsBeginningWhileStillRunning) {
    e.AddSystem<engine::NullRenderSystem>();  // particles are simulated by the render system
    ParticleManager& m = Make(1, 1, 1);
    e.Frame(1 / 60.f);
    m.Fall({0, 0, 0});
    e.RunFrames(20);
    auto* ps = m.fallParticles().Next()->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(ps->gameObject().activeInHierarchy());
    float before = ps->time();
    EXPECT_GT(before, 0.2f);
    EXPECT_GT(ps->particleCount(), 0);
    m.Fall({5, 0, 0});
    EXPECT_LT(ps->time(), before);
    e.Frame(1 / 60.f);
    EXPECT_EQ(ps->particleCount(), 12);  // the burst again, all new
    EXPECT_EQ(ps->transform().position(), engine::Vector3(5, 0, 0));
}

TEST_F(ParticleManagerTest, RequestsWithoutTemplatesOrBeforeTheFirstFrameAreCountedAndPlayNothing) {
    auto& m = engine::GameObject::Create("ParticleManager").AddComponent<ParticleManager>();
    m.Hit({1, 2, 3});
    m.FallOnParachute({1, 2, 3});
    e.Frame(1 / 60.f);
    m.Fall({0, 0, 0});
    EXPECT_EQ(m.HitCount(), 1);
    EXPECT_EQ(m.FallCount(), 1);
    EXPECT_EQ(m.FallOnParachuteCount(), 1);
    EXPECT_EQ(m.hitParticles().size(), 0);
}

TEST_F(ParticleManagerTest, CoinSparklesPlayFromCopiesMadeOnTheFirstFrameAndArePutAwayAfterTheirLife) {
    engine::GameObject& t = e.CreateTemplate("Sparkle");
    auto& sparkle = t.AddComponent<engine::ParticleSystem>();
    sparkle.looping = true;  // it must be put away, not left to end
    for (int i = 0; i < 3; ++i) engine::GameObject::Create("Coin").AddComponent<game::Coin>()._coinPickVFX = &sparkle;
    ParticleManager& m = Make(1, 1, 1);
    e.RunFrames(1);
    ASSERT_EQ(m.OnceCopies(sparkle), 3);  // one per coin of the level, up to kOnceCopies
    auto copies = [&] {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* c : m.transform().children())
            if (c->gameObject().name() == "Sparkle(Clone)") out.push_back(&c->gameObject());
        return out;
    };
    auto playingAt = [&](const engine::Vector3& p) {
        int n = 0;
        for (engine::GameObject* c : copies()) n += c->activeSelf() && c->transform().position() == p;
        return n;
    };
    const auto made = copies();
    ASSERT_EQ(made.size(), 3u);
    for (engine::GameObject* c : made) EXPECT_FALSE(c->activeSelf());

    const engine::Vector3 at[4] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        ParticleManager::PlayOnce(sparkle, at[i], 2);
        e.RunFrames(6);
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(playingAt(at[i]), 1) << i;
    // A fourth while all three play: the first one moves, nothing is made.
    ParticleManager::PlayOnce(sparkle, at[3], 2);
    EXPECT_EQ(playingAt(at[0]), 0);
    EXPECT_EQ(playingAt(at[3]), 1);
    EXPECT_EQ(copies(), made);
    // Each is put away two seconds after it started.
    e.RunFrames(110);
    EXPECT_EQ(playingAt(at[1]), 0);
    EXPECT_EQ(playingAt(at[3]), 1);
    e.RunFrames(20);
    for (engine::GameObject* c : made) EXPECT_FALSE(c->activeSelf());

    // A template the level did not declare plays a fresh copy, removed after its life.
    engine::GameObject& other = e.CreateTemplate("Other");
    other.AddComponent<engine::ParticleSystem>();
    ParticleManager::PlayOnce(*other.GetComponent<engine::ParticleSystem>(), at[0], 1);
    EXPECT_NE(engine::Find("Other(Clone)"), nullptr);
    e.RunFrames(70);
    EXPECT_EQ(engine::Find("Other(Clone)"), nullptr);
}

}  // namespace

namespace {

TEST_F(ParticleManagerTest, SpawnedEffectsComeFromKeptCopiesPlacedAndDrawingAsNewInstances) {
    engine::GameObject& t = e.CreateTemplate("Flash");
    t.transform().SetLocalPosition({0, 1, 0});
    t.transform().SetLocalScale(engine::Vector3(2));
    auto& flash = t.AddComponent<engine::ParticleSystem>();
    ParticleManager& m = Make(1, 1, 1);
    e.RunFrames(1);
    m.PrepareEffect(flash, 2);
    ASSERT_EQ(m.EffectCopies(flash), 2);
    engine::GameObject& holder = engine::GameObject::Create("Holder");
    holder.transform().SetPosition({5, 0, 0});

    // A fresh instance and a kept copy stand alike and leave the game's source alike.
    engine::Random::Seed(11);
    engine::GameObject& fresh = engine::Instantiate(t, &holder.transform());
    const int afterFresh = engine::Random::Range(0, 1 << 30);
    engine::Random::Seed(11);
    const game::SpawnedEffect a = ParticleManager::Spawn(flash, &holder.transform());
    EXPECT_EQ(engine::Random::Range(0, 1 << 30), afterFresh);
    ASSERT_NE(a.get(), nullptr);
    EXPECT_NE(a.lease, 0u);
    EXPECT_EQ(a.get()->transform().parent(), &holder.transform());
    EXPECT_EQ(a.get()->transform().position(), fresh.transform().position());
    EXPECT_EQ(a.get()->transform().lossyScale(), fresh.transform().lossyScale());
    EXPECT_TRUE(a.get()->activeInHierarchy());
    EXPECT_TRUE(a.get()->GetComponent<engine::ParticleSystem>()->isPlaying());
    engine::Destroy(fresh);

    // At a point, then both in use: the third takes back the one taken longest ago, whose stale end
    // is then ignored.
    const game::SpawnedEffect b = ParticleManager::Spawn(flash, {1, 2, 3}, engine::math::Identity(), nullptr);
    EXPECT_EQ(b.get()->transform().position(), engine::Vector3(1, 2, 3));
    EXPECT_NE(b.get(), a.get());
    const game::SpawnedEffect c = ParticleManager::Spawn(flash, {4, 0, 0}, engine::math::Identity(), nullptr);
    EXPECT_EQ(c.get(), a.get());
    ParticleManager::End(a);
    EXPECT_TRUE(c.get()->activeSelf());

    // An end after a delay puts the copy back under the manager, inactive; nothing was made.
    ParticleManager::End(c, 0.5f);
    e.RunFrames(20);
    EXPECT_TRUE(c.get()->activeSelf());
    e.RunFrames(20);
    EXPECT_FALSE(c.get()->activeSelf());
    EXPECT_EQ(c.get()->transform().parent(), &m.transform());
    EXPECT_EQ(m.EffectCopies(flash), 2);

    // A copy gone with what it was under is skipped; with none left, a fresh instance, ended by destroying.
    ParticleManager::End(b);
    const game::SpawnedEffect d = ParticleManager::Spawn(flash, &holder.transform());
    const game::SpawnedEffect f = ParticleManager::Spawn(flash, &holder.transform());
    engine::Destroy(holder);
    e.RunFrames(1);
    EXPECT_EQ(d.get(), nullptr);
    EXPECT_EQ(f.get(), nullptr);
    const game::SpawnedEffect g = ParticleManager::Spawn(flash, nullptr);
    ASSERT_NE(g.get(), nullptr);
    EXPECT_EQ(g.lease, 0u);
    ParticleManager::End(g);
    e.RunFrames(1);
    EXPECT_EQ(g.get(), nullptr);
}

}  // namespace
