#pragma once
// Internal to the physics folder: the simulation records behind bodies, colliders and joints,
// and conversions between engine and Bullet types.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {
class Collider;
class Rigidbody;
class Joint;
class PhysicsWorld;
}  // namespace engine

namespace engine::physics_detail {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// A collider's shape as built for its current scale.
struct BuiltShape {
    bool onBody = false;  // input: bodies take convex shapes only
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btStridingMeshInterface> mesh;  // triangles of a concave mesh
    std::vector<btVector3> vertices;                // storage the mesh points into
    std::vector<int> indices;
    float volume = 0;     // for sharing a body's mass among its shapes
    float thickness = 0;  // smallest extent, for sweeping thin bodies
};

struct BodyRec;
struct ColliderRec;

enum class ProxyKind : std::uint8_t { Static, Body, Trigger };

// The user pointer of every Bullet object of the world.
struct Proxy {
    ProxyKind kind = ProxyKind::Static;
    BodyRec* body = nullptr;          // Body, and triggers that belong to a body
    ColliderRec* collider = nullptr;  // Static and Trigger: their one collider
    int layer = 0;                    // the layer the collision matrix reads
};

struct ColliderRec {
    Collider* collider = nullptr;
    std::uint64_t id = 0;  // registration order; keeps event order repeatable
    BuiltShape built;
    bool shapeDirty = true;
    bool placedTrigger = false;
    BodyRec* body = nullptr;  // attached body; null when static
    bool onBodyObject = false;
    int childIndex = -1;                          // among the body's solid shapes
    std::unique_ptr<btCollisionObject> object;    // own object of static and trigger colliders
    Proxy proxy;
    btTransform local = btTransform::getIdentity();  // shape pose relative to the body's pivot
    std::uint64_t seenVersion = 0;
    Vector3 seenScale{1};
    bool inWorld = false;
    bool placed = false;
};

struct JointRec;

struct BodyRec {
    Rigidbody* rigidbody = nullptr;
    std::uint64_t id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderRec*> solids;
    std::vector<ColliderRec*> triggers;
    std::vector<JointRec*> joints;  // joints on either side
    btTransform frame = btTransform::getIdentity();  // pivot to centre-of-mass frame
    Proxy proxy;
    float thickness = 0;
    btVector3 inertia{1, 1, 1};  // principal inertia for `inertiaMass`
    float inertiaMass = 1;
    bool inWorld = false;
    bool shapeDirty = true;
    bool settingsDirty = true;
    bool refilter = false;
    bool parked = false;  // on the Parked layer, put to sleep there
    bool kinematic = false;  // as last applied
    // Pending changes from forces, applied just before the next step.
    btVector3 impulse{0, 0, 0}, velocityChange{0, 0, 0};
    btVector3 angularImpulse{0, 0, 0}, angularVelocityChange{0, 0, 0};
    bool pending = false;
    bool hasMoveTarget = false;
    Vector3 movePosition{0};
    Quaternion moveRotation{1, 0, 0, 0};
    bool movePositionSet = false, moveRotationSet = false;
    std::uint64_t writtenVersion = 0;
    Vector3 seenScale{1};
    btVector3 preStepVelocity{0, 0, 0};
    bool awakeBeforeStep = false;
    float sleepTimerBeforeStep = 0;
    float restMotion = 0;  // averaged speed over the sleep threshold (1: at the threshold)
    // Continuous collision: where the step began, and how many more steps the sweep stays off after
    // it held the body in place (see Impl::UnpinSweeps).
    btVector3 preStepOrigin{0, 0, 0};
    int sweepPaused = 0;
    int heldSteps = 0;  // steps in a row it should have moved but did not
    float pausedThreshold = 0, pausedRadius = 0;  // the sweep to turn back on
    std::uint64_t versionNow = 0;  // read once per sync
    int depth = 0;
    // Write-back order and a shortcut: a body whose parent transform is another body's takes its
    // local pose from the pose just written to that parent.
    const void* parentTransform = nullptr;
    BodyRec* parentBody = nullptr;
    std::uint64_t writtenStep = 0;
    Vector3 pivotPosition{0};
    Quaternion pivotRotation{1, 0, 0, 0};
};

struct JointRec {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyRec* a = nullptr;  // this object's body
    BodyRec* b = nullptr;  // the connected body, null for the world
    bool dirty = true;
    bool reconfigure = true;
    bool configured = false;
    bool breakNow = false;
    Quaternion restRelative{1, 0, 0, 0};  // this body's rotation relative to the connected one at set-up
};

}  // namespace engine::physics_detail
