// Effect looks: one-shot effects play once and end, so waiting for them ends; pooled effects replay
// when re-activated; looping ones keep going; fire and electricity are born on the mesh they cover.
#include <gtest/gtest.h>

#include <string>

#include "content/looks/EffectLooks.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/NullRenderSystem.h"

using namespace engine;
using content::EffectKind;

namespace {

// Checks particle effects by stepping an engine with a null render system and reading the
// ParticleSystem after chosen numbers of frames. A test creates or configures an effect through
// the content functions, advances the engine itself, then looks at the playing flag, the particle
// count or the particles' world positions. Nothing is emitted or ages unless the test steps
// frames, so the order create, step, read matters. The googletest fixture gives each test its own
// engine, so effects do not carry over from one test to the next.
class EffectLooks : public ::testing::Test {
protected:
    EffectLooks() { engine.AddSystem<NullRenderSystem>(); }
    Engine engine;
};

class EveryEffect : public EffectLooks, public ::testing::WithParamInterface<EffectKind> {};

TEST_P(EveryEffect, PlaysOnceOrLoopsAsItShould) {
    ParticleSystem& p = *content::CreateEffect(GetParam()).GetComponent<ParticleSystem>();
    EXPECT_EQ(p.gameObject().name(), content::EffectName(GetParam()));
    engine.RunFrames(6);
    EXPECT_GT(p.particleCount(), 0) << "nothing to see";
    EXPECT_LE(p.particleCount(), p.maxParticles);
    // The long run lets a one-shot effect stop emitting and its last particles die, since both the
    // playing flag and a count of zero are checked for it.
    engine.RunFrames(60 * 4);
    if (content::EffectLoops(GetParam())) {
        EXPECT_TRUE(p.isPlaying());
        EXPECT_GT(p.particleCount(), 0);
    } else {
        EXPECT_FALSE(p.isPlaying()) << "a one-shot effect must end, or whatever waits for it waits forever";
        EXPECT_EQ(p.particleCount(), 0);
    }
}

// The effect names become test names, so they have to be unique and made of characters that
// googletest accepts there.
INSTANTIATE_TEST_SUITE_P(Effects, EveryEffect, ::testing::ValuesIn(content::kAllEffects),
                         [](const auto& info) { return std::string(content::EffectName(info.param)); });

TEST_F(EffectLooks, APooledEffectReplaysFromTheStartWhenReactivatedElsewhere) {
    // The last argument creates the effect inactive, as it would wait in a pool until its first
    // use.
    GameObject& hit = content::CreateEffect(EffectKind::Hit, nullptr, false);
    ParticleSystem& p = *hit.GetComponent<ParticleSystem>();
    engine.RunFrames(5);
    EXPECT_EQ(p.particleCount(), 0) << "an inactive pooled effect shows nothing";
    hit.transform().SetPosition({3, 0, 0});
    hit.SetActive(true);
    engine.RunFrames(2);
    // This count is the yardstick for the replay: the same two frames after the restart must give
    // exactly this number, which particles left over from the first run would exceed.
    int first = p.particleCount();
    EXPECT_GT(first, 0);
    for (const auto& particle : p.particles()) EXPECT_LT(glm::distance(p.WorldPosition(particle), Vector3(3, 0, 0)), 0.5f);
    // Asked again while still playing, at another place: it restarts there.
    hit.SetActive(false);
    hit.transform().SetPosition({-3, 0, 0});
    hit.SetActive(true);
    engine.RunFrames(2);
    EXPECT_EQ(p.particleCount(), first);
    // The two places are 6 units apart, so a particle surviving from (3, 0, 0) would fail the 0.5
    // radius.
    for (const auto& particle : p.particles()) EXPECT_LT(glm::distance(p.WorldPosition(particle), Vector3(-3, 0, 0)), 0.5f);
}

TEST_F(EffectLooks, FireAndElectricityAreBornOnTheSurfaceTheyCover) {
    GameObject& limb = GameObject::Create("Limb");
    limb.transform().SetPosition({1, 2, 3});
    // Moving and turning the limb makes its transform matter: particles placed in local space
    // without it would lie near the origin, outside the world bounds checked below.
    limb.transform().SetEulerAngles({0, 0, 90});
    limb.AddComponent<MeshFilter>().mesh = std::make_shared<Mesh>(MeshBuilder::Capsule(0.08f, 0.5f));
    MeshRenderer& surface = limb.AddComponent<MeshRenderer>();
    for (EffectKind kind : {EffectKind::Fire, EffectKind::Electricity}) {
        GameObject& fx = content::CreateEffect(kind, &limb.transform(), true, &surface);
        ParticleSystem& p = *fx.GetComponent<ParticleSystem>();
        EXPECT_EQ(p.shape, ParticleSystem::Shape::MeshSurface);
        // A single frame keeps the particles close to where they were born, so their positions can
        // stand for their birth points.
        engine.Frame(1 / 60.f);
        ASSERT_GT(p.particleCount(), 0) << content::EffectName(kind);
        Bounds b = surface.bounds();
        b.extents += Vector3(0.03f);  // one frame of drift off the surface
        for (const auto& particle : p.particles()) EXPECT_TRUE(b.Contains(p.WorldPosition(particle))) << content::EffectName(kind);
    }
}

TEST_F(EffectLooks, ReconfiguringLeavesNothingOfTheEarlierEffect) {
    GameObject& o = GameObject::Create("Fx");
    o.AddComponent<MeshFilter>().mesh = std::make_shared<Mesh>(MeshBuilder::Box({1, 1, 1}));
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    ParticleSystem& p = o.AddComponent<ParticleSystem>();
    content::ConfigureSurfaceEffect(p, EffectKind::Fire, &r);
    // Configured second on the same component, so whatever this call fails to reset, such as the
    // mesh shape or the renderer link, is still there for the checks.
    content::ConfigureEffect(p, EffectKind::Hit);
    EXPECT_NE(p.shape, ParticleSystem::Shape::MeshSurface);
    EXPECT_EQ(p.meshRenderer.get(), nullptr);
    EXPECT_FALSE(p.looping);
    EXPECT_EQ(p.rateOverTime, 0);
}

TEST_F(EffectLooks, FireWithNothingToCoverLogsAndStillBurns) {
    std::vector<std::string> lines;
    auto previous = Log::SetSink([&](const std::string& l) { lines.push_back(l); });
    ParticleSystem& p = *content::CreateEffect(EffectKind::Fire).GetComponent<ParticleSystem>();
    // The sink refers to the local vector, so the old one goes back before the ASSERT below, which
    // can leave the test early.
    Log::SetSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Fire"), std::string::npos);
    engine.RunFrames(10);
    EXPECT_GT(p.particleCount(), 0);
}

}  // namespace
