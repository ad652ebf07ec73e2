#pragma once
// Internal to the physics folder: the world's state behind PhysicsWorld. Its work is split by
// concept: PhysicsWorld.cpp (settings and sync), PhysicsWorldStep.cpp (stepping: pending forces,
// sleep timers, sweeps), PhysicsWorldBodies.cpp (bodies, colliders), PhysicsWorldWriteBack.cpp
// (write-back order and poses), PhysicsWorldContacts.cpp (pair filtering and collision/trigger
// events), PhysicsWorldQueries.cpp (rays and overlaps), PhysicsWorldJoints.cpp (constraints).
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TriggerDispatcher.h"

namespace engine {

class GameObject;
class Transform;

namespace physics_detail {

// A contact point this close (or closer) counts as touching; farther ones only keep a touch alive.
inline constexpr float kTouchSlop = 0.001f;
// Character joints with both swing limits below this (degrees) are simulated as hinges.
inline constexpr float kHingeSwingLimit = 5.0f;
// Longest ray a query casts; single floats lose the hit distance beyond that.
inline constexpr float kMaxRayLength = 1.0e4f;
// A body sleeps once its surface moves slower than this (metres per second) for Bullet's
// deactivation time: the angular limit is this over the body's radius, so small hands and heads
// that only tremble in place can sleep.
inline constexpr float kSleepLinear = 0.1f;
inline constexpr float kSleepAngularMin = 0.1f, kSleepAngularMax = 1.0f;
// Resting ragdolls tremble where joints and ground contacts meet: single steps up to a few times
// the sleep threshold. A step moving no faster than kTrembleLimit times the threshold, while the
// body's averaged motion (blended in at kRestMotionBlend a step, about half a second) stays under
// it, does not restart the body's sleep timer. Anything faster (a hit) does.
inline constexpr float kTrembleLimit = 6.0f;
inline constexpr float kRestMotionBlend = 0.04f;

// Bullet's world, telling which manifolds hold the contacts it predicted for swept bodies. Those
// stay in the dispatcher until the next step makes them anew, so they may still name an object
// that left the world and was freed since. It also says when its pair filter is asked on behalf
// of a sweep (predicting contacts or clamping motion) rather than the broadphase.
class DynamicsWorld final : public btSoftRigidDynamicsWorld {
public:
    using btSoftRigidDynamicsWorld::btSoftRigidDynamicsWorld;
    bool sweeping() const { return sweeping_; }
    void createPredictiveContacts(btScalar dt) override {
        sweeping_ = true;
        btSoftRigidDynamicsWorld::createPredictiveContacts(dt);
        sweeping_ = false;
    }
    void integrateTransforms(btScalar dt) override {
        sweeping_ = true;
        btSoftRigidDynamicsWorld::integrateTransforms(dt);
        sweeping_ = false;
    }
    bool Predicted(const btPersistentManifold* m) const {
        for (int i = 0; i < m_predictiveManifolds.size(); ++i)
            if (m_predictiveManifolds[i] == m) return true;
        return false;
    }

private:
    bool sweeping_ = false;
};

inline Proxy* ProxyOf(const btCollisionObject* o) { return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr; }
inline Proxy* ProxyOf(const btBroadphaseProxy* p) {
    return ProxyOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

inline int LayerBit(int layer) { return 1 << (layer & 31); }

// Bullet damps as v *= (1 - d)^dt; the drag of game code is v *= 1 / (1 + drag * dt) per step.
inline float DampingFromDrag(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    float keep = std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
    return std::clamp(1.0f - keep, 0.0f, 1.0f);
}

// Bullet multiplies the two surfaces' values; square roots make that the geometric mean.
inline float Combined(float v) { return std::sqrt(std::max(0.0f, v)); }

inline Quaternion BasisFromColumns(const Vector3& x, const Vector3& y, const Vector3& z) {
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

inline Vector3 AnyPerpendicular(const Vector3& v) {
    Vector3 p = std::fabs(v.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    return glm::normalize(glm::cross(glm::cross(v, p), v));
}

// The twist axis and the swing axis made orthogonal to it.
inline void JointAxes(const Joint& j, const Vector3& swingHint, Vector3& twist, Vector3& swing) {
    twist = math::Normalized(j.axis());
    if (math::SqrMagnitude(twist) < 1e-12f) twist = Vector3(1, 0, 0);
    swing = swingHint - twist * glm::dot(swingHint, twist);
    swing = math::SqrMagnitude(swing) < 1e-8f ? AnyPerpendicular(twist) : glm::normalize(swing);
}

inline bool Near(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < 1e-7f;
}

// Two poses apart by no more than the float rounding of a pose read back through a hierarchy:
// about 10 µm (more far from the origin) and 2e-5 radians.
inline bool SamePose(const btTransform& a, const btTransform& b) {
    float tolerance = 1e-5f + 1e-6f * a.getOrigin().length();
    if ((a.getOrigin() - b.getOrigin()).length2() > tolerance * tolerance) return false;
    // The vector part of the rotation between them is sin(angle / 2), exact for small angles.
    btQuaternion d = a.getRotation().inverse() * b.getRotation();
    return btVector3(d.x(), d.y(), d.z()).length2() < 1e-10f;
}

// Asks for the cache lines of [p, p + bytes) ahead of use, in walks that would otherwise wait on them.
inline void Prefetch(const void* p, std::size_t bytes) {
    const char* c = static_cast<const char*>(p);
    for (std::size_t at = 0; at < bytes; at += 64) __builtin_prefetch(c + at);
}
// What the write-back reads of a body record (flags, stamps, parent, frame and pivot pose), of a
// Bullet body (pose, activation state) and of a transform (flags, stamps, local and world pose and
// matrix).
inline constexpr std::size_t kRecordBytesRead = 256, kBodyBytesRead = 256, kTransformBytesRead = 256;
// What the walks around a step read of a Bullet body: pose, activation, sweep, velocities, sleep
// thresholds.
inline constexpr std::size_t kBodyBytesStepped = 640;

template <class T>
inline void EraseValue(std::vector<T*>& list, T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// Erases the one record `value` from a list that owns it, searching from the back: what goes away
// is mostly what came last, so building a level of thousands of pieces stays linear. Order is kept.
template <class T>
inline void EraseOwned(std::vector<std::unique_ptr<T>>& list, const T* value) {
    auto it = std::find_if(list.rbegin(), list.rend(), [&](const auto& p) { return p.get() == value; });
    if (it != list.rend()) list.erase(std::next(it).base());
}

}  // namespace physics_detail

using namespace physics_detail;

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& w);
    ~Impl();

    struct Filter : btOverlapFilterCallback {
        explicit Filter(Impl& i) : impl(i) {}
        // Reads the filter words of the two proxies alone (see FilterWords); in PhysicsWorldContacts.cpp.
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
        // A thin body's sweep looks for walls it could pass through: static and kinematic things.
        // Other simulated bodies are met by the contacts of the step (discrete), unless the body
        // asked for a dynamic sweep.
        static bool SweepMeets(const Proxy& swept, const Proxy& other) {
            const bool simulated = other.kind == ProxyKind::Body && !other.kinematic;
            return !simulated || !swept.body || swept.body->sweepsBodies;
        }
        static bool SweepMeets(const FilterWords& swept, const FilterWords& other) {
            return !(other.group & FilterWords::kSimulated) || !(swept.group & FilterWords::kHasBody) ||
                   (swept.group & FilterWords::kSweepsBodies);
        }
        Impl& impl;
    };

    // One contact point between two colliders, as found in the manifolds after a step.
    struct Hit {
        ColliderRec* a;  // the collider with the lower id
        ColliderRec* b;
        std::uint64_t ida, idb;  // their ids, for sorting without visiting them
        const btPersistentManifold* manifold;
        int point;  // -1: every point of the manifold
        bool aIsBody0;
        bool trigger;
        bool counts;  // touching (or overlapping, for triggers)
        std::size_t seq;  // order found, so sorting stays repeatable
    };
    struct Pair {
        ColliderRec* a;
        ColliderRec* b;
        std::uint64_t ka, kb;
        bool operator<(const Pair& o) const { return ka != o.ka ? ka < o.ka : kb < o.kb; }
        bool operator==(const Pair& o) const { return ka == o.ka && kb == o.kb; }
    };
    enum class EventKind { CollisionEnter, TriggerEnter, TriggerExit };
    struct Event {
        EventKind kind;
        Pair pair;
        Collision forA, forB;  // collision events only
    };
    PhysicsWorld& owner;
    btSoftBodyRigidBodyCollisionConfiguration config;
    TriggerDispatcher dispatcher{&config};  // triggers test overlaps only
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};  // ropes are soft bodies
    Filter filter;

    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<std::unique_ptr<ColliderRec>> colliders;
    // The placed colliders CheckTransforms has work for (an object of their own, or a pose apart
    // from their body's object), in the order of `colliders`; remade when a collider's place changes.
    std::vector<ColliderRec*> checked;
    bool checkedDirty = true;
    std::vector<std::unique_ptr<JointRec>> joints;
    std::unordered_map<const GameObject*, BodyRec*> bodyOf;
    // Made ahead, never used yet: new records as Add makes them, and map nodes to file them under.
    std::vector<std::unique_ptr<BodyRec>> spareBodies;
    std::vector<std::unique_ptr<ColliderRec>> spareColliders;
    std::vector<std::unordered_map<const GameObject*, BodyRec*>::node_type> spareNodes;
    bool spareRecordsWanted = true;  // at the end of the first frame of the world and of each scene
    static std::unique_ptr<BodyRec> NewBodyRec();
    void MakeSpareRecords();
    std::vector<BodyRec*> writeOrder;  // parents before children

    std::uint32_t collide[kLayerCount];
    Vector3 gravity{0, -9.81f, 0};
    bool hitTriggers = true;
    JointModel model = JointModel::ConeTwistAndHinge;
    float autoCcd = 0.1f;
    float stepDt = 0.02f;
    std::uint64_t nextId = 1;
    bool structureDirty = false;
    bool orderDirty = true;
    bool refilterAll = false;
    bool jointsDirty = false;
    std::uint64_t seenLayerChanges = ~0ull;  // GameObject::layerChanges() at the last check

    std::vector<Hit> hits;
    std::vector<Pair> touching, touchingNext, inside, insideNext;
    std::vector<Event> events;
    std::vector<Event> dispatching;  // the events being sent now; a removed collider's are voided

    // ------------------------------------------------------------ filtering

    bool Kinematic(const BodyRec* b) const { return b->kinematic; }

    bool JointIgnored(const BodyRec* a, const BodyRec* b) const;
    // Whether two proxies may pair, from the records; Pairs answers the same from their filter
    // words, which every proxy in Bullet's world carries (WordsOf, written when it joins the world
    // and by Publish when its body's family changes).
    bool ShouldPair(const Proxy& a, const Proxy& b) const;
    bool Pairs(const FilterWords& a, const FilterWords& b) const;
    FilterWords WordsOf(const Proxy& p) const;
    static FilterWords WordsOf(const btBroadphaseProxy& h) {
        return {static_cast<std::uint32_t>(h.m_collisionFilterGroup), static_cast<std::uint32_t>(h.m_collisionFilterMask)};
    }
    void AddToWorld(btCollisionObject& o, const Proxy& p);
    // Families: the bodies that joints let pass through each other, each with a slot.
    std::uint32_t nextFamily = 1;  // 0: no body
    std::vector<BodyRec*> familyScratch;
    std::uint32_t NextFamily();
    void Regroup(BodyRec& b);  // remakes the family b is in, from the unpaired lists
    void Publish(BodyRec& b);  // writes the filter words of b's proxies in the world
    ColliderRec* ColliderFor(const Proxy& p, int index) const;
    // Brings a body's proxy up to date with its solids and shape (Proxy::collider, compound).
    static void RefreshContact(BodyRec& b);
    static bool ContactCurrent(const Proxy& p);  // for debug checks

    // ------------------------------------------------------------ geometry

    static btTransform Pivot(const Transform& t) { return ToBt(t.position(), t.rotation()); }

    // The collider's shape pose in world space.
    static btTransform ColliderWorld(const Collider& c);
    static btTransform ComputeLocal(const ColliderRec& r, const BodyRec& b);
    void BuildShape(ColliderRec& r);

    // ------------------------------------------------------------ colliders

    void RemoveOwnObject(ColliderRec& r);
    void Unplace(ColliderRec& r);
    void AddOwnObject(ColliderRec& r);
    void Place(ColliderRec& r, BodyRec* b);
    BodyRec* ResolveBody(const Collider& c) const;
    void ResolveAll();

    // ------------------------------------------------------------ bodies

    // Wakes the bodies touching `o` (asleep ones would float where it was), before it leaves or
    // jumps.
    void WakeTouching(const btCollisionObject* o);
    void RemoveBodyObject(BodyRec& b);
    void AddBodyObject(BodyRec& b);
    void ApplyGravity(BodyRec& b);
    void BuildBody(BodyRec& b);
    void ApplySettings(BodyRec& b);
    void Refilter(ColliderRec& r);
    void Refilter(BodyRec& b);
    void UpdateTriggerPoses(BodyRec& b);
    static int DepthOf(const Transform& t);
    void Order();

    // ------------------------------------------------------------ joints

    void RemoveConstraint(JointRec& j);
    // A constraint is in Bullet's world while both its bodies are (a parked body takes its out).
    void ConstraintsFollow(BodyRec& body);
    void Unlink(JointRec& j);
    void RefreshUnpaired(BodyRec& b);
    void ForgetPairs(BodyRec& a, BodyRec& b);
    void BuildJoint(JointRec& j);
    void ApplyBreakThreshold(JointRec& j);
    void Break(JointRec& j);

    // ------------------------------------------------------------ sync

    void Sync(bool transforms);

    // Whether any shape, setting or filter waits to be rebuilt (checked before walking the lists).
    bool Rebuilds() const;
    void Rebuild();

    // Notices what game code changed on transforms and layers since the last step.
    void CheckTransforms();
    void Teleport(BodyRec& b, const btTransform& pivot, bool inferVelocity);
    void MoveBodies();
    static void ApplyPending(BodyRec& b);

    // ------------------------------------------------------------ stepping

    void Step(float dt);
    // Calls f(BodyRec&) for every body, in list order.
    template <class F>
    void EachStepped(F&& f);
    // After a step: a body that only trembled keeps its sleep timer running.
    static void KeepSleepTimer(BodyRec& b, float dt);
    // Turns the sweep off for a few steps on a thin body that it held in place (see the .cpp).
    static void UnpinSweep(BodyRec& b, float dt);
    static bool Uniform(const Vector3& s);

    std::uint64_t stepCount = 0;
    void WriteBack();
    void CheckBreaks();

    // ------------------------------------------------------------ events

    // Whether `sorted` holds p, searching on from `from`, which it moves up to p: a run of lookups
    // of pairs in order walks the list once.
    static bool Contains(const std::vector<Pair>& sorted, std::size_t& from, const Pair& p);
    void CollectHits();
    Collision MakeCollision(const ColliderRec& self, const ColliderRec& other, bool selfIsA, std::size_t from,
                            std::size_t to) const;

    void FindEvents();

    // Both the collider's object and, for a child collider, its body's object hear about it.
    template <class F>
    static void SendTo(const ColliderRec& r, F&& call);
    void Dispatch();

    // A collider leaves the world: both sides of each pair it was inside of hear the exit at once,
    // while the collider is still whole (a destroyed one is gone by the next step).
    void ForgetCollider(ColliderRec& r);

    // ------------------------------------------------------------ queries

    bool Visible(const Proxy& p, int mask, bool triggers) const;
    bool Accept(const ColliderRec* c, int mask) const;
};

}  // namespace engine
