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
class Transform;
class GameObject;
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

// The user pointer of every Bullet object of the world. What the walk over the manifolds after a
// step reads of an object is kept here, on one cache line: which collider its contacts name.
struct alignas(64) Proxy {
    Proxy() = default;
    Proxy(ProxyKind k, BodyRec* b, ColliderRec* c, int l) : kind(k), layer(l), body(b), collider(c) {}

    ProxyKind kind = ProxyKind::Static;
    // A body's own proxy: BodyRec::kinematic (as last applied) and Rigidbody::detectCollisions.
    bool kinematic = false;
    bool detectCollisions = true;
    // A body's own proxy: its shape is its compound, so a contact names a child shape's collider.
    bool compound = false;
    int layer = 0;            // the layer the collision matrix reads
    BodyRec* body = nullptr;  // Body, and triggers that belong to a body
    // The collider a contact with it names (unless `compound`): Static and Trigger, their one
    // collider; a body's own proxy, its first solid (null when it has none). Kept current by
    // Impl::RefreshContact wherever a body's solids or shape change.
    ColliderRec* collider = nullptr;
    std::uint64_t colliderId = 0;  // collider->id
};

// The pair filter's inputs of a proxy, packed into the two filter words Bullet keeps in its own
// broadphase proxy (m_collisionFilterGroup and m_collisionFilterMask), so that filtering a pair
// reads nothing but the two broadphase proxies the broadphase has at hand. Bodies a joint lets pass
// through each other form a family (the bodies joined that way, directly or not): each member has
// a slot, and the slots of the members it lets pass. A family of more than kFamilySlots bodies, and
// anything that is not the world's own, takes the slow way: ShouldPair on the records.
struct FilterWords {
    // Group word: flags, the layer, the slot and the low half of the family.
    static constexpr std::uint32_t kOurs = 1u << 31;  // in both words: Bullet's own sweep test of them passes
    static constexpr std::uint32_t kKindMask = 3;     // ProxyKind
    static constexpr std::uint32_t kHasBody = 1u << 2;
    static constexpr std::uint32_t kSimulated = 1u << 3;  // a body's own proxy, not kinematic
    static constexpr std::uint32_t kDetects = 1u << 4;    // its body detects collisions (or it has none)
    static constexpr std::uint32_t kSweepsBodies = 1u << 5;
    static constexpr std::uint32_t kSlow = 1u << 6;
    static constexpr int kLayerShift = 7, kSlotShift = 12, kFamilyShift = 16;
    static constexpr int kFamilySlots = 16;
    static constexpr std::uint32_t kFamilyHalf = (1u << 15) - 1;
    static constexpr std::uint32_t kFamilyLimit = 1u << 30;  // family numbers are below this

    std::uint32_t group = 0, mask = 0;  // mask word: the slots let pass, the high half of the family

    bool ours() const { return (group & kOurs) && (mask & kOurs); }
    bool slow() const { return group & kSlow; }
    int kind() const { return static_cast<int>(group & kKindMask); }
    int layer() const { return static_cast<int>(group >> kLayerShift) & 31; }
    int slot() const { return static_cast<int>(group >> kSlotShift) & (kFamilySlots - 1); }
    std::uint32_t family() const { return ((group >> kFamilyShift) & kFamilyHalf) | ((mask >> 16 & kFamilyHalf) << 15); }
    bool passes(int otherSlot) const { return mask >> otherSlot & 1; }
};

struct ColliderRec {
    // Read for every collider in every step (CheckTransforms): kept together at the front.
    bool placed = false;
    bool onBodyObject = false;
    bool shapeDirty = true;
    bool placedTrigger = false;
    bool inWorld = false;
    Collider* collider = nullptr;
    GameObject* owner = nullptr;  // the collider's object, which never changes
    std::unique_ptr<btCollisionObject> object;    // own object of static and trigger colliders
    BodyRec* body = nullptr;  // attached body; null when static
    std::uint64_t seenVersion = 0;

    std::uint64_t id = 0;  // registration order; keeps event order repeatable
    BuiltShape built;
    int childIndex = -1;                          // among the body's solid shapes
    Proxy proxy;
    btTransform local = btTransform::getIdentity();  // shape pose relative to the body's pivot
    Vector3 seenScale{1};
};

struct JointRec;

struct BodyRec {
    // What every step's walks over the bodies read first (sync, write-back), kept together.
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;  // the rigidbody's, which never moves to another object
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    bool kinematic = false;  // as last applied; proxy.kinematic mirrors it
    bool shapeDirty = true;
    bool settingsDirty = true;
    bool refilter = false;
    bool parked = false;  // on the Parked layer: built, asleep and out of Bullet's world
    bool pending = false;
    bool hasMoveTarget = false;
    bool movePositionSet = false, moveRotationSet = false;
    bool awakeBeforeStep = false;
    std::uint64_t writtenVersion = 0;
    std::uint64_t versionNow = 0;  // read once per sync
    std::uint64_t writtenStep = 0;
    // Write-back order and a shortcut: a body whose parent transform is another body's takes its
    // local pose from the pose just written to that parent.
    const void* parentTransform = nullptr;
    BodyRec* parentBody = nullptr;
    std::vector<ColliderRec*> triggers;
    // Colliders of this body on objects below its own, whose stamps the write-back refreshes.
    std::vector<ColliderRec*> offObject;
    btTransform frame = btTransform::getIdentity();  // pivot to centre-of-mass frame
    Vector3 pivotPosition{0};
    Quaternion pivotRotation{1, 0, 0, 0};
    Vector3 seenScale{1};

    std::uint64_t id = 0;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderRec*> solids;
    std::vector<JointRec*> joints;  // joints on either side
    // The bodies a joint of this one lets pass through it (no collision): the pair filter asks
    // this for every overlap the broadphase meets, so it is kept apart from the joint records.
    std::vector<BodyRec*> unpaired;
    Proxy proxy;
    // Its family in the pair filter's words (see FilterWords), remade whenever `unpaired` changes.
    std::uint32_t family = 0;
    std::uint16_t unpairedSlots = 0;
    std::uint8_t slot = 0;
    bool familySlow = false;
    float thickness = 0;
    btVector3 inertia{1, 1, 1};  // principal inertia for `inertiaMass`
    float inertiaMass = 1;
    // Pending changes from forces, applied just before the next step.
    btVector3 impulse{0, 0, 0}, velocityChange{0, 0, 0};
    btVector3 angularImpulse{0, 0, 0}, angularVelocityChange{0, 0, 0};
    Vector3 movePosition{0};
    Quaternion moveRotation{1, 0, 0, 0};
    btVector3 preStepVelocity{0, 0, 0};
    float sleepTimerBeforeStep = 0;
    float restMotion = 0;  // averaged speed over the sleep threshold (1: at the threshold)
    // Continuous collision: where the step began, and how many more steps the sweep stays off after
    // it held the body in place (see Impl::UnpinSweep).
    btVector3 preStepOrigin{0, 0, 0};
    bool sweepsBodies = false;  // its sweep meets simulated bodies too (ContinuousDynamic, Speculative)
    int sweepPaused = 0;
    int heldSteps = 0;  // steps in a row it should have moved but did not
    float pausedThreshold = 0, pausedRadius = 0;  // the sweep to turn back on
    int depth = 0;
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
    bool inWorld = false;  // the constraint is in Bullet's world (both bodies are)
    Quaternion restRelative{1, 0, 0, 0};  // this body's rotation relative to the connected one at set-up
};

}  // namespace engine::physics_detail
