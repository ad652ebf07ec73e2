// One physics step: pending forces in, Bullet's step, then the sleep timers and sweeps it left.
#include "platform/physics/PhysicsWorldImpl.h"

#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

void PhysicsWorld::Impl::Step(float dt) {
    if (dt != stepDt) {
        stepDt = dt;
        for (auto& b : bodies) b->settingsDirty = true;
        for (auto& j : joints) ApplyBreakThreshold(*j);
    }
    Sync(true);
    for (auto& j : joints)
        if (j->breakNow) Break(*j);
    EachStepped([](BodyRec& b) {
        b.awakeBeforeStep = false;
        if (!b.inWorld || (!b.pending && b.body->getActivationState() == ISLAND_SLEEPING)) return;
        ApplyPending(b);
        b.preStepVelocity = b.body->getLinearVelocity();
        b.preStepOrigin = b.body->getWorldTransform().getOrigin();
        b.awakeBeforeStep = b.body->isActive();
        b.sleepTimerBeforeStep = b.body->getDeactivationTime();
    });
    world.stepSimulation(dt, 0, dt);
    // One walk for what the step left on each body: each part reads and changes that body alone.
    EachStepped([&](BodyRec& b) {
        KeepSleepTimer(b, dt);
        UnpinSweep(b, dt);
    });
}

template <class F>
void PhysicsWorld::Impl::EachStepped(F&& f) {
    // The walk waits on memory (records and Bullet's bodies lie all over the heap), so records a
    // few bodies ahead, and then the bodies they point to, are fetched while this one is seen to.
    constexpr std::size_t kRecordsAhead = 8, kBodiesAhead = 4;
    const std::size_t n = bodies.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kRecordsAhead < n) {
            const BodyRec* r = bodies[i + kRecordsAhead].get();
            Prefetch(r, 64);
            Prefetch(&r->impulse, static_cast<std::size_t>(reinterpret_cast<const char*>(&r->depth) -
                                                           reinterpret_cast<const char*>(&r->impulse)));
        }
        if (i + kBodiesAhead < n) {
            const BodyRec& ahead = *bodies[i + kBodiesAhead];
            Prefetch(ahead.body.get(), kBodyBytesStepped);
            Prefetch(ahead.rigidbody, sizeof(Rigidbody));  // its speed limit
        }
        f(*bodies[i]);
    }
}

void PhysicsWorld::Impl::ApplyPending(BodyRec& b) {
    btRigidBody& body = *b.body;
    if (b.pending) {
        b.pending = false;
        if (!b.kinematic) {
            btVector3 lf = body.getLinearFactor();
            btVector3 v = body.getLinearVelocity() + (b.impulse * body.getInvMass() + b.velocityChange) * lf;
            btVector3 w = body.getAngularVelocity() +
                          (body.getInvInertiaTensorWorld() * b.angularImpulse + b.angularVelocityChange) *
                              body.getAngularFactor();
            body.setLinearVelocity(v);
            body.setAngularVelocity(w);
            body.activate(true);
        }
        b.impulse = b.velocityChange = b.angularImpulse = b.angularVelocityChange = btVector3(0, 0, 0);
    }
    if (!b.kinematic) {
        float maxW = b.rigidbody->maxAngularVelocity();
        btVector3 w = body.getAngularVelocity();
        if (maxW >= 0 && w.length2() > maxW * maxW) body.setAngularVelocity(w * (maxW / w.length()));
    }
}

void PhysicsWorld::Impl::KeepSleepTimer(BodyRec& b, float dt) {
    if (!b.awakeBeforeStep || b.kinematic) return;
    btRigidBody& body = *b.body;
    int state = body.getActivationState();
    if (state == ISLAND_SLEEPING || state == DISABLE_DEACTIVATION) return;
    float motion = std::max(body.getLinearVelocity().length() / std::max(body.getLinearSleepingThreshold(), 1e-6f),
                            body.getAngularVelocity().length() / std::max(body.getAngularSleepingThreshold(), 1e-6f));
    b.restMotion += (motion - b.restMotion) * kRestMotionBlend;
    bool restarted = body.getDeactivationTime() < b.sleepTimerBeforeStep + 0.5f * dt;
    if (!restarted || motion > kTrembleLimit || b.restMotion >= 1) return;
    float timer = b.sleepTimerBeforeStep + dt;
    body.setDeactivationTime(timer);
    if (timer > gDeactivationTime) body.setActivationState(WANTS_DEACTIVATION);
}

void PhysicsWorld::Impl::UnpinSweep(BodyRec& b, float dt) {
    // Bullet's sweep stops a thin body at the first thing in its way; a body that starts a step
    // inside another (two feet pressed together) is stopped where it is, every step, while its
    // velocity grows, until the joints holding it yank the rest of its body across the world. A
    // body that should have moved but stayed put has its sweep off for a few steps, so the contact
    // solver can part it from what holds it.
    constexpr int kHeldSteps = 3, kPausedSteps = 10;
    if (!b.inWorld || b.kinematic) return;
    btRigidBody& body = *b.body;
    if (b.sweepPaused > 0) {
        if (--b.sweepPaused == 0) {
            body.setCcdMotionThreshold(b.pausedThreshold);
            body.setCcdSweptSphereRadius(b.pausedRadius);
        }
        return;
    }
    const float threshold = body.getCcdMotionThreshold();
    if (threshold <= 0 || !b.awakeBeforeStep || body.getActivationState() == ISLAND_SLEEPING) return;
    const float meant = b.preStepVelocity.length() * dt;
    const float moved = (body.getWorldTransform().getOrigin() - b.preStepOrigin).length();
    // One such step is a plain stop against a surface; three in a row are a body held.
    if (meant > 2 * threshold && moved < 1e-3f * meant) ++b.heldSteps;
    else b.heldSteps = 0;
    if (b.heldSteps >= kHeldSteps) {
        b.heldSteps = 0;
        b.pausedThreshold = threshold;
        b.pausedRadius = body.getCcdSweptSphereRadius();
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
        b.sweepPaused = kPausedSteps;
    }
}

}  // namespace engine
