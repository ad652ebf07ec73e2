#include "platform/physics/TriggerDispatcher.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <new>

#include "platform/physics/PhysicsRecords.h"

namespace engine::physics_detail {

namespace {

bool IsTrigger(const btCollisionObjectWrapper* w) {
    const auto* p = static_cast<const Proxy*>(w->getCollisionObject()->getUserPointer());
    return p && p->kind == ProxyKind::Trigger;
}

// One manifold of its own, holding one point while the pair overlaps and none otherwise.
class TriggerOverlapAlgorithm final : public btCollisionAlgorithm {
public:
    explicit TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& ci) : btCollisionAlgorithm(ci) {}
    ~TriggerOverlapAlgorithm() override {
        if (manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo&, btManifoldResult* out) override {
        if (!manifold_) manifold_ = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
        out->setPersistentManifold(manifold_);
        manifold_->clearManifold();
        btVector3 normal, point;
        btScalar depth;
        if (ConvexOverlap(*static_cast<const btConvexShape*>(body0->getCollisionShape()), body0->getWorldTransform(),
                          *static_cast<const btConvexShape*>(body1->getCollisionShape()), body1->getWorldTransform(),
                          normal, point, depth))
            out->addContactPoint(normal, point, depth);
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_) manifolds.push_back(manifold_);
    }

private:
    btPersistentManifold* manifold_ = nullptr;
};

// A sphere or capsule as its core segment (a point for a sphere) and radius, in world space.
bool Rounded(const btConvexShape& s, const btTransform& t, btVector3& p, btVector3& q, btScalar& radius) {
    if (s.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        p = q = t.getOrigin();
        radius = static_cast<const btSphereShape&>(s).getRadius();
        return true;
    }
    if (s.getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
    const auto& c = static_cast<const btCapsuleShape&>(s);
    btVector3 half(0, 0, 0);
    half[c.getUpAxis()] = c.getHalfHeight();
    p = t * half;
    q = t * -half;
    radius = c.getRadius();
    return true;
}

// The closest points of segments p1q1 and p2q2.
void ClosestOnSegments(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2, btVector3& c1,
                       btVector3& c2) {
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, t = 0;
    if (a <= SIMD_EPSILON && e <= SIMD_EPSILON) {
        // both points
    } else if (a <= SIMD_EPSILON) {
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= SIMD_EPSILON) {
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denom = a * e - b * b;
            s = denom > SIMD_EPSILON ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = btClamped((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// The closest points of segment pq and a box's core (half extents `half`, pose t): the distance
// to a convex set is convex along the segment, so a golden-section search finds its least to a
// ten-thousandth of the segment's length.
// `reach`: any point of the segment at most this far from the box will do (the search stops there).
void ClosestOnSegmentAndBox(const btVector3& p, const btVector3& q, const btVector3& half, const btTransform& t,
                            btScalar reach, btVector3& onSegment, btVector3& onBox) {
    const btVector3 lp = t.invXform(p), lq = t.invXform(q);
    auto clampToBox = [&](const btVector3& v) {
        return btVector3(btClamped(v.x(), -half.x(), half.x()), btClamped(v.y(), -half.y(), half.y()),
                         btClamped(v.z(), -half.z(), half.z()));
    };
    auto gap2 = [&](btScalar s) {
        const btVector3 v = lp + (lq - lp) * s;
        return (v - clampToBox(v)).length2();
    };
    btScalar lo = 0, hi = 1;
    // Most pairs are a trigger deep inside a box, or far from it: the middle or an end answers first.
    for (btScalar s : {btScalar(0.5), btScalar(0), btScalar(1)})
        if (gap2(s) <= reach * reach) lo = hi = s;
    const btVector3 middle = (lp + lq) * btScalar(0.5);
    const btScalar bound = (lq - lp).length() * btScalar(0.5) + half.length() + reach;
    if (lo != hi && middle.length2() > bound * bound) lo = hi = btScalar(0.5);  // out of reach anywhere
    if (lo != hi && (lq - lp).length2() > SIMD_EPSILON) {
        constexpr btScalar kGolden = btScalar(0.6180339887);
        btScalar x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
        btScalar f1 = gap2(x1), f2 = gap2(x2);
        for (int i = 0; i < 24; ++i) {
            if (f1 <= f2) {
                hi = x2;
                x2 = x1;
                f2 = f1;
                x1 = hi - kGolden * (hi - lo);
                f1 = gap2(x1);
            } else {
                lo = x1;
                x1 = x2;
                f1 = f2;
                x2 = lo + kGolden * (hi - lo);
                f2 = gap2(x2);
            }
        }
    }
    const btVector3 v = lp + (lq - lp) * ((lo + hi) * btScalar(0.5));
    onSegment = t * v;
    onBox = t * clampToBox(v);
}

}  // namespace

bool ConvexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb,
                   btVector3& normalOnB, btVector3& pointOnB, btScalar& depth) {
    btVector3 pa, qa, pb, qb;
    btScalar ra, rb;
    if (Rounded(a, ta, pa, qa, ra) && Rounded(b, tb, pb, qb, rb)) {
        // Spheres and capsules: the distance of their core segments, exactly.
        btVector3 ca, cb;
        ClosestOnSegments(pa, qa, pb, qb, ca, cb);
        const btScalar gap = (ca - cb).length();
        if (gap > ra + rb) return false;
        normalOnB = gap > SIMD_EPSILON ? (ca - cb) / gap : btVector3(0, 1, 0);
        pointOnB = cb + normalOnB * rb;
        depth = std::min(gap - ra - rb, btScalar(0));
        return true;
    }
    // A sphere or capsule against a box: the box is its core rounded by its margin, as GJK sees it.
    const bool boxA = a.getShapeType() == BOX_SHAPE_PROXYTYPE, boxB = b.getShapeType() == BOX_SHAPE_PROXYTYPE;
    if ((boxB && Rounded(a, ta, pa, qa, ra)) || (boxA && Rounded(b, tb, pb, qb, rb))) {
        btVector3 ca, cb;
        btScalar reach;
        if (boxB) {
            reach = ra + b.getMargin();
            ClosestOnSegmentAndBox(pa, qa, static_cast<const btBoxShape&>(b).getHalfExtentsWithoutMargin(), tb, reach, ca, cb);
        } else {
            reach = a.getMargin() + rb;
            ClosestOnSegmentAndBox(pb, qb, static_cast<const btBoxShape&>(a).getHalfExtentsWithoutMargin(), ta, reach, cb, ca);
        }
        const btScalar gap = (ca - cb).length();
        if (gap > reach) return false;
        normalOnB = gap > SIMD_EPSILON ? (ca - cb) / gap : (ta.getOrigin() - tb.getOrigin()).length2() > SIMD_EPSILON
                                                                ? (ta.getOrigin() - tb.getOrigin()).normalized()
                                                                : btVector3(0, 1, 0);
        pointOnB = cb + normalOnB * (boxB ? b.getMargin() : rb);
        depth = std::min(gap - reach, btScalar(0));
        return true;
    }
    const btScalar margins = a.getMargin() + b.getMargin();
    btGjkEpaSolver2::sResults r;
    btVector3 guess = ta.getOrigin() - tb.getOrigin();
    if (guess.length2() < SIMD_EPSILON) guess.setValue(0, 1, 0);
    if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess, r)) {
        // The cores are apart: the shapes touch when the gap is within the two margins.
        if (r.distance > margins) return false;
        normalOnB = r.distance > SIMD_EPSILON ? (r.witnesses[0] - r.witnesses[1]) / r.distance : btVector3(0, 1, 0);
        pointOnB = r.witnesses[1] + normalOnB * b.getMargin();
        depth = std::min(r.distance - margins, btScalar(0));
        return true;
    }
    if (r.status != btGjkEpaSolver2::sResults::Penetrating) {
        // GJK gave up (degenerate shapes): ask the full depth search, as Bullet would.
        if (!btGjkEpaSolver2::Penetration(&a, ta, &b, tb, guess, r)) return false;
        normalOnB = -r.normal;
        pointOnB = r.witnesses[1];
        depth = std::min(-(r.witnesses[0] - r.witnesses[1]).length(), btScalar(0));
        return true;
    }
    // The cores overlap: at least the two margins deep.
    normalOnB = guess.normalized();
    pointOnB = tb.getOrigin();
    depth = -std::max(margins, btScalar(1e-4));
    return true;
}

bool TriggerDispatcher::TestsOverlapOf(const btCollisionShape& a, const btCollisionShape& b) {
    return a.isConvex() && b.isConvex() &&
           !(a.getShapeType() == BOX_SHAPE_PROXYTYPE && b.getShapeType() == BOX_SHAPE_PROXYTYPE);
}

btCollisionAlgorithm* TriggerDispatcher::findAlgorithm(const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1,
                                                       btPersistentManifold* sharedManifold,
                                                       ebtDispatcherQueryType type) {
    // Only the world's own pairs (queries ask for closest points) with a manifold of their own
    // (a mesh's triangles share theirs); compound children come here one by one.
    if (type == BT_CONTACT_POINT_ALGORITHMS && !sharedManifold && (IsTrigger(body0) || IsTrigger(body1)) &&
        TestsOverlapOf(*body0->getCollisionShape(), *body1->getCollisionShape())) {
        btCollisionAlgorithmConstructionInfo ci;
        ci.m_dispatcher1 = this;
        void* memory = allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
        return new (memory) TriggerOverlapAlgorithm(ci);
    }
    return btCollisionDispatcher::findAlgorithm(body0, body1, sharedManifold, type);
}

}  // namespace engine::physics_detail
