/*
 * Builds identical ragdolls through the engine's own components, then can mirror the Bullet world
 * they live in as a second world driven by Bullet alone. BuildRagdoll turns the bone table into
 * objects, bodies, colliders and joints; PlaceTen calls it ten times with fixed poses and spins,
 * so runs start alike. RawTwin snapshots a source world at construction: bodies first, then
 * constraints, because each constraint must be attached to the copies of its bodies. After that
 * the two worlds step independently but still share collision shapes.
 */
#pragma once
// Shared by the physics benchmarks: a bare 15-part ragdoll built from the game's humanoid table
// straight on the platform (no game components), a ground box, and a raw Bullet world that
// copies the platform's bodies and constraints, for side-by-side timings in one run.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "content/HumanoidShape.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace benchkit {

using namespace engine;

// The game's joint limits per body part (twist low, twist high, swing 1, swing 2), in degrees.
constexpr std::array<std::array<float, 4>, 15> kLimits = {{
    {0, 0, 0, 0},       {-100, 25, 35, 20}, {0, 135, 0, 0},   {-35, 40, 0, 0},  {-100, 25, 35, 20},
    {0, 135, 0, 0},     {-35, 40, 0, 0},    {-30, 40, 20, 25}, {-40, 45, 30, 55}, {-150, 50, 80, 40},
    {-140, 0, 0, 0},    {-60, 60, 0, 0},    {-150, 50, 80, 40}, {-140, 0, 0, 0},  {-60, 60, 0, 0},
}};

// Walks the table once, so a parent must come before its children: a child reads the parent's
// entries in bones and bodies, which are null until that row is done. The returned pointers follow
// table order and refer to components held by the created objects. A Listener type, when given, is
// added to every bone.
template <class Listener = void>
inline std::array<Rigidbody*, 15> BuildRagdoll(const Vector3& at, const Quaternion& turn) {
    GameObject& root = GameObject::Create("ragdoll");
    root.transform().SetPositionAndRotation(at, turn);
    std::array<GameObject*, 15> bones{};
    std::array<Rigidbody*, 15> bodies{};
    for (std::size_t i = 0; i < 15; ++i) {
        const content::HumanoidBone& boneDef = content::kHumanoid[i];
        // A negative parent marks a bone that hangs directly from the root object, which has no
        // body of its own.
        Transform* up = boneDef.parent < 0 ? &root.transform() : &bones[static_cast<std::size_t>(boneDef.parent)]->transform();
        GameObject& bone = GameObject::Create(boneDef.name, up);
        bone.transform().SetLocalPosition(boneDef.joint);
        bones[i] = &bone;
        auto& rb = bone.AddComponent<Rigidbody>();
        rb.SetMass(boneDef.mass);
        bodies[i] = &rb;
        switch (boneDef.shape) {
            case content::BoneShape::Box: {
                auto& c = bone.AddComponent<BoxCollider>();
                c.SetCenter(boneDef.center);
                c.SetSize(boneDef.size);
                break;
            }
            case content::BoneShape::Capsule: {
                auto& c = bone.AddComponent<CapsuleCollider>();
                c.SetCenter(boneDef.center);
                // For a capsule, size.x is the radius and size.y the height; a sphere uses size.x
                // alone.
                c.SetRadius(boneDef.size.x);
                c.SetHeight(boneDef.size.y);
                break;
            }
            case content::BoneShape::Sphere: {
                auto& c = bone.AddComponent<SphereCollider>();
                c.SetCenter(boneDef.center);
                c.SetRadius(boneDef.size.x);
                break;
            }
        }
        if (boneDef.parent >= 0) {
            auto& j = bone.AddComponent<CharacterJoint>();
            j.SetConnectedBody(bodies[static_cast<std::size_t>(boneDef.parent)]);
            j.SetAxis({1, 0, 0});
            j.SetSwingAxis({0, 0, 1});
            // Row i of kLimits belongs to bone i. Row 2, for example, allows twist from 0 to 135
            // degrees and no swing, so that joint bends like a hinge. Row 0 goes unread, since the
            // first bone can have no earlier parent.
            j.SetLowTwistLimit(kLimits[i][0]);
            j.SetHighTwistLimit(kLimits[i][1]);
            j.SetSwing1Limit(kLimits[i][2]);
            j.SetSwing2Limit(kLimits[i][3]);
        }
        if constexpr (!std::is_void_v<Listener>) bone.AddComponent<Listener>();
    }
    return bodies;
}

inline void Ground() {
    GameObject& g = GameObject::Create("ground");
    // The box is 1 thick and centred at -0.5, so its top face lies at y = 0; it reaches 30 out
    // from the origin along x and z.
    g.transform().SetPosition({0, -0.5f, 0});
    g.AddComponent<BoxCollider>().SetSize({60, 1, 60});
}

// A Bullet world holding copies of the platform's bodies and constraints (shapes are shared).
struct RawTwin {
    // Declaration order matters: the world is built from the four members above it. Destruction
    // runs in reverse, so constraints go before bodies, and both before the world.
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
            // Collision objects that are not rigid bodies give null here and are left out.
            btRigidBody* src = btRigidBody::upcast(objects[i]);
            if (!src) continue;
            // Bullet stores inverse mass, and zero means immovable. An inverse of 0.5 gives mass
            // 2, while 0 stays 0 and makes the copy static; the inertia axes below follow the same
            // rule.
            float mass = src->getInvMass() > 0 ? 1 / src->getInvMass() : 0;
            btVector3 inv = src->getInvInertiaDiagLocal(), inertia(0, 0, 0);
            for (int k = 0; k < 3; ++k) inertia[k] = inv[k] > 0 ? 1 / inv[k] : 0;
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, src->getCollisionShape(), inertia);
            auto copy = std::make_unique<btRigidBody>(info);
            copy->setWorldTransform(src->getWorldTransform());
            // With no motion state, the constructor starts both transforms at identity, so the
            // interpolation one has to be set as well.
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
            // Must follow addRigidBody, which overwrites a dynamic body's gravity with the
            // world's.
            copy->setGravity(src->getGravity());
            map.push_back({src, copy.get()});
            bodies.push_back(std::move(copy));
        }
        // A body with no copy maps to Bullet's shared fixed body, which is also what constraints
        // anchored to the world use.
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
                // lo and hi are reused for the angular limits; the linear ones have already been
                // stored in n.
                d->getAngularLowerLimit(lo);
                d->getAngularUpperLimit(hi);
                n->setAngularLowerLimit(lo);
                n->setAngularUpperLimit(hi);
                made = n;
            }
            // Constraint kinds other than the three above are skipped, so the twin may hold fewer
            // than the source.
            if (!made) continue;
            made->setBreakingImpulseThreshold(c->getBreakingImpulseThreshold());
            world.addConstraint(made, true);  // connected parts do not collide, as in the platform
            constraints.emplace_back(made);
        }
    }
    // Constraints leave first because removing one updates both of its bodies, which must still
    // exist. Everything is unregistered before the vectors free it, so the world never keeps
    // dangling pointers.
    ~RawTwin() {
        for (auto& c : constraints) world.removeConstraint(c.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
};

// Ten ragdolls dropped tumbling from 2 to 5 m onto the ground of Ground().
template <class Listener = void>
inline void PlaceTen() {
    for (int i = 0; i < 10; ++i) {
        // Two rows of five, 4 apart: x runs from -8 to 8 and z is -2 or 2. For i = 7 the ragdoll
        // starts at x = 0, y = 4.1, z = 2.
        float x = static_cast<float>(i % 5) * 4 - 8, z = static_cast<float>(i / 5) * 4 - 2;
        auto parts = BuildRagdoll<Listener>({x, 2.0f + 0.3f * static_cast<float>(i), z},
                                            math::Euler(70.0f + 9 * static_cast<float>(i), 25.0f * static_cast<float>(i), 5));
        parts[7]->SetAngularVelocity({1.5f, 0.5f * static_cast<float>(i % 3), 1});
    }
}

}  // namespace benchkit
