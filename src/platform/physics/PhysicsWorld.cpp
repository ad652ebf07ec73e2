#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Rope.h"

#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

namespace engine {

using namespace physics_detail;

namespace {

// A contact point this close (or closer) counts as touching; farther ones only keep a touch alive.
constexpr float kTouchSlop = 0.001f;
// Character joints with both swing limits below this (degrees) are simulated as hinges.
constexpr float kHingeSwingLimit = 5.0f;
// Longest ray a query casts; single floats lose the hit distance beyond that.
constexpr float kMaxRayLength = 1.0e4f;
// A body sleeps once its surface moves slower than this (metres per second) for Bullet's
// deactivation time: the angular limit is this over the body's radius, so small hands and heads
// that only tremble in place can sleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngularMin = 0.1f, kSleepAngularMax = 1.0f;

Proxy* ProxyOf(const btCollisionObject* o) { return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr; }
Proxy* ProxyOf(const btBroadphaseProxy* p) {
    return ProxyOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

int LayerBit(int layer) { return 1 << (layer & 31); }

// Bullet damps as v *= (1 - d)^dt; the drag of game code is v *= 1 / (1 + drag * dt) per step.
float DampingFromDrag(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    float keep = std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
    return std::clamp(1.0f - keep, 0.0f, 1.0f);
}

// Bullet multiplies the two surfaces' values; square roots make that the geometric mean.
float Combined(float v) { return std::sqrt(std::max(0.0f, v)); }

Quaternion BasisFromColumns(const Vector3& x, const Vector3& y, const Vector3& z) {
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Vector3 AnyPerpendicular(const Vector3& v) {
    Vector3 p = std::fabs(v.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    return glm::normalize(glm::cross(glm::cross(v, p), v));
}

// The twist axis and the swing axis made orthogonal to it.
void JointAxes(const Joint& j, const Vector3& swingHint, Vector3& twist, Vector3& swing) {
    twist = math::Normalized(j.axis());
    if (math::SqrMagnitude(twist) < 1e-12f) twist = Vector3(1, 0, 0);
    swing = swingHint - twist * glm::dot(swingHint, twist);
    swing = math::SqrMagnitude(swing) < 1e-8f ? AnyPerpendicular(twist) : glm::normalize(swing);
}

bool Near(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-10f) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < 1e-7f;
}

template <class T>
void EraseValue(std::vector<T*>& list, T* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& w) : owner(w), filter(*this) {
        world.setGravity(ToBt(gravity));
        world.getWorldInfo().m_gravity = ToBt(gravity);
        world.setForceUpdateAllAabbs(false);
        world.getPairCache()->setOverlapFilterCallback(&filter);
        std::fill(std::begin(collide), std::end(collide), 0xFFFFFFFFu);
    }

    ~Impl() {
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

    struct Filter : btOverlapFilterCallback {
        explicit Filter(Impl& i) : impl(i) {}
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            Proxy* a = ProxyOf(p0);
            Proxy* b = ProxyOf(p1);
            return a && b && impl.ShouldPair(*a, *b);
        }
        Impl& impl;
    };

    // One contact point between two colliders, as found in the manifolds after a step.
    struct Hit {
        ColliderRec* a;  // the collider with the lower id
        ColliderRec* b;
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
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btSoftRigidDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;

    std::vector<std::unique_ptr<BodyRec>> bodies;
    std::vector<std::unique_ptr<ColliderRec>> colliders;
    std::vector<std::unique_ptr<JointRec>> joints;
    std::unordered_map<const GameObject*, BodyRec*> bodyOf;
    std::vector<BodyRec*> writeOrder;  // parents before children
    std::vector<BodyRec*> written;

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

    std::vector<Hit> hits;
    std::vector<Pair> touching, touchingNext, inside, insideNext;
    std::vector<Event> events;

    // ------------------------------------------------------------ filtering

    bool Kinematic(const BodyRec* b) const { return b->kinematic; }

    bool JointIgnored(const BodyRec* a, const BodyRec* b) const {
        for (const JointRec* j : a->joints)
            if (j->constraint && !j->joint->enableCollision() &&
                ((j->a == a && j->b == b) || (j->a == b && j->b == a)))
                return true;
        return false;
    }

    bool ShouldPair(const Proxy& a, const Proxy& b) const {
        if (!a.body && !b.body) return false;
        if (a.body == b.body) return false;
        if (!(collide[a.layer & 31] & static_cast<std::uint32_t>(LayerBit(b.layer)))) return false;
        if (a.body && !a.body->rigidbody->detectCollisions()) return false;
        if (b.body && !b.body->rigidbody->detectCollisions()) return false;
        bool trigger = a.kind == ProxyKind::Trigger || b.kind == ProxyKind::Trigger;
        if (!trigger) {
            // Contacts need a simulated body on one side; kinematic and static ones only meet triggers.
            bool dynA = a.body && a.kind == ProxyKind::Body && !a.body->kinematic;
            bool dynB = b.body && b.kind == ProxyKind::Body && !b.body->kinematic;
            if (!dynA && !dynB) return false;
        }
        if (a.body && b.body && JointIgnored(a.body, b.body)) return false;
        return true;
    }

    ColliderRec* ColliderFor(const Proxy& p, int index) const {
        if (p.kind != ProxyKind::Body) return p.collider;
        const BodyRec& b = *p.body;
        if (b.solids.empty()) return nullptr;
        if (b.compound && b.body->getCollisionShape() == b.compound.get()) {
            if (index < 0 || index >= static_cast<int>(b.solids.size())) return nullptr;
            return b.solids[static_cast<std::size_t>(index)];
        }
        return b.solids[0];
    }

    // ------------------------------------------------------------ geometry

    static btTransform Pivot(const Transform& t) { return ToBt(t.position(), t.rotation()); }

    // The collider's shape pose in world space.
    static btTransform ColliderWorld(const Collider& c) {
        const Transform& t = c.transform();
        return ToBt(t.TransformPoint(c.shapeCenter()), t.rotation());
    }

    static btTransform ComputeLocal(const ColliderRec& r, const BodyRec& b) {
        return Pivot(b.rigidbody->transform()).inverse() * ColliderWorld(*r.collider);
    }

    void BuildShape(ColliderRec& r) {
        Vector3 s = glm::abs(r.collider->transform().lossyScale());
        r.seenScale = r.collider->transform().lossyScale();
        BuiltShape fresh;
        fresh.onBody = r.body != nullptr && !r.collider->isTrigger();
        r.collider->BuildShape(s, fresh);
        if (!fresh.shape) {
            fresh.shape = std::make_unique<btSphereShape>(0.001f);
            fresh.volume = 0;
            fresh.thickness = 0.002f;
        }
        // The old shape may still be in use: callers take the object out of the world first.
        r.built = std::move(fresh);
        r.shapeDirty = false;
    }

    // ------------------------------------------------------------ colliders

    void RemoveOwnObject(ColliderRec& r) {
        if (!r.object) return;
        if (r.inWorld) world.removeCollisionObject(r.object.get());
        r.inWorld = false;
        r.object.reset();
    }

    void Unplace(ColliderRec& r) {
        if (!r.placed) return;
        RemoveOwnObject(r);
        if (r.body) {
            if (r.placedTrigger) {
                EraseValue(r.body->triggers, &r);
            } else {
                // The body must not keep using this shape until it is rebuilt.
                BodyRec& b = *r.body;
                RemoveBodyObject(b);
                b.body->setCollisionShape(&b.empty);
                b.compound.reset();
                EraseValue(b.solids, &r);
                b.shapeDirty = true;
            }
        }
        r.body = nullptr;
        r.placed = false;
    }

    void AddOwnObject(ColliderRec& r) {
        Collider& c = *r.collider;
        bool trigger = c.isTrigger();
        btCollisionObject* o;
        if (trigger) {
            o = new btCollisionObject();
            int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
            flags |= r.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
            o->setCollisionFlags(flags);
            o->setCollisionShape(r.built.shape.get());
        } else {
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, r.built.shape.get());
            o = new btRigidBody(info);
        }
        r.object.reset(o);
        r.proxy = Proxy{trigger ? ProxyKind::Trigger : ProxyKind::Static, r.body, &r, c.gameObject().layer()};
        o->setUserPointer(&r.proxy);
        o->setFriction(Combined(c.friction()));
        o->setRestitution(Combined(c.bounciness()));
        o->setWorldTransform(r.body ? Pivot(r.body->rigidbody->transform()) * r.local : ColliderWorld(c));
        if (trigger) {
            world.addCollisionObject(o);
            // Triggers of bodies move every step; static ones only when game code moves them.
            o->forceActivationState(r.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        } else {
            world.addRigidBody(static_cast<btRigidBody*>(o));
        }
        world.updateSingleAabb(o);
        r.inWorld = true;
        r.seenVersion = c.transform().version();
    }

    void Place(ColliderRec& r, BodyRec* b) {
        Collider& c = *r.collider;
        r.body = b;
        r.placed = true;
        r.placedTrigger = c.isTrigger();
        r.onBodyObject = b && &b->rigidbody->gameObject() == &c.gameObject();
        BuildShape(r);
        r.seenVersion = c.transform().version();
        if (b) r.local = ComputeLocal(r, *b);
        if (b && !r.placedTrigger) {
            b->solids.push_back(&r);
            std::sort(b->solids.begin(), b->solids.end(),
                      [](const ColliderRec* x, const ColliderRec* y) { return x->id < y->id; });
            b->shapeDirty = true;
            return;
        }
        if (b) b->triggers.push_back(&r);
        AddOwnObject(r);
    }

    BodyRec* ResolveBody(const Collider& c) const {
        for (const Transform* t = &c.transform(); t; t = t->parent()) {
            auto it = bodyOf.find(&t->gameObject());
            if (it != bodyOf.end()) return it->second;
        }
        return nullptr;
    }

    void ResolveAll() {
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

    // ------------------------------------------------------------ bodies

    void RemoveBodyObject(BodyRec& b) {
        if (!b.inWorld) return;
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }

    void AddBodyObject(BodyRec& b) {
        if (b.inWorld) return;
        b.proxy.layer = b.rigidbody->gameObject().layer();
        world.addRigidBody(b.body.get());
        b.inWorld = true;
        ApplyGravity(b);
    }

    void ApplyGravity(BodyRec& b) {
        bool on = b.rigidbody->useGravity() && !b.kinematic;
        b.body->setGravity(on ? ToBt(gravity) : btVector3(0, 0, 0));
    }

    void BuildBody(BodyRec& b) {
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

        float mass = std::max(rb.mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        btCollisionShape* shape = nullptr;
        std::unique_ptr<btCompoundShape> compound;
        float thickness = std::numeric_limits<float>::infinity();
        if (b.solids.empty()) {
            shape = &b.empty;
            b.frame.setIdentity();
            inertia = btVector3(1, 1, 1) * (mass / 6.0f);  // a unit cube's
            thickness = 1;
        } else if (b.solids.size() == 1) {
            ColliderRec& r = *b.solids[0];
            shape = r.built.shape.get();
            b.frame = r.local;
            shape->calculateLocalInertia(mass, inertia);
            thickness = r.built.thickness;
        } else {
            int n = static_cast<int>(b.solids.size());
            btCompoundShape gather(false, n);
            std::vector<btScalar> masses;
            float volume = 0;
            for (ColliderRec* r : b.solids) volume += std::max(r->built.volume, 1e-9f);
            for (ColliderRec* r : b.solids) {
                gather.addChildShape(r->local, r->built.shape.get());
                masses.push_back(mass * std::max(r->built.volume, 1e-9f) / volume);
                thickness = std::min(thickness, r->built.thickness);
            }
            btTransform principal;
            gather.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
            compound = std::make_unique<btCompoundShape>(false, n);
            btTransform toPrincipal = principal.inverse();
            for (ColliderRec* r : b.solids) compound->addChildShape(toPrincipal * r->local, r->built.shape.get());
            b.frame = principal;
            shape = compound.get();
        }
        b.thickness = thickness;

        b.body->setCollisionShape(shape);
        b.compound = std::move(compound);
        btTransform pose = Pivot(t) * b.frame;
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        b.inertia = inertia;
        b.inertiaMass = mass;
        b.writtenVersion = t.version();
        b.seenScale = t.lossyScale();
        b.settingsDirty = true;
        UpdateTriggerPoses(b);
        for (JointRec* j : b.joints) j->dirty = true;
        jointsDirty = true;
    }

    void ApplySettings(BodyRec& b) {
        b.settingsDirty = false;
        Rigidbody& rb = *b.rigidbody;
        btRigidBody& body = *b.body;
        RemoveBodyObject(b);
        bool kinematic = rb.isKinematic();
        bool wasKinematic = b.kinematic;
        b.kinematic = kinematic;
        int flags = body.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        float mass = std::max(rb.mass(), 1e-4f);
        btVector3 inertia = b.inertia * (mass / b.inertiaMass);
        if (kinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body.setMassProps(mass, inertia);
            if (wasKinematic || body.getActivationState() == DISABLE_DEACTIVATION)
                body.forceActivationState(ACTIVE_TAG);
            body.activate(true);
        }
        if (!rb.detectCollisions()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body.setCollisionFlags(flags);
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.updateInertiaTensor();
        body.setDamping(DampingFromDrag(rb.drag(), stepDt), DampingFromDrag(rb.angularDrag(), stepDt));
        int c = rb.constraints();
        using namespace RigidbodyConstraints;
        body.setLinearFactor(btVector3(c & FreezePositionX ? 0 : 1, c & FreezePositionY ? 0 : 1,
                                       c & FreezePositionZ ? 0 : 1));
        body.setAngularFactor(btVector3(c & FreezeRotationX ? 0 : 1, c & FreezeRotationY ? 0 : 1,
                                        c & FreezeRotationZ ? 0 : 1));
        bool sweep = !kinematic && (rb.collisionDetectionMode() != CollisionDetectionMode::Discrete ||
                                    b.thickness < autoCcd);
        body.setCcdMotionThreshold(sweep ? b.thickness * 0.5f : 0);
        body.setCcdSweptSphereRadius(sweep ? b.thickness * 0.4f : 0);
        btVector3 centre;
        btScalar radius = 1;
        if (body.getCollisionShape() && body.getCollisionShape() != &b.empty)
            body.getCollisionShape()->getBoundingSphere(centre, radius);
        radius = std::max(radius + centre.length(), 1e-3f);
        body.setSleepingThresholds(kSleepLinear, std::clamp(kSleepLinear / radius, kSleepAngularMin, kSleepAngularMax));
        if (!b.solids.empty()) {
            const Collider& first = *b.solids[0]->collider;
            body.setFriction(Combined(first.friction()));
            body.setRestitution(Combined(first.bounciness()));
        }
        AddBodyObject(b);
        // Triggers follow the body's new state (their pairs are filtered again).
        for (ColliderRec* r : b.triggers) Refilter(*r);
    }

    void Refilter(ColliderRec& r) {
        if (!r.object || !r.inWorld) return;
        r.proxy.layer = r.collider->gameObject().layer();
        int state = r.object->getActivationState();
        world.removeCollisionObject(r.object.get());
        if (auto* rbody = btRigidBody::upcast(r.object.get()))
            world.addRigidBody(rbody);
        else
            world.addCollisionObject(r.object.get());
        r.object->forceActivationState(state);
        world.updateSingleAabb(r.object.get());
    }

    void Refilter(BodyRec& b) {
        b.refilter = false;
        if (b.inWorld) {
            RemoveBodyObject(b);
            AddBodyObject(b);
        }
        for (ColliderRec* r : b.triggers) Refilter(*r);
    }

    void UpdateTriggerPoses(BodyRec& b) {
        if (b.triggers.empty()) return;
        btTransform pivot = b.body->getWorldTransform() * b.frame.inverse();
        for (ColliderRec* r : b.triggers) {
            if (!r->object) continue;
            r->object->setWorldTransform(pivot * r->local);
        }
    }

    static int DepthOf(const Transform& t) {
        int d = 0;
        for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
        return d;
    }

    void Order() {
        orderDirty = false;
        writeOrder.clear();
        for (auto& b : bodies) {
            const Transform& t = b->rigidbody->transform();
            b->depth = DepthOf(t);
            b->parentTransform = t.parent();
            auto up = t.parent() ? bodyOf.find(&t.parent()->gameObject()) : bodyOf.end();
            b->parentBody = up != bodyOf.end() ? up->second : nullptr;
            writeOrder.push_back(b.get());
        }
        std::stable_sort(writeOrder.begin(), writeOrder.end(),
                         [](const BodyRec* x, const BodyRec* y) { return x->depth < y->depth; });
    }

    // ------------------------------------------------------------ joints

    void RemoveConstraint(JointRec& j) {
        if (!j.constraint) return;
        world.removeConstraint(j.constraint.get());
        j.constraint.reset();
    }

    void Unlink(JointRec& j) {
        RemoveConstraint(j);
        if (j.a) EraseValue(j.a->joints, &j);
        if (j.b) EraseValue(j.b->joints, &j);
        j.a = j.b = nullptr;
    }

    void ForgetPairs(BodyRec& a, BodyRec& b) {
        auto objects = [](BodyRec& x) {
            std::vector<btCollisionObject*> list{x.body.get()};
            for (ColliderRec* r : x.triggers)
                if (r->object) list.push_back(r->object.get());
            return list;
        };
        auto* cache = world.getPairCache();
        for (btCollisionObject* oa : objects(a))
            for (btCollisionObject* ob : objects(b))
                if (oa->getBroadphaseHandle() && ob->getBroadphaseHandle())
                    cache->removeOverlappingPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle(), &dispatcher);
    }

    void BuildJoint(JointRec& j) {
        j.dirty = false;
        Unlink(j);
        Joint& joint = *j.joint;
        if (joint.broken()) return;
        auto found = bodyOf.find(&joint.gameObject());
        if (found == bodyOf.end()) return;  // waits for a Rigidbody on its object
        BodyRec* a = found->second;
        BodyRec* b = nullptr;
        if (Rigidbody* other = joint.connectedBody()) {
            b = other->record();
            if (!b) return;  // the connected body is not in the world yet
            if (b == a) {
                Log::Info("Joint on ", joint.name(), " is connected to its own body; ignored");
                return;
            }
        }
        if (!a->inWorld || (b && !b->inWorld)) return;

        const Transform& ta = a->rigidbody->transform();
        Vector3 pa = ta.position();
        Quaternion ra = ta.rotation();
        Vector3 pb(0);
        Quaternion rbq = math::Identity();
        if (b) {
            pb = b->rigidbody->transform().position();
            rbq = b->rigidbody->transform().rotation();
        }
        Vector3 worldAnchor = ta.TransformPoint(joint.anchor());
        if (j.reconfigure || !j.configured) {
            j.restRelative = glm::normalize(glm::inverse(rbq) * ra);
            if (joint.autoConfigureConnectedAnchor())
                joint.SetConnectedAnchorFromSetUp(b ? b->rigidbody->transform().InverseTransformPoint(worldAnchor)
                                                    : worldAnchor);
            j.configured = true;
            j.reconfigure = false;
        }
        Vector3 anchorA = glm::inverse(ra) * (worldAnchor - pa);
        Vector3 anchorB = b ? glm::inverse(rbq) * (b->rigidbody->transform().TransformPoint(joint.connectedAnchor()) - pb)
                            : joint.connectedAnchor();

        btRigidBody& bodyA = *a->body;
        btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
        auto frames = [&](const Quaternion& basis, btTransform& fa, btTransform& fb) {
            fa = a->frame.inverse() * ToBt(anchorA, basis);
            fb = ToBt(anchorB, glm::normalize(j.restRelative * basis));
            if (b) fb = b->frame.inverse() * fb;
        };

        btTypedConstraint* made = nullptr;
        btTransform fa, fb;
        if (auto* cj = dynamic_cast<CharacterJoint*>(&joint)) {
            Vector3 twist, swing;
            JointAxes(joint, cj->swingAxis(), twist, swing);
            float low = cj->lowTwistLimit() * math::kDeg2Rad;
            float high = std::max(cj->highTwistLimit(), cj->lowTwistLimit()) * math::kDeg2Rad;
            float s1 = std::fabs(cj->swing1Limit()) * math::kDeg2Rad;
            float s2 = std::fabs(cj->swing2Limit()) * math::kDeg2Rad;
            bool hinge = model == JointModel::ConeTwistAndHinge && std::fabs(cj->swing1Limit()) < kHingeSwingLimit &&
                         std::fabs(cj->swing2Limit()) < kHingeSwingLimit;
            if (model == JointModel::SixDof) {
                Vector3 third = glm::cross(twist, swing);
                frames(BasisFromColumns(twist, swing, third), fa, fb);
                auto* c = new btGeneric6DofSpring2Constraint(bodyA, bodyB, fa, fb, RO_XYZ);
                c->setLinearLowerLimit(btVector3(0, 0, 0));
                c->setLinearUpperLimit(btVector3(0, 0, 0));
                c->setAngularLowerLimit(btVector3(low, -s1, -s2));
                c->setAngularUpperLimit(btVector3(high, s1, s2));
                made = c;
            } else if (hinge) {
                Vector3 y = glm::cross(twist, swing);
                frames(BasisFromColumns(swing, y, twist), fa, fb);
                auto* c = new btHingeConstraint(bodyA, bodyB, fa, fb, false);
                c->setLimit(low, high);
                made = c;
            } else {
                // Cone-twist twists symmetrically about frame x: turn the connected frame to the middle.
                Vector3 y = glm::cross(swing, twist);
                Quaternion basis = BasisFromColumns(twist, y, swing);
                float mid = 0.5f * (low + high);
                frames(basis * glm::angleAxis(mid, Vector3(1, 0, 0)), fa, fb);
                fa = a->frame.inverse() * ToBt(anchorA, basis);
                auto* c = new btConeTwistConstraint(bodyA, bodyB, fa, fb);
                c->setLimit(std::max(s1, 0.01f), std::max(s2, 0.01f), std::max(0.5f * (high - low), 0.01f));
                made = c;
            }
        } else {
            frames(math::Identity(), fa, fb);
            made = new btFixedConstraint(bodyA, bodyB, fa, fb);
        }
        j.constraint.reset(made);
        j.a = a;
        j.b = b;
        a->joints.push_back(&j);
        if (b) b->joints.push_back(&j);
        ApplyBreakThreshold(j);
        world.addConstraint(made, false);
        if (b && !joint.enableCollision()) ForgetPairs(*a, *b);
        if (joint.breakForce() <= 0) j.breakNow = true;
        a->body->activate(true);
        if (b) b->body->activate(true);
    }

    void ApplyBreakThreshold(JointRec& j) {
        if (!j.constraint) return;
        float f = j.joint->breakForce();
        // Bullet breaks on the impulse of one step.
        j.constraint->setBreakingImpulseThreshold(std::isinf(f) ? SIMD_INFINITY : std::max(0.0f, f) * stepDt);
    }

    void Break(JointRec& j) {
        Unlink(j);
        j.breakNow = false;
        Joint& joint = *j.joint;
        if (joint.broken()) return;
        joint.MarkBroken();
        Destroy(joint);
    }

    // ------------------------------------------------------------ sync

    void Sync(bool transforms) {
        if (structureDirty) ResolveAll();
        if (transforms) CheckTransforms();
        if (Rebuilds()) Rebuild();
        if (orderDirty) Order();
        if (transforms) MoveBodies();
    }

    // Whether any shape, setting or filter waits to be rebuilt (checked before walking the lists).
    bool Rebuilds() const {
        if (refilterAll || jointsDirty) return true;
        for (auto& c : colliders)
            if (c->shapeDirty && c->placed) return true;
        for (auto& b : bodies)
            if (b->shapeDirty || b->settingsDirty || b->refilter) return true;
        return false;
    }

    void Rebuild() {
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

    // Notices what game code changed on transforms and layers since the last step.
    void CheckTransforms() {
        for (auto& c : colliders) {
            ColliderRec& r = *c;
            if (!r.placed) continue;
            const Transform& t = r.collider->transform();
            if (r.object && r.proxy.layer != r.collider->gameObject().layer()) Refilter(r);
            if (r.onBodyObject) continue;  // moves with its body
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
                btTransform local = ComputeLocal(r, *r.body);
                if (!Near(local, r.local)) {
                    r.local = local;
                    if (!r.placedTrigger) r.body->shapeDirty = true;
                }
            }
        }
        for (auto& up : bodies) {
            BodyRec& b = *up;
            if (b.proxy.layer != b.rigidbody->gameObject().layer()) b.refilter = true;
            const Transform& t = b.rigidbody->transform();
            b.versionNow = t.version();
            if (!b.inWorld || b.shapeDirty) continue;
            if (b.versionNow == b.writtenVersion) continue;
            if (t.lossyScale() != b.seenScale) {
                b.seenScale = t.lossyScale();
                for (ColliderRec* r : b.solids) r->shapeDirty = true;
                for (ColliderRec* r : b.triggers) r->shapeDirty = true;
                b.shapeDirty = true;
            }
            if (t.parent() != b.parentTransform) orderDirty = true;
        }
    }

    void Teleport(BodyRec& b, const btTransform& pivot, bool inferVelocity) {
        btTransform pose = pivot * b.frame;
        b.body->setWorldTransform(pose);
        if (!inferVelocity) b.body->setInterpolationWorldTransform(pose);
        if (!b.kinematic) b.body->activate(true);
        world.updateSingleAabb(b.body.get());
        UpdateTriggerPoses(b);
        for (ColliderRec* r : b.triggers)
            if (r->object) world.updateSingleAabb(r->object.get());
    }

    void MoveBodies() {
        for (auto& up : bodies) {
            BodyRec& b = *up;
            if (!b.inWorld) continue;
            if (b.versionNow != b.writtenVersion) {
                Teleport(b, Pivot(b.rigidbody->transform()), false);
                b.writtenVersion = b.versionNow;
            }
            if (b.movePositionSet || b.moveRotationSet) {
                btTransform pivot = b.body->getWorldTransform() * b.frame.inverse();
                if (b.movePositionSet) pivot.setOrigin(ToBt(b.movePosition));
                if (b.moveRotationSet) pivot.setRotation(ToBt(b.moveRotation));
                Teleport(b, pivot, b.kinematic);
                b.movePositionSet = b.moveRotationSet = false;
                b.hasMoveTarget = true;
            }
        }
    }

    void ApplyPending(BodyRec& b) {
        btRigidBody& body = *b.body;
        if (b.pending) {
            b.pending = false;
            if (!b.kinematic) {
                btVector3 lf = body.getLinearFactor();
                btVector3 v = body.getLinearVelocity() + (b.impulse * body.getInvMass() + b.velocityChange) * lf;
                btVector3 w = body.getAngularVelocity() +
                              (body.getInvInertiaTensorWorld() * b.angularImpulse + b.angularVelocityChange) *
                                  body.getAngularFactor();
                body.setLinearVelocity(v);
                body.setAngularVelocity(w);
                body.activate(true);
            }
            b.impulse = b.velocityChange = b.angularImpulse = b.angularVelocityChange = btVector3(0, 0, 0);
        }
        if (!b.kinematic) {
            float maxW = b.rigidbody->maxAngularVelocity();
            btVector3 w = body.getAngularVelocity();
            if (maxW >= 0 && w.length2() > maxW * maxW) body.setAngularVelocity(w * (maxW / w.length()));
        }
    }

    // ------------------------------------------------------------ stepping

    void Step(float dt) {
        if (dt != stepDt) {
            stepDt = dt;
            for (auto& b : bodies) b->settingsDirty = true;
            for (auto& j : joints) ApplyBreakThreshold(*j);
        }
        Sync(true);
        for (auto& j : joints)
            if (j->breakNow) Break(*j);
        for (auto& up : bodies) {
            BodyRec& b = *up;
            if (!b.inWorld || (!b.pending && b.body->getActivationState() == ISLAND_SLEEPING)) continue;
            ApplyPending(b);
            b.preStepVelocity = b.body->getLinearVelocity();
        }
        world.stepSimulation(dt, 0, dt);
    }

    static bool Uniform(const Vector3& s) {
        return std::fabs(s.x - s.y) <= 1e-6f * std::fabs(s.x) && std::fabs(s.x - s.z) <= 1e-6f * std::fabs(s.x) &&
               s.x != 0;
    }

    std::uint64_t stepCount = 0;

    void WriteBack() {
        written.clear();
        ++stepCount;
        for (BodyRec* b : writeOrder) {
            if (!b->inWorld) continue;
            Transform& t = b->rigidbody->transform();
            if (b->kinematic) {
                if (!b->hasMoveTarget) continue;
                b->hasMoveTarget = false;
            } else if (b->body->getActivationState() == ISLAND_SLEEPING && t.version() == b->writtenVersion) {
                continue;  // asleep and nothing above it moved
            }
            btTransform pivot = b->body->getWorldTransform() * b->frame.inverse();
            Vector3 p = FromBt(pivot.getOrigin());
            Quaternion q = FromBt(pivot.getRotation());
            BodyRec* up = b->parentBody;
            if (!t.parent()) {
                t.SetLocalPosition(p);
                t.SetLocalRotation(q);
            } else if (up && up->writtenStep == stepCount && Uniform(up->seenScale)) {
                // The parent's pose was written a moment ago: no walk up the hierarchy needed.
                Quaternion inv = glm::inverse(up->pivotRotation);
                t.SetLocalPosition(inv * (p - up->pivotPosition) / up->seenScale.x);
                t.SetLocalRotation(inv * q);
            } else {
                t.SetPositionAndRotation(p, q);
            }
            b->pivotPosition = p;
            b->pivotRotation = q;
            b->writtenStep = stepCount;
            written.push_back(b);
        }
        // Stamps are read after every write, since a parent's write changes its children's stamps.
        for (BodyRec* b : written) {
            b->writtenVersion = b->rigidbody->transform().version();
            UpdateTriggerPoses(*b);
            for (ColliderRec* r : b->solids)
                if (!r->onBodyObject) r->seenVersion = r->collider->transform().version();
            for (ColliderRec* r : b->triggers)
                if (!r->onBodyObject) r->seenVersion = r->collider->transform().version();
        }
    }

    void CheckBreaks() {
        for (auto& j : joints)
            if (j->constraint && !j->constraint->isEnabled()) Break(*j);
    }

    // ------------------------------------------------------------ events

    static bool Contains(const std::vector<Pair>& sorted, const Pair& p) {
        return std::binary_search(sorted.begin(), sorted.end(), p);
    }

    void CollectHits() {
        hits.clear();
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int count = m->getNumContacts();
            if (count == 0) continue;
            Proxy* p0 = ProxyOf(m->getBody0());
            Proxy* p1 = ProxyOf(m->getBody1());
            if (!p0 || !p1) continue;
            bool trigger = p0->kind == ProxyKind::Trigger || p1->kind == ProxyKind::Trigger;
            auto compound = [](const Proxy* p) {
                return p->kind == ProxyKind::Body && p->body->compound &&
                       p->body->body->getCollisionShape() == p->body->compound.get();
            };
            if (!compound(p0) && !compound(p1)) {
                // One collider on each side: the whole manifold is one pair.
                ColliderRec* c0 = ColliderFor(*p0, -1);
                ColliderRec* c1 = ColliderFor(*p1, -1);
                if (!c0 || !c1 || c0 == c1) continue;
                bool counts = false;
                for (int k = 0; k < count && !counts; ++k) {
                    const btManifoldPoint& pt = m->getContactPoint(k);
                    counts = trigger ? pt.getDistance() <= 0
                                     : pt.getDistance() <= kTouchSlop || pt.getAppliedImpulse() > 0;
                }
                if (trigger && !counts) continue;
                bool swap = c0->id > c1->id;
                hits.push_back({swap ? c1 : c0, swap ? c0 : c1, m, -1, !swap, trigger, counts, hits.size()});
                continue;
            }
            for (int k = 0; k < count; ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                ColliderRec* c0 = ColliderFor(*p0, pt.m_index0);
                ColliderRec* c1 = ColliderFor(*p1, pt.m_index1);
                if (!c0 || !c1 || c0 == c1) continue;
                bool counts = trigger ? pt.getDistance() <= 0
                                      : pt.getDistance() <= kTouchSlop || pt.getAppliedImpulse() > 0;
                if (trigger && !counts) continue;
                bool swap = c0->id > c1->id;
                hits.push_back({swap ? c1 : c0, swap ? c0 : c1, m, k, !swap, trigger, counts, hits.size()});
            }
        }
        std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
            if (x.a->id != y.a->id) return x.a->id < y.a->id;
            if (x.b->id != y.b->id) return x.b->id < y.b->id;
            return x.seq < y.seq;
        });
    }

    Collision MakeCollision(const ColliderRec& self, const ColliderRec& other, bool selfIsA, std::size_t from,
                            std::size_t to) const {
        Collision c;
        Rigidbody* otherBody = other.body ? other.body->rigidbody : nullptr;
        c.collider = other.collider;
        c.rigidbody = otherBody;
        GameObject& go = otherBody ? otherBody->gameObject() : other.collider->gameObject();
        c.gameObject = &go;
        c.transform = &go.transform();
        btVector3 vSelf = self.body ? self.body->preStepVelocity : btVector3(0, 0, 0);
        btVector3 vOther = other.body ? other.body->preStepVelocity : btVector3(0, 0, 0);
        c.relativeVelocity = FromBt(vOther - vSelf);
        btVector3 impulse(0, 0, 0);
        for (std::size_t i = from; i < to; ++i) {
            const Hit& h = hits[i];
            int first = h.point < 0 ? 0 : h.point;
            int last = h.point < 0 ? h.manifold->getNumContacts() : h.point + 1;
            for (int k = first; k < last; ++k) {
                const btManifoldPoint& pt = h.manifold->getContactPoint(k);
                bool selfIsBody0 = h.aIsBody0 == selfIsA;
                btVector3 n = selfIsBody0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
                ContactPoint cp;
                cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                cp.normal = FromBt(n);
                cp.separation = pt.getDistance();
                cp.thisCollider = self.collider;
                cp.otherCollider = other.collider;
                c.contacts.push_back(cp);
                impulse += n * pt.getAppliedImpulse();
            }
        }
        c.contactCount = static_cast<int>(c.contacts.size());
        c.impulse = FromBt(impulse);
        return c;
    }

    void FindEvents() {
        CollectHits();
        events.clear();
        touchingNext.clear();
        insideNext.clear();
        for (std::size_t i = 0; i < hits.size();) {
            std::size_t j = i;
            bool counts = false;
            while (j < hits.size() && hits[j].a == hits[i].a && hits[j].b == hits[i].b) counts |= hits[j++].counts;
            Pair p{hits[i].a, hits[i].b, hits[i].a->id, hits[i].b->id};
            if (hits[i].trigger) {
                insideNext.push_back(p);
                if (!Contains(inside, p)) events.push_back({EventKind::TriggerEnter, p, {}, {}});
            } else {
                bool was = Contains(touching, p);
                if (was || counts) touchingNext.push_back(p);
                if (!was && counts)
                    events.push_back({EventKind::CollisionEnter, p, MakeCollision(*p.a, *p.b, true, i, j),
                                      MakeCollision(*p.b, *p.a, false, i, j)});
            }
            i = j;
        }
        for (const Pair& p : inside)
            if (!Contains(insideNext, p)) events.push_back({EventKind::TriggerExit, p, {}, {}});
        touching.swap(touchingNext);
        inside.swap(insideNext);
    }

    // Both the collider's object and, for a child collider, its body's object hear about it.
    template <class F>
    static void SendTo(const ColliderRec& r, F&& call) {
        GameObject* objects[2] = {&r.collider->gameObject(), nullptr};
        if (r.body && &r.body->rigidbody->gameObject() != objects[0]) objects[1] = &r.body->rigidbody->gameObject();
        for (GameObject* go : objects) {
            if (!go) continue;
            std::vector<Component*> list;
            list.reserve(go->components().size());
            for (auto& c : go->components()) list.push_back(c.get());
            for (Component* c : list)
                if (c->IsAlive() && c->isActiveAndEnabled()) call(*c);
        }
    }

    void Dispatch() {
        // Callbacks may add or remove colliders; the event list is ours alone, and each event
        // checks that both colliders are still in the world.
        std::vector<Event> list;
        list.swap(events);
        for (Event& e : list) {
            ColliderRec* a = e.pair.a;
            ColliderRec* b = e.pair.b;
            Ref<Collider> ca(a->collider), cb(b->collider);
            auto live = [&] { return ca && cb && ca->record() == a && cb->record() == b; };
            if (!live()) continue;
            switch (e.kind) {
                case EventKind::CollisionEnter:
                    SendTo(*a, [&](Component& c) { if (live()) c.OnCollisionEnter(e.forA); });
                    if (live()) SendTo(*b, [&](Component& c) { if (live()) c.OnCollisionEnter(e.forB); });
                    break;
                case EventKind::TriggerEnter:
                    SendTo(*a, [&](Component& c) { if (live()) c.OnTriggerEnter(*cb); });
                    if (live()) SendTo(*b, [&](Component& c) { if (live()) c.OnTriggerEnter(*ca); });
                    break;
                case EventKind::TriggerExit:
                    SendTo(*a, [&](Component& c) { if (live()) c.OnTriggerExit(*cb); });
                    if (live()) SendTo(*b, [&](Component& c) { if (live()) c.OnTriggerExit(*ca); });
                    break;
            }
        }
        if (events.empty()) events.swap(list);  // keep the capacity
    }

    // A collider leaves the world: both sides of each pair it was inside of hear the exit at once,
    // while the collider is still whole (a destroyed one is gone by the next step).
    void ForgetCollider(ColliderRec& r) {
        auto involves = [&](const Pair& p) { return p.a == &r || p.b == &r; };
        touching.erase(std::remove_if(touching.begin(), touching.end(), involves), touching.end());
        std::vector<ColliderRec*> others;
        for (const Pair& p : inside)
            if (involves(p)) others.push_back(p.a == &r ? p.b : p.a);
        inside.erase(std::remove_if(inside.begin(), inside.end(), involves), inside.end());
        Ref<Collider> self(r.collider);
        for (ColliderRec* o : others) {
            Ref<Collider> other(o->collider);
            auto live = [&] { return self && other && other->record() == o; };
            if (!live()) continue;
            SendTo(*o, [&](Component& c) {
                if (live()) c.OnTriggerExit(*r.collider);
            });
            if (!live()) continue;
            SendTo(r, [&](Component& c) {
                if (live()) c.OnTriggerExit(*other);
            });
        }
    }

    // ------------------------------------------------------------ queries

    bool Visible(const Proxy& p, int mask, bool triggers) const {
        if (p.kind == ProxyKind::Trigger && !triggers) return false;
        if (p.kind != ProxyKind::Body && !(mask & LayerBit(p.collider->collider->gameObject().layer()))) return false;
        return true;
    }

    bool Accept(const ColliderRec* c, int mask) const {
        return c && (mask & LayerBit(c->collider->gameObject().layer()));
    }
};

// ---------------------------------------------------------------- public face

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}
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
        Log::Info("IgnoreLayerCollision: layers must be 0 to 31, got ", a, " and ", b);
        return;
    }
    auto set = [&](int x, int y) {
        if (ignore)
            impl_->collide[x] &= ~(1u << y);
        else
            impl_->collide[x] |= 1u << y;
    };
    set(a, b);
    set(b, a);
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
    for (auto& b : impl_->bodies) b->settingsDirty = true;
}

int PhysicsWorld::solverIterations() const { return impl_->world.getSolverInfo().m_numIterations; }
void PhysicsWorld::SetSolverIterations(int n) { impl_->world.getSolverInfo().m_numIterations = std::max(1, n); }

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    Impl& w = *impl_;
    w.Sync(false);
    Vector3 dir = math::Normalized(direction);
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
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderRec* c = w->ColliderFor(*x, index);
            if (!w->Accept(c, mask)) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            best = c;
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
Collider* SlotValue(Collider* c) { return c; }
Collider* SlotValue(const Ref<Collider>& c) { return c.get(); }
}  // namespace

template <class Slot>
static int Overlap(PhysicsWorld::Impl& world, const Vector3& p0, const Vector3& p1, float radius, Slot* results,
                   int capacity, int layerMask, QueryTriggerInteraction triggers) {
    using Impl = PhysicsWorld::Impl;
    Impl& w = world;
    if (!results || capacity <= 0 || !(radius >= 0)) return 0;
    w.Sync(false);
    bool withTriggers = triggers == QueryTriggerInteraction::UseGlobal ? w.hitTriggers
                                                                        : triggers == QueryTriggerInteraction::Collide;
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
            if (cp.getDistance() > 0 || count >= capacity) return 0;
            bool zeroIsProbe = w0->getCollisionObject() == probe;
            const btCollisionObject* o = zeroIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
            Proxy* x = ProxyOf(o);
            if (!x) return 0;
            ColliderRec* c = w->ColliderFor(*x, zeroIsProbe ? i1 : i0);
            if (!w->Accept(c, mask)) return 0;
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

void PhysicsWorld::SyncTransforms() { impl_->Sync(true); }
void PhysicsWorld::Refresh() { impl_->Sync(false); }

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::awakeBodyCount() const {
    int n = 0;
    for (auto& b : impl_->bodies)
        if (b->inWorld && !b->kinematic && b->body->getActivationState() != ISLAND_SLEEPING) ++n;
    return n;
}
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
int PhysicsWorld::jointCount() const {
    int n = 0;
    for (auto& j : impl_->joints)
        if (j->constraint) ++n;
    return n;
}
btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return impl_->world; }
btSoftRigidDynamicsWorld& PhysicsWorld::softBullet() { return impl_->world; }

void PhysicsWorld::PhysicsStep(float fixedDelta) { impl_->Step(fixedDelta); }

void PhysicsWorld::AfterPhysicsStep() {
    impl_->WriteBack();
    impl_->CheckBreaks();
    impl_->FindEvents();
    impl_->Dispatch();
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::Add(Rigidbody& rb) {
    Impl& w = *impl_;
    if (rb.record()) return;
    if (w.bodyOf.count(&rb.gameObject())) {
        Log::Info("A second Rigidbody on ", rb.name(), " is ignored");
        return;
    }
    auto rec = std::make_unique<BodyRec>();
    rec->rigidbody = &rb;
    rec->id = w.nextId++;
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass(), 1e-4f), nullptr, &rec->empty);
    rec->body = std::make_unique<btRigidBody>(info);
    rec->proxy = Proxy{ProxyKind::Body, rec.get(), nullptr, rb.gameObject().layer()};
    rec->body->setUserPointer(&rec->proxy);
    rec->kinematic = rb.isKinematic();
    rb.SetRecord(rec.get());
    w.bodyOf[&rb.gameObject()] = rec.get();
    w.bodies.push_back(std::move(rec));
    w.structureDirty = true;
    w.orderDirty = true;
    for (auto& j : w.joints) j->dirty = true;
    w.jointsDirty = true;
}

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
    w.RemoveBodyObject(*rec);
    ReleaseAnchors(w.world, rec->body.get());
    for (auto& b : w.bodies)
        if (b->parentBody == rec) b->parentBody = nullptr;
    w.bodyOf.erase(&rb.gameObject());
    EraseValue(w.writeOrder, rec);
    EraseValue(w.written, rec);
    rb.SetRecord(nullptr);
    w.bodies.erase(std::remove_if(w.bodies.begin(), w.bodies.end(), [&](auto& b) { return b.get() == rec; }),
                   w.bodies.end());
    w.structureDirty = true;
}

void PhysicsWorld::BodyChanged(Rigidbody& rb) {
    if (BodyRec* rec = rb.record()) rec->settingsDirty = true;
}

void PhysicsWorld::Add(Collider& c) {
    Impl& w = *impl_;
    if (c.record()) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->collider = &c;
    rec->id = w.nextId++;
    c.SetRecord(rec.get());
    w.colliders.push_back(std::move(rec));
    w.structureDirty = true;
}

void PhysicsWorld::Remove(Collider& c) {
    Impl& w = *impl_;
    ColliderRec* rec = c.record();
    if (!rec) return;
    w.Unplace(*rec);
    c.SetRecord(nullptr);
    w.ForgetCollider(*rec);
    w.colliders.erase(std::remove_if(w.colliders.begin(), w.colliders.end(), [&](auto& x) { return x.get() == rec; }),
                      w.colliders.end());
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    ColliderRec* rec = c.record();
    if (!rec) return;
    if (rec->placed && rec->placedTrigger != c.isTrigger()) {
        impl_->structureDirty = true;
        return;
    }
    rec->shapeDirty = true;
}

void PhysicsWorld::Add(Joint& j) {
    Impl& w = *impl_;
    if (j.record()) return;
    auto rec = std::make_unique<JointRec>();
    rec->joint = &j;
    j.SetRecord(rec.get());
    w.joints.push_back(std::move(rec));
    w.jointsDirty = true;
}

void PhysicsWorld::Remove(Joint& j) {
    Impl& w = *impl_;
    JointRec* rec = j.record();
    if (!rec) return;
    w.Unlink(*rec);
    j.SetRecord(nullptr);
    w.joints.erase(std::remove_if(w.joints.begin(), w.joints.end(), [&](auto& x) { return x.get() == rec; }),
                   w.joints.end());
}

void PhysicsWorld::JointChanged(Joint& j, bool reconfigure) {
    JointRec* rec = j.record();
    if (!rec) return;
    rec->dirty = true;
    if (reconfigure) rec->reconfigure = true;
    impl_->jointsDirty = true;
}

}  // namespace engine
