/*
 * Keeps Bullet's world matched to the engine's components through deferred work: setters and
 * transform changes leave dirty marks, and Sync turns them into Bullet changes in a fixed order.
 * SyncTransforms runs all passes, while Refresh leaves out the two that read transforms for
 * movement. The order matters because one pass marks work for a later one: attaching a solid
 * collider dirties its body, and a rebuilt body dirties its settings and joints. After a step,
 * poses are written back and events gathered before game callbacks run.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/PhysicsWorldImpl.h"

#include <chrono>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

// Gravity goes to two places because soft bodies read it from the world info, not from the
// dynamics world. With forced box updates off, Bullet refreshes the boxes of active objects only,
// so code that moves a static or sleeping object must call updateSingleAabb itself.
PhysicsWorld::Impl::Impl(PhysicsWorld& w) : owner(w), filter(*this) {
    world.setGravity(ToBt(gravity));
    world.getWorldInfo().m_gravity = ToBt(gravity);
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Row x holds a bit for every layer that x meets. Parked is cleared from the other rows and
    // has an empty row of its own, so the matrix starts out symmetric.
    std::fill(std::begin(collide), std::end(collide), ~(1u << Layers::Parked));
    collide[Layers::Parked] = 0;
}

// Constraints go before the bodies they refer to. Components can outlive the world, so each one's
// record pointer is cleared; a later Remove then finds no record and returns.
PhysicsWorld::Impl::~Impl() {
    for (auto& j : joints) {
        RemoveConstraint(*j);
        j->joint->SetRecord(nullptr);
    }
    for (auto& c : colliders) {
        RemoveOwnObject(*c);
        c->collider->SetRecord(nullptr);
    }
    for (auto& b : bodies) {
        if (b->inWorld) world.removeRigidBody(b->body.get());
        b->rigidbody->SetRecord(nullptr);
    }
}

// Colliders are attached first, so that CheckTransforms compares them against the right body.
// MoveBodies comes last and relies on the versions CheckTransforms read; a body rebuilt in between
// has already taken its pose and stamped its version, so it is not teleported a second time.
void PhysicsWorld::Impl::Sync(bool transforms) {
    if (structureDirty) ResolveAll();
    if (transforms) CheckTransforms();
    if (Rebuilds()) Rebuild();
    if (orderDirty) Order();
    if (transforms) MoveBodies();
}

bool PhysicsWorld::Impl::Rebuilds() const {
    if (refilterAll || jointsDirty) return true;
    // A collider not placed yet does not count: Place builds its shape when ResolveAll attaches
    // it.
    for (auto& c : colliders)
        if (c->shapeDirty && c->placed) return true;
    for (auto& b : bodies)
        if (b->shapeDirty || b->settingsDirty || b->refilter) return true;
    return false;
}

// Runs from shapes to bodies to settings to filtering to joints. BuildBody takes a body out of the
// world and ApplySettings puts it back, so a body must pass through both in the same call.
void PhysicsWorld::Impl::Rebuild() {
    for (auto& c : colliders) {
        ColliderRec& r = *c;
        if (!r.shapeDirty || !r.placed) continue;
        if (r.body && !r.placedTrigger) {
            r.body->shapeDirty = true;  // the body rebuilds it with its compound
            continue;
        }
        RemoveOwnObject(r);
        BuildShape(r);
        AddOwnObject(r);
    }
    for (auto& b : bodies)
        if (b->shapeDirty) BuildBody(*b);
    for (auto& b : bodies)
        if (b->settingsDirty) ApplySettings(*b);
    if (refilterAll) {
        refilterAll = false;
        for (auto& b : bodies) b->refilter = true;
        // Only colliders without a body are refiltered here; the triggers of a body follow in that
        // body's own Refilter.
        for (auto& c : colliders)
            if (!c->body) Refilter(*c);
    }
    for (auto& b : bodies)
        if (b->refilter) Refilter(*b);
    if (jointsDirty) {
        jointsDirty = false;
        for (auto& j : joints)
            if (j->dirty) BuildJoint(*j);
    }
}

// Finds what moved, changed scale or changed layer by comparing version stamps, so an untouched
// object costs one comparison. The global layer counter spares the layer checks unless some
// object's layer has changed since the last pass.
void PhysicsWorld::Impl::CheckTransforms() {
    const bool layersChanged = GameObject::layerChanges() != seenLayerChanges;
    seenLayerChanges = GameObject::layerChanges();
    if (checkedDirty) {
        checkedDirty = false;
        checked.clear();
        // Solids on their body's own object are left out: they have no object to refilter and move
        // with the body. A trigger on that object stays in the list for its layer check alone.
        for (auto& c : colliders)
            if (c->placed && (c->object || !c->onBodyObject)) checked.push_back(c.get());
    }
    for (ColliderRec* c : checked) {
        ColliderRec& r = *c;
        if (layersChanged && r.object && r.proxy.layer != r.owner->layer()) Refilter(r);
        if (r.onBodyObject) continue;  // moves with its body
        const Transform& t = r.owner->transform();
        std::uint64_t v = t.version();
        if (v == r.seenVersion) continue;
        r.seenVersion = v;
        if (t.lossyScale() != r.seenScale) {
            r.shapeDirty = true;
            continue;
        }
        if (!r.body) {
            if (r.object) {
                r.object->setWorldTransform(ColliderWorld(*r.collider));
                world.updateSingleAabb(r.object.get());
            }
        } else {
            // The version also changes when the whole body moves, so the pose relative to the body
            // decides. If that is nearly the same, the collider merely rode along; otherwise a
            // solid needs its body rebuilt, while a trigger just keeps the new local pose.
            btTransform local = ComputeLocal(r, *r.body);
            if (!Near(local, r.local)) {
                r.local = local;
                if (!r.placedTrigger) r.body->shapeDirty = true;
            }
        }
    }
    for (auto& up : bodies) {
        BodyRec& b = *up;
        const Transform& t = *b.transform;
        if (layersChanged && b.proxy.layer != t.gameObject().layer()) b.refilter = true;
        // Read before the skips below, because MoveBodies compares this value for bodies being
        // rebuilt too.
        b.versionNow = t.version();
        if ((!b.inWorld && !b.parked) || b.shapeDirty) continue;
        if (b.versionNow == b.writtenVersion) continue;
        if (t.lossyScale() != b.seenScale) {
            b.seenScale = t.lossyScale();
            // The body's scale reaches colliders on child objects as well, so all its shapes are
            // marked, not just those on its own object.
            for (ColliderRec* r : b.solids) r->shapeDirty = true;
            for (ColliderRec* r : b.triggers) r->shapeDirty = true;
            b.shapeDirty = true;
        }
        if (t.parent() != b.parentTransform) orderDirty = true;
    }
}

// ---------------------------------------------------------------- public face

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}

void PhysicsWorld::SceneUnloaded() { impl_->spareRecordsWanted = true; }

void PhysicsWorld::EndFrame() {
    if (!impl_->spareRecordsWanted) return;
    impl_->spareRecordsWanted = false;
    impl_->MakeSpareRecords();
}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Find() {
    if (!Engine::Exists()) return nullptr;
    return Engine::Current().GetSystem<PhysicsWorld>();
}

PhysicsWorld& PhysicsWorld::Instance() {
    if (PhysicsWorld* w = Find()) return *w;
    return Engine::Current().AddSystem<PhysicsWorld>();
}

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }

// ApplySettings stops bodies from following the world's gravity, so the new value is handed to
// each one here. Sleeping bodies are woken, or they would stay at rest under the old gravity.
// Parked bodies take the new value when they rejoin the world.
void PhysicsWorld::SetGravity(const Vector3& g) {
    impl_->gravity = g;
    impl_->world.setGravity(ToBt(g));
    impl_->world.getWorldInfo().m_gravity = ToBt(g);
    for (auto& b : impl_->bodies)
        if (b->inWorld) {
            impl_->ApplyGravity(*b);
            if (!b->kinematic) b->body->activate(true);
        }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        Log::Warn("IgnoreLayerCollision: layers must be 0 to 31, got ", a, " and ", b);
        return;
    }
    // Both rows are written to keep the matrix symmetric: ignoring 3 and 5 clears bit 5 in row 3
    // and bit 3 in row 5. GetIgnoreLayerCollision can therefore read a single row.
    auto set = [&](int x, int y) {
        if (x == Layers::Parked || y == Layers::Parked) return;  // parked pieces meet nothing, whatever is asked
        if (ignore)
            impl_->collide[x] &= ~(1u << y);
        else
            impl_->collide[x] |= 1u << y;
    };
    set(a, b);
    set(b, a);
    // Overlapping pairs were accepted or refused under the old matrix, so objects must be filtered
    // again at the next sync.
    impl_->refilterAll = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return !(impl_->collide[a] & (1u << b));
}

bool PhysicsWorld::queriesHitTriggers() const { return impl_->hitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool on) { impl_->hitTriggers = on; }

PhysicsWorld::JointModel PhysicsWorld::jointModel() const { return impl_->model; }
void PhysicsWorld::SetJointModel(JointModel m) {
    if (m == impl_->model) return;
    impl_->model = m;
    for (auto& j : impl_->joints) j->dirty = true;
    impl_->jointsDirty = true;
}

float PhysicsWorld::autoContinuousBelowSize() const { return impl_->autoCcd; }
void PhysicsWorld::SetAutoContinuousBelowSize(float m) {
    impl_->autoCcd = m;
    // The sweep decision is made in ApplySettings from the body's thickness, so every body has to
    // pass through it again.
    for (auto& b : impl_->bodies) b->settingsDirty = true;
}

int PhysicsWorld::solverIterations() const { return impl_->world.getSolverInfo().m_numIterations; }
void PhysicsWorld::SetSolverIterations(int n) { impl_->world.getSolverInfo().m_numIterations = std::max(1, n); }

void PhysicsWorld::SyncTransforms() { impl_->Sync(true); }
void PhysicsWorld::Refresh() { impl_->Sync(false); }

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::awakeBodyCount() const {
    int n = 0;
    // A body that merely wants to sleep, or may not sleep, still counts as awake; parked bodies
    // are out of the world and do not count.
    for (auto& b : impl_->bodies)
        if (b->inWorld && !b->kinematic && b->body->getActivationState() != ISLAND_SLEEPING) ++n;
    return n;
}
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsWorld::jointCount() const {
    int n = 0;
    // A joint still waiting for a body has no constraint and is not counted.
    for (auto& j : impl_->joints)
        if (j->constraint) ++n;
    return n;
}
btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return impl_->world; }
btSoftRigidDynamicsWorld& PhysicsWorld::softBullet() { return impl_->world; }

void PhysicsWorld::PhysicsStep(float fixedDelta) {
    auto start = std::chrono::steady_clock::now();
    impl_->Step(fixedDelta);
    busySeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Poses reach the transforms before Dispatch, so callbacks see the result of this step. Events are
// gathered in full first, which keeps game code out of the walk over Bullet's contacts.
void PhysicsWorld::AfterPhysicsStep() {
    auto start = std::chrono::steady_clock::now();
    impl_->WriteBack();
    impl_->CheckBreaks();
    impl_->FindEvents();
    busySeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    impl_->Dispatch();  // game callbacks: not physics time
}

}  // namespace engine
