/*
 * Answers ray and capsule queries against the Bullet world and maps what Bullet hits back to
 * engine colliders. Both queries call Sync first, then filter twice: Visible rejects whole objects
 * in the broadphase, and Accept checks the exact collider that ColliderFor finds for a hit.
 * RefreshContact and ContactCurrent deal with the collider details that a body's proxy carries for
 * this lookup.
 */
#include "platform/physics/PhysicsWorldImpl.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

// For a compound, the index is the child shape's number, so solids must keep the order of the
// compound's children. An index out of range gives null, which Accept refuses.
ColliderRec* PhysicsWorld::Impl::ColliderFor(const Proxy& p, int index) const {
    if (!p.compound) return p.collider;
    const BodyRec& b = *p.body;
    if (index < 0 || index >= static_cast<int>(b.solids.size())) return nullptr;
    return b.solids[static_cast<std::size_t>(index)];
}

// The compound flag needs the body to be using its compound shape at present, not merely to own
// one. Without solids the collider is null and the id 0.
void PhysicsWorld::Impl::RefreshContact(BodyRec& b) {
    b.proxy.compound = b.compound && b.body->getCollisionShape() == b.compound.get() && !b.solids.empty();
    b.proxy.collider = b.solids.empty() ? nullptr : b.solids[0];
    b.proxy.colliderId = b.proxy.collider ? b.proxy.collider->id : 0;
}

// Recomputes the body's proxy in place, compares, then restores the old values, so the caller sees
// no change whatever the answer.
bool PhysicsWorld::Impl::ContactCurrent(const Proxy& p) {
    if (p.kind != ProxyKind::Body) return !p.compound && p.collider && p.colliderId == p.collider->id;
    BodyRec& b = *p.body;
    const Proxy kept = b.proxy;
    RefreshContact(b);
    const bool same = kept.compound == b.proxy.compound && kept.collider == b.proxy.collider &&
                      kept.colliderId == b.proxy.colliderId;
    b.proxy = kept;
    return same;
}

bool PhysicsWorld::Impl::Visible(const Proxy& p, int mask, bool triggers) const {
    if (p.kind == ProxyKind::Trigger && !triggers) return false;
    if (p.layer == Layers::Parked) return false;
    // A body passes whatever its layer bits, because its colliders may sit on objects with
    // different layers; Accept decides once the collider is known.
    if (p.kind != ProxyKind::Body && !(mask & LayerBit(p.collider->collider->gameObject().layer()))) return false;
    return true;
}

bool PhysicsWorld::Impl::Accept(const ColliderRec* c, int mask) const {
    // No collider counts as parked, so a failed lookup is refused even under a full mask.
    const int layer = c ? c->collider->gameObject().layer() : Layers::Parked;
    return layer != Layers::Parked && (mask & LayerBit(layer));
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    Impl& w = *impl_;
    w.Sync(false);
    Vector3 dir = math::Normalized(direction);
    // The negated test also refuses a NaN distance. An infinite one passes and is cut to
    // kMaxRayLength.
    if (math::SqrMagnitude(dir) == 0 || !(maxDistance > 0)) return false;
    float length = std::min(maxDistance, kMaxRayLength);
    bool withTriggers = triggers == QueryTriggerInteraction::UseGlobal ? w.hitTriggers
                                                                        : triggers == QueryTriggerInteraction::Collide;
    struct Callback : btCollisionWorld::RayResultCallback {
        Impl* w;
        int mask;
        bool triggers;
        ColliderRec* best = nullptr;
        btVector3 normal{0, 0, 0};
        bool needsCollision(btBroadphaseProxy* p) const override {
            Proxy* x = ProxyOf(p);
            return x && w->Visible(*x, mask, triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            Proxy* x = ProxyOf(r.m_collisionObject);
            if (!x || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            // Bullet passes a compound's child number as the triangle index. A lone convex shape
            // has no such info, and the -1 is then ignored by ColliderFor.
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderRec* c = w->ColliderFor(*x, index);
            // Returning the unchanged fraction leaves the ray at its length, so a refused collider
            // does not hide one behind it.
            if (!w->Accept(c, mask)) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            best = c;
            // A normal is a direction, so only the rotation is applied.
            normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    } cb;
    cb.w = &w;
    cb.mask = layerMask;
    cb.triggers = withTriggers;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    w.world.rayTest(from, to, cb);
    if (!cb.best) return false;
    if (hit) {
        // The fraction is of the clamped length: 0.2 on a ray of 50 is a distance of 10.
        float d = cb.m_closestHitFraction * length;
        hit->point = origin + dir * d;
        hit->normal = math::Normalized(FromBt(cb.normal));
        hit->distance = d;
        hit->collider = cb.best->collider;
        Rigidbody* body = cb.best->body ? cb.best->body->rigidbody : nullptr;
        hit->rigidbody = body;
        hit->transform = body ? &body->transform() : &cb.best->collider->transform();
    }
    return true;
}

namespace {
// These overloads let the one Overlap template compare raw pointers and Ref slots alike.
Collider* SlotValue(Collider* c) { return c; }
Collider* SlotValue(const Ref<Collider>& c) { return c.get(); }
}  // namespace

template <class Slot>
static int Overlap(PhysicsWorld::Impl& world, const Vector3& p0, const Vector3& p1, float radius, Slot* results,
                   int capacity, int layerMask, QueryTriggerInteraction triggers) {
    using Impl = PhysicsWorld::Impl;
    Impl& w = world;
    // Written so that a NaN radius fails too. Zero is allowed and becomes a tiny probe of 1e-4.
    if (!results || capacity <= 0 || !(radius >= 0)) return 0;
    w.Sync(false);
    bool withTriggers = triggers == QueryTriggerInteraction::UseGlobal ? w.hitTriggers
                                                                        : triggers == QueryTriggerInteraction::Collide;
    // Bullet's capsule lies along y and its height is the distance between the end centres,
    // without the caps. Points (0,0,0) and (0,0,2) give height 2, centre (0,0,1) and a turn from y
    // to z. Nearly equal points have no usable axis, so a sphere is used.
    Vector3 axis = p1 - p0;
    float length = math::Magnitude(axis);
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCapsuleShape capsule(std::max(radius, 1e-4f), length);
    btCollisionObject probe;
    Quaternion turn = length > 1e-6f ? math::FromToRotation(Vector3(0, 1, 0), axis / length) : math::Identity();
    probe.setCollisionShape(length > 1e-6f ? static_cast<btCollisionShape*>(&capsule) : &sphere);
    probe.setWorldTransform(ToBt((p0 + p1) * 0.5f, turn));

    struct Callback : btCollisionWorld::ContactResultCallback {
        Impl* w;
        const btCollisionObject* probe;
        int mask;
        bool triggers;
        Slot* out;
        int capacity;
        int count = 0;
        bool needsCollision(btBroadphaseProxy* p) const override {
            Proxy* x = ProxyOf(p);
            return x && w->Visible(*x, mask, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            // A positive distance is a gap, not an overlap. Once the array is full further
            // colliders are dropped, and those kept are in Bullet's order, not by distance.
            if (cp.getDistance() > 0 || count >= capacity) return 0;
            // Bullet may put the probe on either side, so the object and its child index must both
            // come from the other one.
            bool zeroIsProbe = w0->getCollisionObject() == probe;
            const btCollisionObject* o = zeroIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
            Proxy* x = ProxyOf(o);
            if (!x) return 0;
            ColliderRec* c = w->ColliderFor(*x, zeroIsProbe ? i1 : i0);
            if (!w->Accept(c, mask)) return 0;
            // One collider can yield several contact points; the search keeps it to a single slot,
            // so the count is of distinct colliders.
            for (int i = 0; i < count; ++i)
                if (SlotValue(out[i]) == c->collider) return 0;
            out[count++] = c->collider;
            return 0;
        }
    } cb;
    cb.w = &w;
    cb.probe = &probe;
    cb.mask = layerMask;
    cb.triggers = withTriggers;
    cb.out = results;
    cb.capacity = capacity;
    w.world.contactTest(&probe, cb);
    return cb.count;
}

int PhysicsWorld::OverlapCapsule(const Vector3& p0, const Vector3& p1, float radius, Collider** results,
                                 int capacity, int layerMask, QueryTriggerInteraction triggers) {
    return Overlap(*impl_, p0, p1, radius, results, capacity, layerMask, triggers);
}

int PhysicsWorld::OverlapCapsule(const Vector3& p0, const Vector3& p1, float radius, Ref<Collider>* results,
                                 int capacity, int layerMask, QueryTriggerInteraction triggers) {
    return Overlap(*impl_, p0, p1, radius, results, capacity, layerMask, triggers);
}

}  // namespace engine
