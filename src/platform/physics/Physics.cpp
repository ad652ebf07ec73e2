/*
 * Forwards every call to the one PhysicsWorld instance and keeps no state of its own. The
 * overloads differ only in what they hand over: both raycasts end in the same world query, and
 * sphere overlaps are asked as capsule overlaps.
 */
#include "platform/physics/Physics.h"

namespace engine {

Vector3 Physics::gravity() { return PhysicsWorld::Instance().gravity(); }
void Physics::SetGravity(const Vector3& g) { PhysicsWorld::Instance().SetGravity(g); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Instance().queriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool on) { PhysicsWorld::Instance().SetQueriesHitTriggers(on); }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Instance().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return PhysicsWorld::Instance().GetIgnoreLayerCollision(a, b); }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    // The hit goes in by address, because the world's query takes a pointer that may be null.
    return PhysicsWorld::Instance().Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // Null stands for no hit details wanted, so the caller learns only whether something was
    // struck.
    return PhysicsWorld::Instance().Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, Collider** results, int capacity,
                                   int layerMask, QueryTriggerInteraction triggers) {
    // A capsule whose two ends coincide is a sphere, so position is given twice: with radius 2,
    // the segment has length 0 and the query covers the points within 2 of position.
    return PhysicsWorld::Instance().OverlapCapsule(position, position, radius, results, capacity, layerMask,
                                                   triggers);
}

int Physics::OverlapCapsuleNonAlloc(const Vector3& p0, const Vector3& p1, float radius, Collider** results,
                                    int capacity, int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Instance().OverlapCapsule(p0, p1, radius, results, capacity, layerMask, triggers);
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, Ref<Collider>* results, int capacity,
                                   int layerMask, QueryTriggerInteraction triggers) {
    // The type of results picks the world's overload, so this form fills handles where the one
    // above fills raw pointers; the doubled position works the same way.
    return PhysicsWorld::Instance().OverlapCapsule(position, position, radius, results, capacity, layerMask,
                                                   triggers);
}

int Physics::OverlapCapsuleNonAlloc(const Vector3& p0, const Vector3& p1, float radius, Ref<Collider>* results,
                                    int capacity, int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Instance().OverlapCapsule(p0, p1, radius, results, capacity, layerMask, triggers);
}

void Physics::SyncTransforms() { PhysicsWorld::Instance().SyncTransforms(); }

}  // namespace engine
