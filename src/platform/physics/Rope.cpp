/*
 * Builds a Bullet soft body between two anchor points and owns it until the rope is disabled or
 * destroyed. Enabling only marks the rope as wanted; each FixedUpdate then tries Build until the
 * bodies it needs are in the world. The node queries read the live soft body and fall back to
 * plain defaults when there is none. ReleaseAnchors works from the other side, cutting a rigid
 * body out of every rope in the world.
 */
#include "platform/physics/Rope.h"

#include <BulletSoftBody/btSoftBodyHelpers.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsRecords.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

namespace {

// The simulated body of a rigid body now in the world, or null.
btRigidBody* InWorld(Rigidbody* rb) {
    BodyRec* rec = rb ? rb->record() : nullptr;
    return rec && rec->inWorld ? rec->body.get() : nullptr;
}

}  // namespace

// Only settings are copied. The soft body pointer stays null in the copy, since two owners would
// delete the same body twice; the copy builds its own once enabled.
Rope::Rope(const Rope& o)
    : Behaviour<Rope>(o),
      startBody(o.startBody),
      startAnchor(o.startAnchor),
      endBody(o.endBody),
      endAnchor(o.endAnchor),
      segments(o.segments),
      mass(o.mass),
      iterations(o.iterations) {}

Rope::~Rope() { Teardown(); }

void Rope::OnEnable() { wanted_ = true; }

void Rope::OnDisable() {
    // Cleared along with the teardown, or the next FixedUpdate could build the rope again.
    wanted_ = false;
    Teardown();
}

void Rope::FixedUpdate() {
    if (wanted_ && !body_) Build();
}

bool Rope::Build() {
    if (body_) return true;
    PhysicsWorld& world = PhysicsWorld::Instance();
    world.SyncTransforms();
    Rigidbody* a = startBody ? startBody.get() : GetComponentInParent<Rigidbody>();
    Rigidbody* b = endBody.get();
    btRigidBody* bodyA = InWorld(a);
    btRigidBody* bodyB = InWorld(b);
    // A body that is set but not simulated yet (just added, or disabled) is waited for.
    if ((a && !bodyA) || (b && !bodyB)) return false;
    Vector3 from = startBody ? a->transform().TransformPoint(startAnchor) : transform().TransformPoint(startAnchor);
    Vector3 to = b ? b->transform().TransformPoint(endAnchor) : transform().TransformPoint(endAnchor);
    int links = std::max(1, segments);
    btSoftRigidDynamicsWorld& soft = world.softBullet();
    // CreateRope makes two nodes more than the count it is given, so 8 links ask for 7 and get 9
    // nodes with 8 gaps. The final 0 pins neither end in space; only the anchors below hold it.
    btSoftBody* rope = btSoftBodyHelpers::CreateRope(soft.getWorldInfo(), ToBt(from), ToBt(to), links - 1, 0);
    rope->m_cfg.piterations = std::max(1, iterations);
    rope->m_cfg.kAHR = 1;  // anchors hold fully instead of easing towards their bodies
    rope->m_materials[0]->m_kLST = 1;
    rope->setTotalMass(std::max(mass, 1e-4f));
    if (bodyA) rope->appendAnchor(0, bodyA);
    if (bodyB) rope->appendAnchor(rope->m_nodes.size() - 1, bodyB);
    soft.addSoftBody(rope);
    body_ = rope;
    world_ = &soft;
    wanted_ = false;
    // Measured after body_ is set, because length() reads the nodes through it and would return 0
    // before.
    restLength_ = length();
    return true;
}

void Rope::Teardown() {
    if (!body_) return;
    // The world may already be gone when the engine shuts down; the rope is then only freed.
    PhysicsWorld* world = PhysicsWorld::Find();
    // world_ is compared before it is used, so a rope from an earlier world is not removed from a
    // newer one.
    if (world && &world->softBullet() == world_) world_->removeSoftBody(body_);
    delete body_;
    // Nulling the pointer makes a second call harmless, as when the destructor follows OnDisable.
    body_ = nullptr;
    world_ = nullptr;
}

int Rope::nodeCount() const { return body_ ? body_->m_nodes.size() : 0; }

Vector3 Rope::NodePosition(int i) const {
    if (!body_ || i < 0 || i >= body_->m_nodes.size()) return transform().position();
    return FromBt(body_->m_nodes[i].m_x);
}

float Rope::length() const {
    float sum = 0;
    for (int i = 1; i < nodeCount(); ++i) sum += (body_->m_nodes[i].m_x - body_->m_nodes[i - 1].m_x).length();
    return sum;
}

// Anchors refer to nodes by address, so the node's address is what is matched. An unbuilt rope has
// no nodes, and endAnchored then passes -1, which the range check turns into false.
bool Rope::Anchored(int node) const {
    if (!body_ || node < 0 || node >= body_->m_nodes.size()) return false;
    for (int i = 0; i < body_->m_anchors.size(); ++i)
        if (body_->m_anchors[i].m_node == &body_->m_nodes[node]) return true;
    return false;
}

bool Rope::startAnchored() const { return Anchored(0); }
bool Rope::endAnchored() const { return Anchored(nodeCount() - 1); }

namespace physics_detail {

void ReleaseAnchors(btSoftRigidDynamicsWorld& world, const btRigidBody* body) {
    btSoftBodyArray& softs = world.getSoftBodyArray();
    for (int s = 0; s < softs.size(); ++s) {
        btSoftBody& sb = *softs[s];
        // The index stays put after a removal because another anchor now fills that slot;
        // advancing would skip it.
        for (int i = 0; i < sb.m_anchors.size();) {
            if (sb.m_anchors[i].m_body == body) {
                sb.m_anchors[i].m_node->m_battach = 0;
                sb.m_anchors.removeAtIndex(i);
            } else {
                ++i;
            }
        }
        // This list also holds raw pointers to bodies, so it must forget the body too.
        sb.m_collisionDisabledObjects.remove(body);
    }
}

}  // namespace physics_detail

}  // namespace engine
