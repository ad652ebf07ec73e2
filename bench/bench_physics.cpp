// Physics figures: how each joint model lets a 15-part ragdoll settle and sleep, and the cost of one
// physics step of ten ragdolls falling onto a ground box through the platform (sync, step, write-back,
// collision callbacks) next to raw Bullet stepping identical bodies and constraints in the same run.
//
//   bench_physics [--trials N] [--steps N] [--no-settle]
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "content/HumanoidShape.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// The game's joint limits per body part (twist low, twist high, swing 1, swing 2), in degrees.
constexpr std::array<std::array<float, 4>, 15> kLimits = {{
    {0, 0, 0, 0},       {-100, 25, 35, 20}, {0, 135, 0, 0},   {-35, 40, 0, 0},  {-100, 25, 35, 20},
    {0, 135, 0, 0},     {-35, 40, 0, 0},    {-30, 40, 20, 25}, {-40, 45, 30, 55}, {-150, 50, 80, 40},
    {-140, 0, 0, 0},    {-60, 60, 0, 0},    {-150, 50, 80, 40}, {-140, 0, 0, 0},  {-60, 60, 0, 0},
}};

struct CountHits : Behaviour<CountHits> {
    static inline long total = 0;
    void OnCollisionEnter(const Collision& c) override { total += c.contactCount > 0; }
};

std::array<Rigidbody*, 15> BuildRagdoll(const Vector3& at, const Quaternion& turn, bool listen) {
    GameObject& root = GameObject::Create("ragdoll");
    root.transform().SetPositionAndRotation(at, turn);
    std::array<GameObject*, 15> bones{};
    std::array<Rigidbody*, 15> bodies{};
    for (std::size_t i = 0; i < 15; ++i) {
        const content::BoneSpec& boneSpec = content::kHumanoid[i];
        Transform* up = boneSpec.parent < 0 ? &root.transform() : &bones[static_cast<std::size_t>(boneSpec.parent)]->transform();
        GameObject& bone = GameObject::Create(boneSpec.name, up);
        bone.transform().SetLocalPosition(boneSpec.joint);
        bones[i] = &bone;
        auto& rb = bone.AddComponent<Rigidbody>();
        rb.SetMass(boneSpec.mass);
        bodies[i] = &rb;
        switch (boneSpec.shape) {
            case content::BoneShape::Box: {
                auto& c = bone.AddComponent<BoxCollider>();
                c.SetCenter(boneSpec.center);
                c.SetSize(boneSpec.size);
                break;
            }
            case content::BoneShape::Capsule: {
                auto& c = bone.AddComponent<CapsuleCollider>();
                c.SetCenter(boneSpec.center);
                c.SetRadius(boneSpec.size.x);
                c.SetHeight(boneSpec.size.y);
                break;
            }
            case content::BoneShape::Sphere: {
                auto& c = bone.AddComponent<SphereCollider>();
                c.SetCenter(boneSpec.center);
                c.SetRadius(boneSpec.size.x);
                break;
            }
        }
        if (boneSpec.parent >= 0) {
            auto& j = bone.AddComponent<CharacterJoint>();
            j.SetConnectedBody(bodies[static_cast<std::size_t>(boneSpec.parent)]);
            j.SetAxis({1, 0, 0});
            j.SetSwingAxis({0, 0, 1});
            j.SetLowTwistLimit(kLimits[i][0]);
            j.SetHighTwistLimit(kLimits[i][1]);
            j.SetSwing1Limit(kLimits[i][2]);
            j.SetSwing2Limit(kLimits[i][3]);
        }
        if (listen) bone.AddComponent<CountHits>();
    }
    return bodies;
}

void Ground() {
    GameObject& g = GameObject::Create("ground");
    g.transform().SetPosition({0, -0.5f, 0});
    g.AddComponent<BoxCollider>().SetSize({60, 1, 60});
}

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
        Ground();
        // Drops 0 and 1 fall tumbling onto their side; drop 2 stands on its feet and collapses.
        auto parts = drop == 2 ? BuildRagdoll({0, 0.15f, 0}, math::Identity(), false)
                               : BuildRagdoll({0, 1.2f, 0}, math::Euler(80.0f + static_cast<float>(drop) * 40, 30, 10),
                                              false);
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

// ------------------------------------------------------------------ raw Bullet twin

// A Bullet world holding copies of the platform's bodies and constraints (shapes are shared).
struct RawTwin {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;

    explicit RawTwin(btDiscreteDynamicsWorld& from) {
        world.setGravity(from.getGravity());
        world.getSolverInfo().m_numIterations = from.getSolverInfo().m_numIterations;
        std::vector<std::pair<const btRigidBody*, btRigidBody*>> map;
        auto& objects = from.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            btRigidBody* src = btRigidBody::upcast(objects[i]);
            if (!src) continue;
            float mass = src->getInvMass() > 0 ? 1 / src->getInvMass() : 0;
            btVector3 inv = src->getInvInertiaDiagLocal(), inertia(0, 0, 0);
            for (int k = 0; k < 3; ++k) inertia[k] = inv[k] > 0 ? 1 / inv[k] : 0;
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, src->getCollisionShape(), inertia);
            auto copy = std::make_unique<btRigidBody>(info);
            copy->setWorldTransform(src->getWorldTransform());
            copy->setInterpolationWorldTransform(src->getWorldTransform());
            copy->setLinearVelocity(src->getLinearVelocity());
            copy->setAngularVelocity(src->getAngularVelocity());
            copy->setDamping(src->getLinearDamping(), src->getAngularDamping());
            copy->setFriction(src->getFriction());
            copy->setRestitution(src->getRestitution());
            copy->setLinearFactor(src->getLinearFactor());
            copy->setAngularFactor(src->getAngularFactor());
            copy->setCcdMotionThreshold(src->getCcdMotionThreshold());
            copy->setCcdSweptSphereRadius(src->getCcdSweptSphereRadius());
            copy->setSleepingThresholds(src->getLinearSleepingThreshold(), src->getAngularSleepingThreshold());
            world.addRigidBody(copy.get());
            copy->setGravity(src->getGravity());
            map.push_back({src, copy.get()});
            bodies.push_back(std::move(copy));
        }
        auto twin = [&](const btRigidBody& b) -> btRigidBody& {
            for (auto& [s, c] : map)
                if (s == &b) return *c;
            return btTypedConstraint::getFixedBody();
        };
        for (int i = 0; i < from.getNumConstraints(); ++i) {
            btTypedConstraint* c = from.getConstraint(i);
            btRigidBody& a = twin(c->getRigidBodyA());
            btRigidBody& b = twin(c->getRigidBodyB());
            btTypedConstraint* made = nullptr;
            if (auto* ct = dynamic_cast<btConeTwistConstraint*>(c)) {
                auto* n = new btConeTwistConstraint(a, b, ct->getAFrame(), ct->getBFrame());
                n->setLimit(ct->getSwingSpan1(), ct->getSwingSpan2(), ct->getTwistSpan());
                made = n;
            } else if (auto* h = dynamic_cast<btHingeConstraint*>(c)) {
                auto* n = new btHingeConstraint(a, b, h->getAFrame(), h->getBFrame(), false);
                n->setLimit(h->getLowerLimit(), h->getUpperLimit());
                made = n;
            } else if (auto* d = dynamic_cast<btGeneric6DofSpring2Constraint*>(c)) {
                auto* n = new btGeneric6DofSpring2Constraint(a, b, d->getFrameOffsetA(), d->getFrameOffsetB());
                btVector3 lo, hi;
                d->getLinearLowerLimit(lo);
                d->getLinearUpperLimit(hi);
                n->setLinearLowerLimit(lo);
                n->setLinearUpperLimit(hi);
                d->getAngularLowerLimit(lo);
                d->getAngularUpperLimit(hi);
                n->setAngularLowerLimit(lo);
                n->setAngularUpperLimit(hi);
                made = n;
            }
            if (!made) continue;
            made->setBreakingImpulseThreshold(c->getBreakingImpulseThreshold());
            world.addConstraint(made, true);  // connected parts do not collide, as in the platform
            constraints.emplace_back(made);
        }
    }
    ~RawTwin() {
        for (auto& c : constraints) world.removeConstraint(c.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

void PlaceTen(bool listen) {
    for (int i = 0; i < 10; ++i) {
        float x = static_cast<float>(i % 5) * 4 - 8, z = static_cast<float>(i / 5) * 4 - 2;
        auto parts = BuildRagdoll({x, 2.0f + 0.3f * static_cast<float>(i), z},
                                  math::Euler(70.0f + 9 * static_cast<float>(i), 25.0f * static_cast<float>(i), 5),
                                  listen);
        parts[7]->SetAngularVelocity({1.5f, 0.5f * static_cast<float>(i % 3), 1});
    }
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
    Ground();
    PlaceTen(true);
    PhysicsWorld& w = PhysicsWorld::Instance();
    e.Frame(0.02f);
    RawTwin raw(w.bullet());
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
