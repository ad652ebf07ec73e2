// Particle systems simulated headless: bursts, rates, lifetimes, gravity, over-life curves, spaces,
// restart on reactivation (pooled effects) and the mesh-covering shape.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/NullRenderSystem.h"
#include "platform/render/ParticleSystem.h"

using namespace engine;

namespace {

// Each test gets its own engine, and the member is built before the constructor body adds the
// render system to it. Tests can therefore create objects at once and count particles without a
// display.
class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystemTest() { engine.AddSystem<NullRenderSystem>(); }

    // A one-shot burst of `count` still particles living `life` seconds.
    ParticleSystem& Burst(int count, float life = 1, const Vector3& at = Vector3(0)) {
        GameObject& o = GameObject::Create("Effect");
        o.transform().SetPosition(at);
        // The settings below are written after the component is added, when it already counts as
        // playing. They still take effect because particles are first emitted in a frame, so a
        // test may change more fields until it runs one.
        ParticleSystem& p = o.AddComponent<ParticleSystem>();
        p.looping = false;
        p.duration = 0.5f;
        p.rateOverTime = 0;
        p.bursts = {{0, count}};
        p.startLifetimeMin = p.startLifetimeMax = life;
        p.startSpeedMin = p.startSpeedMax = 0;
        p.shape = ParticleSystem::Shape::Point;
        return p;
    }
    // Time is rounded to whole frames: 0.9 s at 1/60 is 54 frames, while 3.2 s at a step of 0.3
    // becomes 11 frames, or 3.3 s. Tests must leave room for that rounding around the moments they
    // check.
    void Run(float seconds, float step = 1 / 60.f) {
        int frames = static_cast<int>(std::lround(seconds / step));
        engine.RunFrames(frames, step);
    }
    Engine engine;
};

TEST_F(ParticleSystemTest, BurstEmitsOnceAndDiesAfterItsLifetime) {
    ParticleSystem& p = Burst(30, 1);
    EXPECT_TRUE(p.isPlaying()) << "plays on awake";
    engine.Frame(1 / 60.f);
    EXPECT_EQ(p.particleCount(), 30);
    // One frame and 54 more make about 0.92 s, still short of the 1 s lifetime. The 12 frames of
    // the next run bring it to about 1.12 s, when all 30 must be gone.
    Run(0.9f);
    EXPECT_EQ(p.particleCount(), 30) << "no second burst in a one-shot";
    EXPECT_TRUE(p.isPlaying());
    Run(0.2f);
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isPlaying()) << "a finished one-shot is no longer playing";
    EXPECT_FALSE(p.IsAlive());
}

TEST_F(ParticleSystemTest, LoopingBurstsFireOncePerCycleWhateverTheFrameLength) {
    for (float step : {1 / 60.f, 0.1f, 0.3f}) {
        SCOPED_TRACE(step);
        ParticleSystem& p = Burst(5, 100);
        p.looping = true;
        p.duration = 1;
        // The second burst sits exactly on the end of the 1 s cycle, where a long frame could skip
        // it or fire it twice. Three cycles of 5 + 2 give 21, and with a lifetime of 100 s no
        // death hides a wrong count. The next burst would come at 3.5 s, after even the longest
        // run.
        p.bursts = {{0.5f, 5}, {1.0f, 2}};
        Run(3.2f, step);  // three whole cycles, clear of the boundary
        EXPECT_EQ(p.particleCount(), 21);
        engine.Destroy(p.gameObject());
        engine.Frame(1 / 60.f);
    }
}

TEST_F(ParticleSystemTest, ContinuousRateSettlesAtRateTimesLifetime) {
    ParticleSystem& p = Burst(0, 0.5f);
    p.bursts.clear();
    p.looping = true;
    p.rateOverTime = 40;
    // Two seconds is four lifetimes, so births and deaths balance: 40 a second living 0.5 s gives
    // 20 alive. The margin of one allows for where the frames fall.
    Run(2);
    EXPECT_NEAR(p.particleCount(), 20, 1);
    p.Stop();
    EXPECT_FALSE(p.isPlaying());
    EXPECT_FALSE(p.isEmitting());
    int left = p.particleCount();
    EXPECT_GT(left, 0) << "stopping leaves the live particles";
    // Nothing new is born after Stop, so 0.6 s outlasts even a particle born just before it.
    Run(0.6f);
    EXPECT_EQ(p.particleCount(), 0);
    p.Play();
    Run(1);
    // With true the live particles go at once; no frame is run before the count.
    p.Stop(true);
    EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
    ParticleSystem& p = Burst(50, 5);
    p.maxParticles = 12;
    engine.Frame(1 / 60.f);
    EXPECT_EQ(p.particleCount(), 12);
    // A direct Emit obeys the same cap as a burst. The 12 particles live 5 s, so there is no room
    // for 3 more.
    p.Emit(3);
    EXPECT_EQ(p.particleCount(), 12);
}

TEST_F(ParticleSystemTest, GravityPullsDownwardsInWorldUnits) {
    ParticleSystem& p = Burst(1, 5, {0, 10, 0});
    p.gravityModifier = 1;
    p.transform().SetEulerAngles({0, 0, 90});  // local space must still fall along world -y
    engine.Frame(1 / 60.f);
    Run(1);
    ASSERT_EQ(p.particleCount(), 1);
    // Particles are stored in the system's simulation space, so their positions go through
    // WorldPosition before being compared. With the emitter turned 90 degrees about z, a fall
    // along its local -y would show up as movement along world +x, which the check on x catches.
    Vector3 w = p.WorldPosition(p.particles()[0]);
    EXPECT_NEAR(w.y, 10 - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(w.x, 0, 1e-3);
}

TEST_F(ParticleSystemTest, ColourAndSizeFollowTheirCurvesOverLife) {
    ParticleSystem& p = Burst(1, 1);
    p.startColorA = p.startColorB = {1, 0.5f, 0, 1};
    p.startSizeMin = p.startSizeMax = 2;
    p.colorOverLifetime = {{0, 1}, {{1, 1, 1, 1}, {1, 1, 1, 0}}};
    p.sizeOverLifetime = {{0, 1}, {1, 0.5f}};
    // This short frame gives birth to the particle; 15 frames of 1/30 s then take it to about half
    // its 1 s life. Counting the birth frame as age too would give 0.517 s and an alpha of 0.483,
    // still within the margin.
    engine.Frame(0.5f / 30);
    Run(0.5f, 1 / 30.f);
    ASSERT_EQ(p.particleCount(), 1);
    const auto& q = p.particles()[0];
    EXPECT_NEAR(q.color.a, 0.5f, 0.02f);
    // The curve multiplies the start colour: its white keeps green at 0.5 while its alpha falls to
    // half. Size works the same way: 2 times 0.75 is 1.5.
    EXPECT_NEAR(q.color.g, 0.5f, 1e-4);
    EXPECT_NEAR(q.size, 1.5f, 0.02f);
}

TEST_F(ParticleSystemTest, LocalParticlesMoveWithTheEmitterWorldOnesStay) {
    ParticleSystem& local = Burst(1, 5);
    ParticleSystem& world = Burst(1, 5);
    world.simulationSpace = ParticleSystem::SimulationSpace::World;
    // Both particles must be born at the origin before the emitters move; `local` keeps the
    // default simulation space.
    engine.Frame(1 / 60.f);
    local.transform().SetPosition({3, 0, 0});
    world.transform().SetPosition({3, 0, 0});
    engine.Frame(1 / 60.f);
    EXPECT_NEAR(local.WorldPosition(local.particles()[0]).x, 3, 1e-4);
    EXPECT_NEAR(world.WorldPosition(world.particles()[0]).x, 0, 1e-4);
}

TEST_F(ParticleSystemTest, ReactivatingRestartsAPooledEffect) {
    ParticleSystem& p = Burst(8, 0.2f);
    // Longer than the 0.2 s lifetime, so the effect has finished by itself before it is switched
    // off.
    Run(0.5f);
    ASSERT_FALSE(p.isPlaying());
    p.gameObject().SetActive(false);
    p.transform().SetPosition({5, 0, 0});
    p.gameObject().SetActive(true);
    // Playing resumes within SetActive, but the burst itself waits for the next frame.
    EXPECT_TRUE(p.isPlaying());
    engine.Frame(1 / 60.f);
    EXPECT_EQ(p.particleCount(), 8);
    // Restarting mid-effect starts over too: the old particles go.
    Run(0.1f);
    p.gameObject().SetActive(false);
    // Deactivating drops the particles at once. The first 8 would still be alive after about 0.12
    // s, so without this the restart below would count 16.
    EXPECT_EQ(p.particleCount(), 0);
    p.gameObject().SetActive(true);
    engine.Frame(1 / 60.f);
    EXPECT_EQ(p.particleCount(), 8);
}

TEST_F(ParticleSystemTest, FollowsScaledTimeUnlessToldOtherwise) {
    ParticleSystem& scaled = Burst(1, 0.5f);
    ParticleSystem& unscaled = Burst(1, 0.5f);
    unscaled.useUnscaledTime = true;
    // One frame at normal speed lets both systems emit before time stops; with the scale at 0 the
    // scaled one could not age past its 0.5 s life.
    engine.Frame(1 / 60.f);
    engine.SetTimeScale(0);
    Run(1);
    EXPECT_EQ(scaled.particleCount(), 1) << "a stopped world keeps its particles";
    EXPECT_EQ(unscaled.particleCount(), 0);
    engine.SetTimeScale(1);
}

TEST_F(ParticleSystemTest, MeshSurfaceParticlesAreBornOnTheMesh) {
    GameObject& body = GameObject::Create("Forearm");
    body.transform().SetPosition({1, 2, 3});
    body.transform().SetEulerAngles({0, 30, 0});
    body.transform().SetLocalScale({2, 1, 1});
    body.AddComponent<MeshFilter>().mesh = std::make_shared<Mesh>(MeshBuilder::Box({1, 1, 1}));
    MeshRenderer& r = body.AddComponent<MeshRenderer>();
    ParticleSystem& fire = Burst(200, 5);
    fire.transform().SetParent(&body.transform(), false);
    fire.SetMeshShape(&r);
    engine.Frame(1 / 60.f);
    ASSERT_EQ(fire.particleCount(), 200);
    for (const auto& q : fire.particles()) {
        // Taking the point back into the body's space undoes its move, turn and uneven scale.
        // There the box has its faces at 0.5, so on any face the largest of the three coordinates
        // is 0.5; a smaller value means a point inside.
        Vector3 l = body.transform().InverseTransformPoint(fire.WorldPosition(q));
        float face = std::max({std::fabs(l.x), std::fabs(l.y), std::fabs(l.z)});
        EXPECT_NEAR(face, 0.5f, 1e-3) << "inside or off the surface";
    }
    // Electricity after a skin swap: a new mesh is picked up once asked to.
    body.GetComponent<MeshFilter>()->mesh = std::make_shared<Mesh>(MeshBuilder::Box({3, 3, 3}));
    fire.UpdateMeshShape();
    // The old particles lie on the 0.5 faces and live 5 s, so they must go before the new 1.5
    // faces are checked. Emit adds its 20 at once, without a frame.
    fire.Clear();
    fire.Emit(20);
    for (const auto& q : fire.particles()) {
        Vector3 l = body.transform().InverseTransformPoint(fire.WorldPosition(q));
        EXPECT_NEAR(std::max({std::fabs(l.x), std::fabs(l.y), std::fabs(l.z)}), 1.5f, 1e-3);
    }
    // Without a renderer it falls back to the emitter's origin rather than failing.
    engine.Destroy(body);
    engine.Frame(1 / 60.f);
}

TEST(ParticleCurveTest, EvaluatesPiecewiseAndClampsAtTheEnds) {
    // Times come first, values second. Before 0.25 the first value holds and after 0.75 the last;
    // 0.5 is halfway between the keys, so it gives 3. A curve without keys gives 1, which leaves
    // whatever it multiplies unchanged.
    ParticleSystem::Curve c{{0.25f, 0.75f}, {2, 4}};
    EXPECT_FLOAT_EQ(c.Evaluate(0), 2);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 3);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 4);
    EXPECT_FLOAT_EQ(ParticleSystem::Curve{}.Evaluate(0.3f), 1);
    ParticleSystem::Curve ragged{{0, 1}, {5}};  // lists of unequal length use their common part
    EXPECT_FLOAT_EQ(ragged.Evaluate(0.5f), 5);
}

}  // namespace

namespace {

TEST_F(ParticleSystemTest, AbsurdRatesAreCappedNotLooped) {
    ParticleSystem& p = Burst(2000000000, 1);
    // At 1/60 s a frame this asks for about 1.7e10 particles, more than a 32-bit int can hold. The
    // number has to be limited to the free room before it is converted or looped over.
    p.rateOverTime = 1e12f;
    p.looping = true;
    p.maxParticles = 100;
    engine.Frame(1 / 60.f);
    EXPECT_EQ(p.particleCount(), 100);
    p.Emit(2000000000);
    EXPECT_EQ(p.particleCount(), 100);
}

}  // namespace
