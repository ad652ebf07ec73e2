#pragma once
// The physics service: owns the Bullet world, steps it once per fixed step, keeps bodies and
// transforms in step, reports collisions and triggers, answers ray and overlap queries.
// It is created on first use by any physics component or query (PhysicsWorld::Instance()); an app
// may add it itself first to configure it.
#include <cstdint>
#include <memory>

#include "platform/engine/Math.h"
#include "platform/engine/System.h"

class btDiscreteDynamicsWorld;
class btSoftRigidDynamicsWorld;

namespace engine {

class Collider;
class Rigidbody;
class Joint;
struct RaycastHit;
template <class T> class Ref;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class PhysicsWorld : public System {
public:
    // How character joints are simulated. The default settles ragdolls and lets them sleep.
    enum class JointModel { ConeTwistAndHinge, ConeTwist, SixDof };

    static constexpr int kLayerCount = 32;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    // Records made ahead for the bodies and colliders that first wake in play (a shot, the finish's
    // triggers): at the end of a scene's first frame, once what its load and first frame made took
    // theirs, so registering them later allocates nothing.
    static constexpr int kSpareBodies = 32, kSpareColliders = 64;
    void SceneUnloaded() override;
    void EndFrame() override;

    // The current engine's world, added to the engine on first use.
    static PhysicsWorld& Instance();
    // The current engine's world, or null when there is none yet.
    static PhysicsWorld* Find();

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);
    // The layer collision matrix: pairs of ignored layers never collide or trigger.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // Whether queries see trigger colliders unless a query says otherwise.
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool on);
    JointModel jointModel() const;
    void SetJointModel(JointModel m);
    // Dynamic bodies thinner than this (metres) are swept, so they cannot tunnel through thin walls.
    float autoContinuousBelowSize() const;
    void SetAutoContinuousBelowSize(float metres);
    int solverIterations() const;
    void SetSolverIterations(int n);

    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                 int layerMask, QueryTriggerInteraction triggers);
    // Colliders touching the capsule from p0 to p1 (a sphere when they coincide), at most `capacity`.
    int OverlapCapsule(const Vector3& p0, const Vector3& p1, float radius, Collider** results, int capacity,
                       int layerMask, QueryTriggerInteraction triggers);
    // The same into handles, for buffers kept between queries: a slot whose collider has since been
    // destroyed reads null instead of pointing at freed memory.
    int OverlapCapsule(const Vector3& p0, const Vector3& p1, float radius, Ref<Collider>* results, int capacity,
                       int layerMask, QueryTriggerInteraction triggers);
    // Pushes transform changes made since the last step into the world now (steps do this anyway).
    void SyncTransforms();
    // Brings components added, removed or changed since the last step into the world now, without
    // moving anything (queries and bounds do this themselves).
    void Refresh();

    int bodyCount() const;
    int awakeBodyCount() const;
    int colliderCount() const;
    int jointCount() const;
    btDiscreteDynamicsWorld& bullet();
    // The same world seen as the soft-rigid world that steps ropes (Rope).
    btSoftRigidDynamicsWorld& softBullet();

    // Wall-clock seconds spent in steps and their callbacks since the world was made.
    double busySeconds() const { return busySeconds_; }

    void PhysicsStep(float fixedDelta) override;
    void AfterPhysicsStep() override;

    // Used by the components.
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void BodyChanged(Rigidbody& body);
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void ColliderChanged(Collider& collider);
    void Add(Joint& joint);
    void Remove(Joint& joint);
    void JointChanged(Joint& joint, bool reconfigure);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    double busySeconds_ = 0;
};

}  // namespace engine
