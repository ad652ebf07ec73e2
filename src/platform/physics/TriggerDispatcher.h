#pragma once
// Internal to the physics folder: the world's collision dispatcher. A trigger only needs to know
// whether it overlaps something, never how deep or where, so a pair of convex shapes with a trigger
// on one side gets a plain overlap test (GJK on the shapes' cores) instead of Bullet's contact
// generation, whose depth search (EPA) is most of a step's cost when triggers sit deep inside
// bodies (enemies' trigger capsules among kinematic limbs). Every other pair, and every query, goes to
// Bullet's own algorithms as before.
#include <btBulletCollisionCommon.h>

namespace engine::physics_detail {

class TriggerDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    // The shape pairs a trigger tests by ConvexOverlap: convex ones, but for two boxes, whose
    // stock test uses their sharp corners (ConvexOverlap rounds them by the margin) and is cheap.
    static bool TestsOverlapOf(const btCollisionShape& a, const btCollisionShape& b);

    btCollisionAlgorithm* findAlgorithm(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                        btPersistentManifold* sharedManifold, ebtDispatcherQueryType type) override;
};

// Whether two convex shapes overlap, margins included, as Bullet's contact generation for convex
// pairs counts a touch (a point at distance <= 0). On overlap, a normal on B pointing towards A, a point on B and
// a depth (negative; only "at least this deep" when the shapes' cores overlap).
bool ConvexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb,
                   btVector3& normalOnB, btVector3& pointOnB, btScalar& depth);

}  // namespace engine::physics_detail
