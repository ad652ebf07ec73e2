// Physics figures: how each joint model lets a 15-part ragdoll settle and sleep, and the cost of one
// physics step of ten ragdolls falling onto a ground box through the platform (sync, step, write-back,
// collision callbacks) next to raw Bullet stepping identical bodies and constraints in the same run.
//
//   bench_physics [--trials N] [--steps N] [--no-settle]
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "RagdollKit.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

struct CountHits : Behaviour<CountHits> {
    static inline long total = 0;
    void OnCollisionEnter(const Collision& c) override { total += c.contactCount > 0; }
};

const char* ModelName(PhysicsWorld::JointModel m) {
    switch (m) {
        case PhysicsWorld::JointModel::ConeTwistAndHinge: return "cone-twist + hinges";
        case PhysicsWorld::JointModel::ConeTwist: return "cone-twist everywhere";
        case PhysicsWorld::JointModel::SixDof: return "6DofSpring2 everywhere";
    }
    return "?";
}

// ------------------------------------------------------------------ settling

// Drops one ragdoll and runs a minute: when all its parts are asleep, and, in a second run with
// sleeping switched off, how fast the fastest part still moves and turns near 10, 30 and 60 s.
void MeasureSettling(PhysicsWorld::JointModel model, int drop) {
    float asleepAt = -1;
    float speed[3] = {0, 0, 0}, spin[3] = {0, 0, 0};
    const float marks[3] = {10, 30, 60};
    for (bool sleeping : {true, false}) {
        Engine e;
        PhysicsWorld::Instance().SetJointModel(model);
        benchkit::Ground();
        // Drops 0 and 1 fall tumbling onto their side; drop 2 stands on its feet and collapses.
        auto parts = drop == 2 ? benchkit::BuildRagdoll({0, 0.15f, 0}, math::Identity())
                               : benchkit::BuildRagdoll({0, 1.2f, 0}, math::Euler(80.0f + static_cast<float>(drop) * 40, 30, 10));
        parts[7]->SetAngularVelocity({2, 1, 1});
        e.Frame(0.02f);
        btDiscreteDynamicsWorld& bw = PhysicsWorld::Instance().bullet();
        if (!sleeping)
            for (int i = 0; i < bw.getNumCollisionObjects(); ++i)
                if (auto* b = btRigidBody::upcast(bw.getCollisionObjectArray()[i]); b && b->getInvMass() > 0)
                    b->forceActivationState(DISABLE_DEACTIVATION);
        for (int step = 2; step <= 3000; ++step) {
            e.Frame(0.02f);
            float t = static_cast<float>(step) * 0.02f;
            bool all = true;
            float fastest = 0, turning = 0;
            for (Rigidbody* rb : parts) {
                all = all && rb->IsSleeping();
                fastest = std::max(fastest, glm::length(rb->velocity()));
                turning = std::max(turning, glm::length(rb->angularVelocity()));
            }
            if (sleeping) {
                if (all) {
                    asleepAt = t;
                    break;
                }
                continue;
            }
            for (int m = 0; m < 3; ++m)
                if (t > marks[m] - 1 && t <= marks[m]) {
                    speed[m] = std::max(speed[m], fastest);
                    spin[m] = std::max(spin[m], turning);
                }
        }
    }
    char slept[32];
    if (asleepAt < 0)
        std::snprintf(slept, sizeof slept, "never");
    else
        std::snprintf(slept, sizeof slept, "%.2f s", asleepAt);
    std::printf("  %-24s drop %d: asleep after %-8s without sleep, fastest part m/s | rad/s at 10 s %.3f | %.2f,"
                " 30 s %.3f | %.2f, 60 s %.3f | %.2f\n",
                ModelName(model), drop, slept, speed[0], spin[0], speed[1], spin[1], speed[2], spin[2]);
}

struct StepCost {
    double rawUs = 0, platformUs = 0;
    int awake = 0;
};

// Ten ragdolls dropped onto the ground, and a raw twin of them made after the first step. After
// `warm` untimed steps, `steps` steps are timed with the two worlds stepping in turn, so both see
// the same machine load. `wholeFrame` times Engine::Frame (one fixed step each) instead of the
// physics hooks alone.
StepCost MeasureStep(int steps, int warm, bool wholeFrame) {
    Engine e;
    benchkit::Ground();
    benchkit::PlaceTen<CountHits>();
    PhysicsWorld& w = PhysicsWorld::Instance();
    e.Frame(0.02f);
    benchkit::RawTwin raw(w.bullet());
    for (int i = 0; i < warm; ++i) {
        e.Frame(0.02f);
        raw.world.stepSimulation(0.02f, 0, 0.02f);
    }
    double rawUs = 0, platformUs = 0;
    for (int i = 0; i < steps; ++i) {
        auto t0 = Clock::now();
        raw.world.stepSimulation(0.02f, 0, 0.02f);
        auto t1 = Clock::now();
        if (wholeFrame) {
            e.Frame(0.02f);
        } else {
            w.PhysicsStep(0.02f);  // what the engine calls every fixed step
            w.AfterPhysicsStep();
        }
        auto t2 = Clock::now();
        rawUs += std::chrono::duration<double, std::micro>(t1 - t0).count();
        platformUs += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    return {rawUs / steps, platformUs / steps, w.awakeBodyCount()};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int trials = 7, steps = 150;
    bool settle = true;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--no-settle")) settle = false;
        if (i + 1 >= argc) continue;
        if (!std::strcmp(argv[i], "--trials")) trials = std::max(1, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--steps")) steps = std::max(1, std::atoi(argv[i + 1]));
    }

    if (settle) {
        std::printf("Ragdoll settling (15 parts dropped on a ground box, 50 Hz, one substep):\n");
        for (auto model : {PhysicsWorld::JointModel::ConeTwistAndHinge, PhysicsWorld::JointModel::ConeTwist,
                           PhysicsWorld::JointModel::SixDof})
            for (int drop = 0; drop < 3; ++drop) MeasureSettling(model, drop);
    }

    struct Phase {
        const char* name;
        int warm;
    };
    for (Phase phase : {Phase{"falling and landing (first 3 s)", 0}, Phase{"lying still after 20 s", 1000}}) {
        std::printf("\nTen ragdolls (150 bodies, 140 joints), %s, %d steps, median of %d trials:\n", phase.name, steps,
                    trials);
        for (bool wholeFrame : {false, true}) {
            std::vector<double> raw, platform, ratio;
            int awake = 0;
            for (int t = 0; t < trials; ++t) {
                StepCost c = MeasureStep(steps, phase.warm, wholeFrame);
                raw.push_back(c.rawUs);
                platform.push_back(c.platformUs);
                ratio.push_back(c.platformUs / c.rawUs);
                awake = c.awake;
            }
            std::printf("  %-34s raw Bullet %7.1f us, platform %7.1f us: +%.1f %% (median of per-trial ratios),"
                        " %d bodies awake\n",
                        wholeFrame ? "whole engine frame (one step):" : "physics step (sync, step, callbacks):",
                        Median(raw), Median(platform), (Median(ratio) - 1) * 100, awake);
        }
    }
    std::printf("\ncollision callbacks delivered: %ld\n", CountHits::total);
    return 0;
}
