/*
 * Turns Rigidbody and Collider components into Bullet objects and keeps those objects current.
 * Registering makes a record and sets dirty flags; at the next sync ResolveAll attaches colliders
 * to the nearest body above them, BuildBody makes the body's shape, and ApplySettings sets its
 * properties and puts it into the world. Solids of a body share its Bullet object, while triggers
 * and static colliders have objects of their own. Poses use two frames: the pivot, which is the
 * transform's pose, and the centre-of-mass frame Bullet works in, with world pose = pivot * frame.
 */
#include "platform/physics/PhysicsWorldImpl.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Rope.h"

namespace engine {

// The centre goes through the full transform, scale included, but the resulting pose carries only
// position and rotation. Size has to be built into the shape itself, which is why a scale change
// means a new shape.
btTransform PhysicsWorld::Impl::ColliderWorld(const Collider& c) {
    const Transform& t = c.transform();
    return ToBt(t.TransformPoint(c.shapeCenter()), t.rotation());
}

// With an unrotated body at (10, 0, 0) and a collider centre at (12, 1, 0), the local pose is (2,
// 1, 0).
btTransform PhysicsWorld::Impl::ComputeLocal(const ColliderRec& r, const BodyRec& b) {
    return Pivot(*b.transform).inverse() * ColliderWorld(*r.collider);
}

// A mirrored scale such as -2 builds a shape of size 2, while seenScale keeps the sign so that
// CheckTransforms can compare it with lossyScale directly.
void PhysicsWorld::Impl::BuildShape(ColliderRec& r) {
    Vector3 s = glm::abs(r.collider->transform().lossyScale());
    r.seenScale = r.collider->transform().lossyScale();
    BuiltShape fresh;
    fresh.onBody = r.body != nullptr && !r.collider->isTrigger();
    r.collider->BuildShape(s, fresh);
    // A collider that yields no shape gets a 1 mm sphere, so its object still has a valid shape.
    // Its volume of zero leaves it almost no share of a body's mass.
    if (!fresh.shape) {
        fresh.shape = std::make_unique<btSphereShape>(0.001f);
        fresh.volume = 0;
        fresh.thickness = 0.002f;
    }
    // The old shape may still be in use: callers take the object out of the world first.
    r.built = std::move(fresh);
    r.shapeDirty = false;
}

// Wakes the sleeping dynamic bodies in contact with an object about to leave, move or change.
// Without this, a stack asleep on it would hang in the air. It must run before the object is
// removed, since its manifolds go with it, and it costs a walk over all manifolds.
void PhysicsWorld::Impl::WakeTouching(const btCollisionObject* o) {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // A manifold without contacts means only that the boxes overlap.
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* other = m->getBody0() == o ? m->getBody1() : m->getBody1() == o ? m->getBody0() : nullptr;
        // A predicted contact only says where a swept body may arrive, and its other side may be gone.
        if (other && !world.Predicted(m) && !other->isStaticOrKinematicObject() && !other->isActive())
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

// The object leaves the world before it is freed, because Bullet keeps a plain pointer to it. The
// checked list depends on which colliders own an object, so it must be remade.
void PhysicsWorld::Impl::RemoveOwnObject(ColliderRec& r) {
    if (!r.object) return;
    checkedDirty = true;
    if (r.inWorld) world.removeCollisionObject(r.object.get());
    r.inWorld = false;
    r.object.reset();
}

// Detaches a collider from its body and the world, leaving the record ready for Place. Neighbours
// are woken first, while the contacts that identify them still exist.
void PhysicsWorld::Impl::Unplace(ColliderRec& r) {
    if (!r.placed) return;
    if (r.object) WakeTouching(r.object.get());
    else if (r.body && r.body->inWorld) WakeTouching(r.body->body.get());
    RemoveOwnObject(r);
    if (r.body) {
        EraseValue(r.body->offObject, &r);
        if (r.placedTrigger) {
            EraseValue(r.body->triggers, &r);
        } else {
            // The body must not keep using this shape until it is rebuilt.
            BodyRec& b = *r.body;
            // The whole body leaves the world, since its shape may be this collider's or a
            // compound pointing to it. The body is switched to the empty shape before the compound
            // is freed, and shapeDirty brings it back through BuildBody and ApplySettings with the
            // solids that remain.
            RemoveBodyObject(b);
            b.body->setCollisionShape(&b.empty);
            b.compound.reset();
            EraseValue(b.solids, &r);
            RefreshContact(b);
            b.shapeDirty = true;
        }
    }
    r.body = nullptr;
    r.placed = false;
    checkedDirty = true;
}

// Makes the separate Bullet object of a trigger or static collider from the shape already in
// r.built. Calling it for a solid of a body would put that shape into the world twice.
void PhysicsWorld::Impl::AddOwnObject(ColliderRec& r) {
    Collider& c = *r.collider;
    bool trigger = c.isTrigger();
    btCollisionObject* o;
    if (trigger) {
        o = new btCollisionObject();
        int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // A body's trigger moves with it, so it is kinematic; one without a body is static.
        flags |= r.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        o->setCollisionFlags(flags);
        o->setCollisionShape(r.built.shape.get());
    } else {
        // Zero mass makes Bullet treat the rigid body as static.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, r.built.shape.get());
        o = new btRigidBody(info);
    }
    r.object.reset(o);
    checkedDirty = true;
    // Bullet's user pointer will point into this record, so the record must stay at its address;
    // the owning list holds it by unique_ptr, so growing that list does not move it.
    r.proxy = Proxy{trigger ? ProxyKind::Trigger : ProxyKind::Static, r.body, &r, c.gameObject().layer()};
    r.proxy.colliderId = r.id;
    o->setUserPointer(&r.proxy);
    o->setFriction(Combined(c.friction()));
    o->setRestitution(Combined(c.bounciness()));
    o->setWorldTransform(r.body ? Pivot(*r.body->transform) * r.local : ColliderWorld(c));
    AddToWorld(*o, r.proxy);
    // Triggers of bodies move every step; static ones only when game code moves them.
    if (trigger) o->forceActivationState(r.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // A static trigger is put to sleep, and Bullet does not refresh the boxes of sleeping objects.
    world.updateSingleAabb(o);
    r.inWorld = true;
    r.seenVersion = c.transform().version();
}

// Attaches an unplaced collider to body b, or makes it static when b is null. A solid of a body
// gets no object here: it joins the body's list and waits for BuildBody. Triggers and static
// colliders enter the world at once.
void PhysicsWorld::Impl::Place(ColliderRec& r, BodyRec* b) {
    Collider& c = *r.collider;
    r.body = b;
    r.placed = true;
    checkedDirty = true;
    r.placedTrigger = c.isTrigger();
    r.onBodyObject = b && &b->rigidbody->gameObject() == &c.gameObject();
    // Must follow the assignment of r.body, which BuildShape reads to decide whether the shape is
    // for a body.
    BuildShape(r);
    r.seenVersion = c.transform().version();
    if (b) r.local = ComputeLocal(r, *b);
    if (b && !r.onBodyObject) b->offObject.push_back(&r);
    if (b && !r.placedTrigger) {
        b->solids.push_back(&r);
        // Sorting by id makes child order independent of attachment order. If collider 4 is
        // attached after collider 7, it still comes first and supplies the body's friction and
        // bounciness.
        std::sort(b->solids.begin(), b->solids.end(),
                  [](const ColliderRec* x, const ColliderRec* y) { return x->id < y->id; });
        RefreshContact(*b);
        b->shapeDirty = true;
        return;
    }
    if (b) b->triggers.push_back(&r);
    AddOwnObject(r);
}

// The search starts at the collider's own object and the nearest body wins, so a body nested under
// another keeps its own colliders. Null means static.
BodyRec* PhysicsWorld::Impl::ResolveBody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        auto it = bodyOf.find(&t->gameObject());
        if (it != bodyOf.end()) return it->second;
    }
    return nullptr;
}

// A collider whose body and trigger state are unchanged is left alone, so one new component does
// not rebuild everything. The others are fully detached before being placed again, because the two
// states live in different lists.
void PhysicsWorld::Impl::ResolveAll() {
    structureDirty = false;
    for (auto& up : colliders) {
        ColliderRec& r = *up;
        BodyRec* b = ResolveBody(*r.collider);
        if (r.placed && r.body == b && r.placedTrigger == r.collider->isTrigger()) continue;
        Unplace(r);
        Place(r, b);
    }
    orderDirty = true;
}

void PhysicsWorld::Impl::RemoveBodyObject(BodyRec& b) {
    if (!b.inWorld) return;
    world.removeRigidBody(b.body.get());
    b.inWorld = false;
}

// Joins the world or parks, according to the layer read at this moment. Callers remove the body
// first, since one already in the world is returned untouched.
void PhysicsWorld::Impl::AddBodyObject(BodyRec& b) {
    if (b.inWorld) return;
    b.proxy.layer = b.rigidbody->gameObject().layer();
    // A body on the Parked layer (a pooled piece waiting for use) meets nothing, so it stays out of
    // Bullet's world, joints and all: waiting copies cost no step, no island and no broadphase
    // node. It waits still and asleep; leaving the layer brings it back awake.
    const bool parked = b.proxy.layer == Layers::Parked;
    if (parked) {
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        b.body->forceActivationState(ISLAND_SLEEPING);
        b.parked = true;
        ConstraintsFollow(b);
        return;
    }
    AddToWorld(*b.body, b.proxy);
    b.inWorld = true;
    // Joining can give a body the world's gravity, so its own is set afterwards.
    ApplyGravity(b);
    // Parking forced the body asleep. Activating it also clears its sleep timer, so it gets the
    // full delay before it may sleep again.
    if (b.parked) {
        b.body->forceActivationState(ACTIVE_TAG);
        b.body->activate(true);
    }
    b.parked = false;
    // A constraint may be in the world only while both its bodies are, so it is looked at again
    // both on joining and on parking.
    ConstraintsFollow(b);
}

void PhysicsWorld::Impl::ApplyGravity(BodyRec& b) {
    bool on = b.rigidbody->useGravity() && !b.kinematic;
    b.body->setGravity(on ? ToBt(gravity) : btVector3(0, 0, 0));
}

// Remakes the body's shape, centre-of-mass frame and inertia from its solids, then takes its pose
// from the transform. It leaves the body out of the world with settingsDirty set; ApplySettings
// puts it back.
void PhysicsWorld::Impl::BuildBody(BodyRec& b) {
    b.shapeDirty = false;
    Rigidbody& rb = *b.rigidbody;
    Transform& t = rb.transform();
    RemoveBodyObject(b);
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
        ColliderRec& r = *b.solids[i];
        if (r.shapeDirty) BuildShape(r);
        r.childIndex = static_cast<int>(i);
        r.local = ComputeLocal(r, b);
    }
    for (ColliderRec* r : b.triggers) r->local = ComputeLocal(*r, b);

    // Bullet reads zero mass as static, so a dynamic body needs a small positive mass.
    float mass = std::max(rb.mass(), 1e-4f);
    btVector3 inertia(0, 0, 0);
    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    float thickness = std::numeric_limits<float>::infinity();
    if (b.solids.empty()) {
        shape = &b.empty;
        b.frame.setIdentity();
        // A cube of side 1 has inertia m * (1 + 1) / 12, so a mass of 3 gives 0.5 on each axis.
        // The empty shape cannot work this out itself.
        inertia = btVector3(1, 1, 1) * (mass / 6.0f);  // a unit cube's
        thickness = 1;
    } else if (b.solids.size() == 1) {
        ColliderRec& r = *b.solids[0];
        shape = r.built.shape.get();
        // Bullet takes a shape's origin as the centre of mass, so a lone collider needs no
        // compound: the body's frame is simply moved to the collider.
        b.frame = r.local;
        shape->calculateLocalInertia(mass, inertia);
        thickness = r.built.thickness;
    } else {
        int n = static_cast<int>(b.solids.size());
        // This temporary compound holds the shapes relative to the pivot and serves only to find
        // the centre of mass and principal axes; the one the body keeps is built below, relative
        // to those.
        btCompoundShape gather(false, n);
        std::vector<btScalar> masses;
        float volume = 0;
        for (ColliderRec* r : b.solids) volume += std::max(r->built.volume, 1e-9f);
        for (ColliderRec* r : b.solids) {
            gather.addChildShape(r->local, r->built.shape.get());
            // Mass is shared by volume: with volumes 3 and 1, a mass of 8 splits into 6 and 2. The
            // small floor keeps the division valid when all volumes are zero.
            masses.push_back(mass * std::max(r->built.volume, 1e-9f) / volume);
            thickness = std::min(thickness, r->built.thickness);
        }
        btTransform principal;
        gather.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        compound = std::make_unique<btCompoundShape>(false, n);
        // Moving the children by the inverse and the body by the principal frame cancels out, so
        // each shape stays at pivot * local in the world.
        btTransform toPrincipal = principal.inverse();
        for (ColliderRec* r : b.solids) compound->addChildShape(toPrincipal * r->local, r->built.shape.get());
        b.frame = principal;
        shape = compound.get();
    }
    b.thickness = thickness;

    // The body takes its new shape before the old compound is freed by the next assignment, so it
    // does not point to a freed one.
    b.body->setCollisionShape(shape);
    b.compound = std::move(compound);
    RefreshContact(b);
    btTransform pose = Pivot(t) * b.frame;
    b.body->setWorldTransform(pose);
    // Setting the interpolation pose as well keeps Bullet from reading the jump as motion and
    // inferring a velocity from it.
    b.body->setInterpolationWorldTransform(pose);
    b.inertia = inertia;
    b.inertiaMass = mass;
    // Marks the transform's pose as taken, so MoveBodies does not teleport the body to where it
    // already is.
    b.writtenVersion = t.version();
    b.seenScale = t.lossyScale();
    b.settingsDirty = true;
    UpdateTriggerPoses(b);
    // Constraint frames are relative to the centre of mass, which may just have moved.
    for (JointRec* j : b.joints) j->dirty = true;
    jointsDirty = true;
}

// Applies the Rigidbody's properties with the body out of the world, then adds it again. Bullet
// sorts and filters objects when they are added, so changed flags would not take full effect on a
// body left in place.
void PhysicsWorld::Impl::ApplySettings(BodyRec& b) {
    b.settingsDirty = false;
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body;
    bool kinematic = rb.isKinematic();
    bool wasKinematic = b.kinematic;
    const bool responded = !(body.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Turning kinematic or ceasing to respond to contacts can take away the support of bodies
    // asleep against this one.
    if (b.inWorld && (kinematic != wasKinematic || rb.detectCollisions() != responded)) WakeTouching(&body);
    RemoveBodyObject(b);
    b.kinematic = b.proxy.kinematic = kinematic;
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    float mass = std::max(rb.mass(), 1e-4f);
    // Inertia is proportional to mass, so a mass change needs no new shape: going from 2 to 6
    // multiplies the stored inertia by 3.
    btVector3 inertia = b.inertia * (mass / b.inertiaMass);
    if (kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        // A kinematic body left where it is falls asleep like any other (Bullet's timer on its
        // inferred velocity), so it costs no step and lets what rests on it sleep; whatever moves
        // it wakes it (Teleport).
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    } else {
        body.setMassProps(mass, inertia);
        // Plain activation cannot take a body out of DISABLE_DEACTIVATION; only the forced change
        // does.
        if (wasKinematic || body.getActivationState() == DISABLE_DEACTIVATION)
            body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    b.proxy.detectCollisions = rb.detectCollisions();
    if (!rb.detectCollisions()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    // Makes ApplyGravity the source of the body's gravity, so useGravity can be turned off for a
    // single body.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.updateInertiaTensor();
    body.setDamping(DampingFromDrag(rb.drag(), stepDt), DampingFromDrag(rb.angularDrag(), stepDt));
    int c = rb.constraints();
    using namespace RigidbodyConstraints;
    // A zero factor cancels linear impulses along that world axis: FreezePositionY alone gives (1,
    // 0, 1).
    body.setLinearFactor(btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1,
                                   c & FreezePositionZ ? 0 : 1));
    body.setAngularFactor(btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1,
                                    c & FreezeRotationZ ? 0 : 1));
    const CollisionDetectionMode mode = rb.collisionDetectionMode();
    // A kinematic body is not swept. Others are swept if their mode asks for it or they are
    // thinner than autoCcd. At a thickness of 0.2 the sweep starts once a step's motion exceeds
    // 0.1, with a sphere of radius 0.08, which fits inside the half thickness of 0.1.
    bool sweep = !kinematic && (mode != CollisionDetectionMode::Discrete || b.thickness < autoCcd);
    b.sweepsBodies = mode == CollisionDetectionMode::ContinuousDynamic ||
                     mode == CollisionDetectionMode::ContinuousSpeculative;
    body.setCcdMotionThreshold(sweep ? b.thickness * 0.5f : 0);
    body.setCcdSweptSphereRadius(sweep ? b.thickness * 0.4f : 0);
    if (b.sweepPaused > 0) {  // held off for a few steps (UnpinSweep): back on when they are over
        b.pausedThreshold = body.getCcdMotionThreshold();
        b.pausedRadius = body.getCcdSweptSphereRadius();
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
    }
    btVector3 centre;
    btScalar radius = 1;
    if (body.getCollisionShape() && body.getCollisionShape() != &b.empty)
        body.getCollisionShape()->getBoundingSphere(centre, radius);
    radius = std::max(radius + centre.length(), 1e-3f);
    // A point at distance r turning at kSleepLinear / r moves at kSleepLinear, so larger bodies
    // must turn more slowly before they may sleep. The clamp bounds this for very small and very
    // large bodies.
    body.setSleepingThresholds(kSleepLinear, std::clamp(kSleepLinear / radius, kSleepAngularMin, kSleepAngularMax));
    if (!b.solids.empty()) {
        // Friction and bounciness are set per Bullet object, so the solid with the lowest id
        // speaks for the whole body.
        const Collider& first = *b.solids[0]->collider;
        body.setFriction(Combined(first.friction()));
        body.setRestitution(Combined(first.bounciness()));
    }
    AddBodyObject(b);
    // Triggers follow the body's new state (their pairs are filtered again).
    for (ColliderRec* r : b.triggers) Refilter(*r);
}

// Takes the object out and back in, because existing pairs are not filtered again in place. The
// activation state is restored afterwards, so a sleeping static trigger stays asleep. Solids of a
// body have no object here and follow their body.
void PhysicsWorld::Impl::Refilter(ColliderRec& r) {
    if (!r.object || !r.inWorld) return;
    r.proxy.layer = r.collider->gameObject().layer();
    int state = r.object->getActivationState();
    world.removeCollisionObject(r.object.get());
    AddToWorld(*r.object, r.proxy);
    r.object->forceActivationState(state);
    world.updateSingleAabb(r.object.get());
}

void PhysicsWorld::Impl::Refilter(BodyRec& b) {
    b.refilter = false;
    // Parked bodies are included so that leaving the Parked layer brings them back. A body that is
    // neither parked nor in the world is still to be built, and will read its layer when added.
    if (b.inWorld || b.parked) {
        if (b.inWorld) WakeTouching(b.body.get());  // it may stop meeting them (parked, say)
        RemoveBodyObject(b);
        AddBodyObject(b);
    }
    for (ColliderRec* r : b.triggers) Refilter(*r);
}

void PhysicsWorld::Impl::UpdateTriggerPoses(BodyRec& b) {
    if (b.triggers.empty()) return;
    // World pose = pivot * frame, so the inverse frame recovers the pivot from Bullet's pose
    // without reading the transform. Broadphase boxes are left to the callers: Teleport updates
    // them, and after BuildBody the refilter in ApplySettings does.
    btTransform pivot = b.body->getWorldTransform() * b.frame.inverse();
    for (ColliderRec* r : b.triggers) {
        if (!r->object) continue;
        r->object->setWorldTransform(pivot * r->local);
    }
}

// Puts the body's pivot at a new pose and wakes it. With inferVelocity the interpolation pose
// stays behind, so Bullet derives a kinematic body's velocity from the difference and it pushes
// what it meets; otherwise it jumps without gaining speed.
void PhysicsWorld::Impl::Teleport(BodyRec& b, const btTransform& pivot, bool inferVelocity) {
    btTransform pose = pivot * b.frame;
    b.body->setWorldTransform(pose);
    if (!inferVelocity) b.body->setInterpolationWorldTransform(pose);
    UpdateTriggerPoses(b);
    if (!b.inWorld) return;  // parked: it takes the pose with it when it joins the world
    // If the body slept, what rests on it may be asleep too and would not notice that it left.
    if (b.body->getActivationState() == ISLAND_SLEEPING) WakeTouching(b.body.get());
    b.body->activate(true);
    world.updateSingleAabb(b.body.get());
    for (ColliderRec* r : b.triggers)
        if (r->object && r->inWorld) world.updateSingleAabb(r->object.get());
}

// Applies transform writes first and requested moves second, so a requested move wins over a write
// in the same sync. It uses the versionNow that CheckTransforms read, so that pass must come
// first.
void PhysicsWorld::Impl::MoveBodies() {
    for (auto& up : bodies) {
        BodyRec& b = *up;
        if (!b.inWorld && !b.parked) continue;
        if (b.versionNow != b.writtenVersion) {
            // A write that leaves the body where it is (a parent moved and put back, a pose read
            // back and written again) is no teleport: teleports wake the body, so it never slept.
            btTransform pivot = Pivot(*b.transform);
            if (!SamePose(pivot, b.body->getWorldTransform() * b.frame.inverse())) Teleport(b, pivot, false);
            b.writtenVersion = b.versionNow;
        }
        if (b.movePositionSet || b.moveRotationSet) {
            // Starting from the current pose keeps the part not asked for: a position alone leaves
            // the rotation as it is.
            btTransform pivot = b.body->getWorldTransform() * b.frame.inverse();
            if (b.movePositionSet) pivot.setOrigin(ToBt(b.movePosition));
            if (b.moveRotationSet) pivot.setRotation(ToBt(b.moveRotation));
            Teleport(b, pivot, b.kinematic);
            b.movePositionSet = b.moveRotationSet = false;
            b.hasMoveTarget = true;
        }
    }
}

// ---------------------------------------------------------------- registration

std::unique_ptr<BodyRec> PhysicsWorld::Impl::NewBodyRec() {
    auto rec = std::make_unique<BodyRec>();
    // Room for the colliders and joints a body usually gets, so placing them later (a collider
    // moving to this body in play, say) grows no list.
    rec->solids.reserve(4);
    rec->triggers.reserve(2);
    rec->offObject.reserve(4);
    rec->unpaired.reserve(4);
    rec->joints.reserve(4);
    return rec;
}

// Fills the spare lists up to their targets and reserves room in the containers that registration
// grows. Spares still unused are kept, so repeated calls make only what is missing.
void PhysicsWorld::Impl::MakeSpareRecords() {
    const auto bodiesWanted = static_cast<std::size_t>(kSpareBodies);
    const auto collidersWanted = static_cast<std::size_t>(kSpareColliders);
    while (spareBodies.size() < bodiesWanted) spareBodies.push_back(NewBodyRec());
    while (spareColliders.size() < collidersWanted) spareColliders.push_back(std::make_unique<ColliderRec>());
    bodies.reserve(bodies.size() + bodiesWanted);
    colliders.reserve(colliders.size() + collidersWanted);
    writeOrder.reserve(bodies.capacity() * 2);
    bodyOf.reserve(bodyOf.size() + bodiesWanted);
    // A node is made by filing a key no object has (a spare record's address) and taking it out again.
    for (std::size_t i = spareNodes.size(); i < bodiesWanted; ++i) {
        // The address serves only as a unique key and is not read through. Add gives the node its
        // real key before putting it back into the map.
        const auto* key = reinterpret_cast<const GameObject*>(spareBodies[i].get());
        spareNodes.push_back(bodyOf.extract(bodyOf.emplace(key, nullptr).first));
    }
}

// Makes the record and a placeholder Bullet body with an empty shape. Nothing enters the world
// here; the next sync attaches colliders, builds the shape and adds it.
void PhysicsWorld::Add(Rigidbody& rb) {
    Impl& w = *impl_;
    if (rb.record()) return;
    // The ignored component keeps no record, so later changes to it and its removal do nothing.
    if (w.bodyOf.count(&rb.gameObject())) {
        Log::Warn("A second Rigidbody on ", rb.name(), " is ignored");
        return;
    }
    std::unique_ptr<BodyRec> rec;
    if (!w.spareBodies.empty()) {
        rec = std::move(w.spareBodies.back());
        w.spareBodies.pop_back();
    } else {
        rec = Impl::NewBodyRec();
    }
    rec->rigidbody = &rb;
    rec->transform = &rb.transform();
    rec->id = w.nextId++;
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass(), 1e-4f), nullptr, &rec->empty);
    rec->body = std::make_unique<btRigidBody>(info);
    rec->proxy = Proxy{ProxyKind::Body, rec.get(), nullptr, rb.gameObject().layer()};
    rec->body->setUserPointer(&rec->proxy);
    rec->kinematic = rec->proxy.kinematic = rb.isKinematic();
    rec->proxy.detectCollisions = rb.detectCollisions();
    rec->family = w.NextFamily();  // a family of its own until a joint lets another pass
    rb.SetRecord(rec.get());
    if (!w.spareNodes.empty()) {
        auto node = std::move(w.spareNodes.back());
        w.spareNodes.pop_back();
        node.key() = &rb.gameObject();
        node.mapped() = rec.get();
        w.bodyOf.insert(std::move(node));
    } else {
        w.bodyOf[&rb.gameObject()] = rec.get();
    }
    w.bodies.push_back(std::move(rec));
    // The write-back order is rebuilt at the next step: room for every body now, not in that step.
    if (w.writeOrder.capacity() < w.bodies.size()) w.writeOrder.reserve(w.bodies.size() * 2);
    w.structureDirty = true;
    w.orderDirty = true;
    // Joints waiting for this body build at the next sync; joints already built stay as they are.
    for (auto& j : w.joints)
        if (!j->constraint) j->dirty = true;
    w.jointsDirty = true;
}

// Detaches everything that refers to the body before its record is freed.
void PhysicsWorld::Remove(Rigidbody& rb) {
    Impl& w = *impl_;
    BodyRec* rec = rb.record();
    if (!rec) return;
    // Its colliders become static (or join a body above) at the next sync.
    std::vector<ColliderRec*> attached = rec->solids;
    attached.insert(attached.end(), rec->triggers.begin(), rec->triggers.end());
    for (ColliderRec* c : attached) w.Unplace(*c);
    std::vector<JointRec*> linked = rec->joints;
    for (JointRec* j : linked) {
        w.Unlink(*j);
        j->dirty = true;
    }
    w.jointsDirty = true;
    if (rec->inWorld) w.WakeTouching(rec->body.get());
    w.RemoveBodyObject(*rec);
    // Soft-body anchors hold a plain pointer to the rigid body, so they must let go before it is
    // freed.
    ReleaseAnchors(w.world, rec->body.get());
    // Bodies below this one, the body map and the write order also point to the record and are
    // cleared before EraseOwned.
    for (auto& b : w.bodies)
        if (b->parentBody == rec) b->parentBody = nullptr;
    w.bodyOf.erase(&rb.gameObject());
    EraseValue(w.writeOrder, rec);
    rb.SetRecord(nullptr);
    EraseOwned(w.bodies, rec);
    w.structureDirty = true;
}

// Only marks the body, so several property changes between syncs cost one pass through
// ApplySettings.
void PhysicsWorld::BodyChanged(Rigidbody& rb) {
    if (BodyRec* rec = rb.record()) rec->settingsDirty = true;
}

void PhysicsWorld::Add(Collider& c) {
    Impl& w = *impl_;
    if (c.record()) return;
    std::unique_ptr<ColliderRec> rec;
    if (!w.spareColliders.empty()) {
        rec = std::move(w.spareColliders.back());
        w.spareColliders.pop_back();
    } else {
        rec = std::make_unique<ColliderRec>();
    }
    rec->collider = &c;
    rec->owner = &c.gameObject();
    // Bodies and colliders draw on the same counter, so ids rise in registration order but have
    // gaps within each kind.
    rec->id = w.nextId++;
    c.SetRecord(rec.get());
    w.colliders.push_back(std::move(rec));
    w.structureDirty = true;
}

void PhysicsWorld::Remove(Collider& c) {
    Impl& w = *impl_;
    ColliderRec* rec = c.record();
    if (!rec) return;
    // Unplace comes first because it needs the record's links to its body and object; the record
    // itself is released last.
    w.Unplace(*rec);
    c.SetRecord(nullptr);
    w.ForgetCollider(*rec);
    EraseOwned(w.colliders, rec);
    w.checkedDirty = true;
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    ColliderRec* rec = c.record();
    if (!rec) return;
    // Switching between solid and trigger moves the collider between the body's shape and an
    // object of its own, so ResolveAll must place it again, which also rebuilds the shape. Other
    // changes, friction included, take effect through the shape rebuild.
    if (rec->placed && rec->placedTrigger != c.isTrigger()) {
        impl_->structureDirty = true;
        return;
    }
    rec->shapeDirty = true;
}

}  // namespace engine
